/*
 * Keeps the text screen in memory as one array of cells, row after row, and turns written bytes
 * into stored characters and cursor moves. The calls that alter the cells or the cursor end in
 * changed(), which tells the listener once per call, after the whole change is done. setColours
 * tells nobody, because it only sets the colours that later writes, clears and scrolls put into
 * cells. The two functions at the end leave the grid alone: they translate single bytes to Unicode
 * and UTF-8.
 */
#include "platform/TextConsole.h"

#include <algorithm>

namespace bp::platform {

void TextConsole::clear()
{
    m_cells.fill(Cell { ' ', m_foreground, m_background });
    m_row = 1;
    m_column = 1;
    changed();
}

// Positions outside the screen move to the nearest edge, so (0, 90) becomes (1, 80). write()
// relies on this, as it indexes the cells without a check.
void TextConsole::setCursor(int row, int column)
{
    m_row = std::clamp(row, 1, kRows);
    m_column = std::clamp(column, 1, kColumns);
    changed();
}

void TextConsole::setColours(uint8_t foreground, uint8_t background)
{
    m_foreground = foreground;
    m_background = background;
}

void TextConsole::write(std::string_view cp437)
{
    for (char ch : cp437) {
        // Plain char may be signed, and bytes from 128 up would then be negative.
        auto c = static_cast<uint8_t>(ch);
        if (c == '\r') {
            m_column = 1;
        } else if (c == '\n') {
            // The column stays as it is, so starting a new line at the left edge takes both CR and
            // LF.
            if (m_row == kRows)
                scrollUp();
            else
                ++m_row;
        } else {
            // Row 2, column 3 is cell 1 * 80 + 2 = 82.
            m_cells[static_cast<std::size_t>((m_row - 1) * kColumns + (m_column - 1))] =
                Cell { c, m_foreground, m_background };
            // The wrap comes right after column 80 is filled, not before the next character. A
            // character written at row 25, column 80 therefore scrolls the screen at once and ends
            // up in row 24.
            if (++m_column > kColumns) {
                m_column = 1;
                if (m_row == kRows)
                    scrollUp();
                else
                    ++m_row;
            }
        }
    }
    changed();
}

const TextConsole::Cell& TextConsole::cell(int row, int column) const
{
    // at() throws std::out_of_range when the combined index lies outside the grid. It doesn't
    // check the column by itself, so callers must keep that within 1..80.
    return m_cells.at(static_cast<std::size_t>((row - 1) * kColumns + (column - 1)));
}

std::string TextConsole::rowText(int row) const
{
    std::string text;
    for (int column = 1; column <= kColumns; ++column)
        text.push_back(static_cast<char>(cell(row, column).character));
    return text;
}

void TextConsole::scrollUp()
{
    // The rows overlap as they move up, which is fine front to back because each cell lands before
    // the ones still to be read. The freed bottom row takes the current colours, not those of the
    // row above.
    std::move(m_cells.begin() + kColumns, m_cells.end(), m_cells.begin());
    std::fill(m_cells.end() - kColumns, m_cells.end(), Cell { ' ', m_foreground, m_background });
}

void TextConsole::changed()
{
    // Calling an empty std::function would throw.
    if (m_listener)
        m_listener();
}

char32_t cp437ToUnicode(uint8_t c)
{
    // Starts at byte 128, so byte 0x80 is entry 0, U+00C7.
    static constexpr char32_t kHigh[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
        0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
        0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
        0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
        0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
        0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    // Bytes below 32 count as pictures here, not as control codes; byte 0 becomes a blank.
    static constexpr char32_t kLow[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    };
    if (c < 32)
        return kLow[c];
    if (c == 127)
        return 0x2302;
    if (c < 128)
        return c;
    return kHigh[c - 128];
}

std::string cp437ToUtf8(uint8_t c)
{
    char32_t u = cp437ToUnicode(c);
    std::string out;
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        // Three bytes are enough, since no table entry exceeds 0xFFFF. Byte 0xB0 is U+2591 and
        // becomes E2 96 91.
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    return out;
}

}  // namespace bp::platform
