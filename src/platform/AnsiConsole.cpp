/*
 * Builds one string of escapes and UTF-8 text that redraws a whole text console. image() walks the
 * cells row by row, remembers the colour pair last sent and emits a new escape where the pair
 * changes, which keeps the string short.
 */
#include "platform/AnsiConsole.h"

namespace bp::platform {

namespace {

// The console's colour order (blue is 1, red 4) in the terminal's (red is 1,
// blue 4).
constexpr int kTerminalColour[8] = { 0, 4, 2, 6, 1, 5, 3, 7 };

std::string position(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

}  // namespace

std::string AnsiConsole::colours(uint8_t foreground, uint8_t background)
{
    // Bit 3 picks the bright range and the low three bits go through the table: colour 9 gives 90
    // + 4 = 94 as foreground and 100 + 4 = 104 as background.
    int fg = (foreground & 0x08) != 0 ? 90 : 30;
    int bg = (background & 0x08) != 0 ? 100 : 40;
    return "\x1b[0;" + std::to_string(fg + kTerminalColour[foreground & 7]) + ";" +
           std::to_string(bg + kTerminalColour[background & 7]) + "m";
}

std::string AnsiConsole::image(const TextConsole& console)
{
    std::string out;
    out.reserve(TextConsole::kColumns * TextConsole::kRows * 4);
    const TextConsole::Cell& first = console.cell(1, 1);
    // Sent before the clear, because many terminals fill the cleared screen with the current
    // background.
    out += colours(first.foreground, first.background);
    out += "\x1b[2J";
    int fg = first.foreground & 0x0F;
    int bg = first.background & 0x0F;
    for (int row = 1; row <= TextConsole::kRows; ++row) {
        // Moving to the row's start explicitly avoids relying on how the terminal wraps after
        // column 80.
        out += position(row, 1);
        for (int column = 1; column <= TextConsole::kColumns; ++column) {
            const TextConsole::Cell& cell = console.cell(row, column);
            if ((cell.foreground & 0x0F) != fg || (cell.background & 0x0F) != bg) {
                fg = cell.foreground & 0x0F;
                bg = cell.background & 0x0F;
                out += colours(static_cast<uint8_t>(fg), static_cast<uint8_t>(bg));
            }
            out += cp437ToUtf8(cell.character);
        }
    }
    out += colours(console.foreground(), console.background());
    out += position(console.cursorRow(), console.cursorColumn());
    return out;
}

}  // namespace bp::platform
