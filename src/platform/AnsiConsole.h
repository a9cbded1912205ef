#pragma once

#include <string>

#include "platform/TextConsole.h"

namespace bp::platform {

// The text console as terminal output: clear the terminal, draw all 80x25
// cells in their 16 colours (ANSI escapes) with the code-page-437 characters
// as Unicode, then leave the cursor and the colours where the console has
// them, so that what is written afterwards continues from there.
class AnsiConsole {
public:
    static std::string image(const TextConsole& console);
    // The escape that selects a console colour pair (colours 0-15).
    static std::string colours(uint8_t foreground, uint8_t background);
};

}  // namespace bp::platform
