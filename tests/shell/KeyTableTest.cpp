// The main screen's keys as the key table and the menu items hold them: no
// key does two things at one place, and the README's key table tells every
// one of them at its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "shell/KeyTable.h"
#include "shell/MenuEntries.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

// A place added to KeyPlace has to be added here too, or its rows are counted in no pass of the
// clash test.
constexpr KeyPlace kPlaces[] = { KeyPlace::Anywhere, KeyPlace::Editor, KeyPlace::Picker };

// Builds a fresh count of key codes for each place. The same key may serve the editor and the
// picker, since no pass counts both.
TEST(KeyTable, NoKeyDoesTwoThingsAtOnePlace)
{
    for (const KeyPlace place : kPlaces) {
        std::map<uint16_t, int> rows;
        for (const KeyRow& row : keyRows()) {
            // Anywhere rows count in every pass, so a key bound both anywhere and over the editor
            // reaches 2 in the editor's pass and fails.
            if (row.place != place && row.place != KeyPlace::Anywhere)
                continue;
            // A code of 0 stands for no key. Counting it would report a clash between rows that
            // merely leave a slot unused.
            for (const uint16_t code : row.codes)
                if (code != 0)
                    ++rows[code];
        }
        // Menu keys have no place of their own, so they are counted at every one and may not
        // repeat a key row's code.
        for (const MenuEntry& entry : menuEntries())
            if (entry.key != 0)
                ++rows[entry.key];
        for (const auto& [code, count] : rows)
            EXPECT_EQ(count, 1) << "key 0x" << std::hex << code << " at place " << static_cast<int>(place);
    }
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A blank text returns early because substr would throw on npos. For " F1 " the first index is
    // 1 and the last 2, so 2 characters are kept.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The README's "Keys" table: the keys of each row by its "Where".
std::multimap<std::string, std::vector<std::string>> readmeKeys()
{
    // If the file can't be opened, the loop never runs and the map comes back empty, which the
    // README test asserts against.
    std::ifstream in(std::string(BITPAINT_SOURCE_DIR) + "/README.md");
    std::multimap<std::string, std::vector<std::string>> keys;
    std::string line;
    bool inKeys = false;
    while (std::getline(in, line)) {
        // Any other "## " heading ends the section, while a "### " heading leaves it as it is.
        if (line.starts_with("## "))
            inKeys = line == "## Keys";
        if (!inKeys || !line.starts_with("| "))
            continue;
        std::vector<std::string> cells;
        // Dropping the leading "| " makes the place cell 0 and the keys cell 1: "| anywhere | F1
        // |" gives "anywhere" and "F1".
        std::stringstream row(line.substr(2));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(trimmed(cell));
        if (cells.size() < 2)
            continue;
        // "Enter or Space, Esc": Enter, Space, Esc.
        std::vector<std::string> names;
        std::string cell = cells[1];
        // Each pass puts two characters in place of four, so the text shrinks and the loop ends.
        for (std::size_t at; (at = cell.find(" or ")) != std::string::npos;)
            cell.replace(at, 4, ", ");
        std::stringstream list(cell);
        for (std::string name; std::getline(list, name, ',');)
            names.push_back(trimmed(name));
        // Several rows may share a place, so each is kept as its own entry.
        keys.emplace(cells[0], names);
    }
    return keys;
}

// How the README names a key code.
std::string readmeName(uint16_t code)
{
    // Letters whose two cases share a name match one README key, as with "A". Where Shift has its
    // own name, as with "Shift+K", the README must list both. The four arrow codes all match the
    // single word "arrows".
    static const std::map<uint16_t, std::string> names {
        { key::AltF, "Alt+F" },   { key::AltB, "Alt+B" },   { key::AltC, "Alt+C" },     { key::AltA, "Alt+A" },
        { key::AltM, "Alt+M" },   { key::AltX, "Alt+X" },   { key::CtrlS, "Ctrl+S" },   { key::PgUp, "PgUp" },
        { key::PgDn, "PgDn" },    { key::CtrlZ, "Ctrl+Z" }, { key::CtrlY, "Ctrl+Y" },   { key::CtrlR, "Ctrl+R" },
        { key::LowerO, "O" },     { key::UpperO, "Shift+O" }, { key::F1, "F1" },        { key::LowerF, "F" },
        { key::UpperF, "F" },     { key::LowerA, "A" },     { key::UpperA, "A" },       { key::LowerK, "K" },     { key::UpperK, "Shift+K" },
        { key::LowerB, "B" },     { key::UpperB, "B" },     { key::LowerR, "R" },       { key::UpperR, "Shift+R" },
        { key::LowerE, "E" },     { key::UpperE, "Shift+E" }, { key::LowerP, "P" },     { key::UpperP, "P" },
        { key::LowerM, "M" },     { key::UpperM, "M" },
        { key::LowerE, "E" },     { key::UpperE, "Shift+E" },
        { key::LowerS, "S" },     { key::UpperS, "S" },     { key::CtrlC, "Ctrl+C" },   { key::CtrlX, "Ctrl+X" },
        { key::CtrlV, "Ctrl+V" }, { key::Delete, "Delete" }, { key::LowerH, "H" },     { key::UpperH, "H" },
        { key::LowerV, "V" },     { key::UpperV, "V" },
        { key::Left, "arrows" },  { key::Right, "arrows" },   { key::Up, "arrows" },
        { key::Down, "arrows" },  { key::Enter, "Enter" },  { key::Space, "Space" },    { key::Esc, "Esc" },
    };
    const auto found = names.find(code);
    return found == names.end() ? std::string() : found->second;
}

// These texts must equal the README's first cells exactly, apart from surrounding blanks, so a
// rewording there needs the same change here.
std::string readmePlace(KeyPlace place)
{
    switch (place) {
    case KeyPlace::Anywhere:
        return "anywhere";
    case KeyPlace::Editor:
        return "pointer over the pixel editor";
    case KeyPlace::Picker:
        return "pointer over the palette";
    }
    return {};
}

// Checks one way only: a key told in the README but absent from the tables goes unnoticed.
TEST(KeyTable, TheReadmeTellsEveryKeyAtItsPlace)
{
    const auto readme = readmeKeys();
    ASSERT_FALSE(readme.empty());
    const auto told = [&](KeyPlace place, uint16_t code) {
        const std::string name = readmeName(code);
        // EXPECT, because a gtest ASSERT can't be used in a lambda that returns a value. The
        // search then goes on with the empty name.
        EXPECT_FALSE(name.empty()) << "no README name for key 0x" << std::hex << code;
        // A place without README rows gives an empty range, so the key counts as not told.
        const auto [first, last] = readme.equal_range(readmePlace(place));
        for (auto row = first; row != last; ++row)
            if (std::ranges::find(row->second, name) != row->second.end())
                return true;
        return false;
    };
    for (const KeyRow& row : keyRows()) {
        for (const uint16_t code : row.codes) {
            if (code != 0) {
                EXPECT_TRUE(told(row.place, code)) << row.keys << " (" << readmeName(code) << ")";
            }
        }
    }
    // Menu keys must be told in an "anywhere" row. The entry's own keyName is only printed on
    // failure, not compared with the README.
    for (const MenuEntry& entry : menuEntries()) {
        if (entry.key != 0) {
            EXPECT_TRUE(told(KeyPlace::Anywhere, entry.key)) << entry.keyName;
        }
    }
}

}  // namespace
}  // namespace bp::shell
