#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bp::platform {

// The 80x25 text screen of mode 3: characters of code page 437 with a
// foreground and background colour each, and a cursor. Rows and columns count
// from 1 as the BIOS-style services of the program do.
class TextConsole {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    struct Cell {
        uint8_t character { ' ' };
        uint8_t foreground { 7 };
        uint8_t background { 0 };
        bool operator==(const Cell&) const = default;
    };

    // Called after every change, so a backend can mirror the console to a
    // terminal or redraw it.
    using ChangeListener = std::function<void()>;

    void clear();
    void setCursor(int row, int column);
    void setColours(uint8_t foreground, uint8_t background);
    // Write code-page-437 bytes at the cursor. CR returns to column 1, LF moves
    // down a row (scrolling at the bottom), any other byte is stored and the
    // cursor advances, wrapping at column 80.
    void write(std::string_view cp437);

    const Cell& cell(int row, int column) const;
    int cursorRow() const { return m_row; }
    int cursorColumn() const { return m_column; }
    uint8_t foreground() const { return m_foreground; }
    uint8_t background() const { return m_background; }
    // Characters of one row (1..25) as raw code-page-437 bytes.
    std::string rowText(int row) const;

    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

private:
    void scrollUp();
    void changed();

    std::array<Cell, kColumns * kRows> m_cells {};
    int m_row { 1 };
    int m_column { 1 };
    uint8_t m_foreground { 7 };
    uint8_t m_background { 0 };
    ChangeListener m_listener {};
};

// Unicode code point for a code-page-437 byte.
char32_t cp437ToUnicode(uint8_t c);
// UTF-8 encoding of a code-page-437 byte.
std::string cp437ToUtf8(uint8_t c);

}  // namespace bp::platform
