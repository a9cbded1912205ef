/*
 * Paints the screen in layers through the console: shaded rows, then the box over them, then the
 * text inside it. The order matters, as each layer overwrites cells of the one before. Colours and
 * the cursor are the console's own state: a setColours holds for the writes after it until the
 * next, which is how the text gets the box's white on blue.
 */
#include "shell/ClosingScreen.h"

#include <array>
#include <string>
#include <string_view>

#include "gfx/Primitives.h"
#include "platform/Machine.h"

namespace bp::shell {

namespace {

constexpr int kBoxColumn = 5;
constexpr int kTextColumn = 7;
constexpr int kFirstTextRow = 3;
// The text lines stay inside the box: columns 7 to 73, clear of its right edge.
constexpr std::size_t kTextWidth = 67;

constexpr std::array<std::string_view, 19> kLines = {
    "",  // the thank-you line, centred below
    "Bitpaint - a sprite editor for the 320x200 picture in 256 colours.",
    "",
    "All of its features and instructions are in the file MANUAL.DOC.",
    "Bitpaint is free software. You may use it, copy it and give it to",
    "others without charge, and you may change it to suit your needs.",
    "Its complete source code comes with it: the program is built from",
    "that source, and the README file that travels with it says how to",
    "build it and how to run its tests on your own machine.",
    "If you were given Bitpaint without its source, ask whoever gave it",
    "to you for the complete package, which must be passed on free.",
    "Please keep this notice with every copy that you pass on.",
    "",
    "",
    "",
    "Programmed by the Bitpaint developers.",
    "Questions and reports: see the contacts in the README file.",
    "Newest version and source code: see the README file.",
    "Help with every feature: see the file MANUAL.DOC.",
};

constexpr std::string_view kThanks = "Thank you for using Bitpaint!";

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// Pads on the left only, and needs text no longer than kTextWidth, as the subtraction is unsigned.
// The 29 characters of kThanks get (67 - 29) / 2 = 19 blanks.
std::string centred(std::string_view text)
{
    std::size_t left = (kTextWidth - text.size()) / 2;
    return repeated(' ', left) + std::string(text);
}

}  // namespace

void showClosingScreen()
{
    auto& console = platform::machine().console();
    gfx::setVideoMode(platform::Machine::kTextMode);
    console.clear();

    // Background: 24 rows shading from light to solid and back.
    console.setColours(4, 0);
    const std::string shadeRow =
        "\xB0\xB1\xB2" + repeated('\xDB', 73) + "\xB2\xB1\xB0" + "\r\n";
    for (int row = 0; row < 24; ++row)
        console.write(shadeRow);

    // The box, white on blue, rows 2 to 23 from column 5.
    console.setColours(15, 1);
    console.setCursor(2, kBoxColumn);
    console.write("\xD5" + repeated('\xCD', 69) + "\xB8\r\n");
    // The 69 blanks are written, not skipped: they lay the blue over the shading.
    for (int row = 3; row <= 22; ++row) {
        console.setCursor(row, kBoxColumn);
        console.write("\xB3" + repeated(' ', 69) + "\xB3\r\n");
    }
    console.setCursor(23, kBoxColumn);
    console.write("\xD4" + repeated('\xCD', 69) + "\xBE\r\n");

    for (std::size_t i = 0; i < kLines.size(); ++i) {
        std::string text = i == 0 ? centred(kThanks) : std::string(kLines[i]);
        console.setCursor(kFirstTextRow + static_cast<int>(i), kTextColumn);
        console.write(text.substr(0, kTextWidth));
    }

    // Leave the cursor at the start of row 24 in dark grey for what follows.
    console.setCursor(14, kTextColumn);
    // Row 14 and ten line feeds make row 24; the return then goes to the row's first column.
    console.write(repeated('\n', 10) + "\r");
    console.setColours(8, 0);
}

}  // namespace bp::shell
