#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace bp::shell {

// The titles and items of the menu bar as one table of strings: the titles,
// an empty string, then each menu's items followed by an empty string. Each
// string lives in its own 20-byte buffer; the table is only read once built.
class MenuTable {
public:
    static constexpr std::size_t kEntries = 35;
    static constexpr std::size_t kEntryBytes = 20;

    MenuTable();
    // The pointers point into this object's own buffers.
    MenuTable(const MenuTable&) = delete;
    MenuTable& operator=(const MenuTable&) = delete;

    // The table as the menu bar reads it: kEntries pointers to NUL-terminated
    // strings.
    const char* const* entries() const { return m_pointers.data(); }
    const char* entry(std::size_t i) const { return m_pointers[i]; }

private:
    std::array<std::array<char, kEntryBytes>, kEntries> m_strings {};
    std::array<const char*, kEntries> m_pointers {};
};

// Builds the program's menu table.
std::unique_ptr<MenuTable> buildMenuTable();

}  // namespace bp::shell
