// Draws the program's icon (data/bitpaint-icon.txt) as PNG pictures at the
// sizes desktops ask for, in the colours of the program's palette file; with
// --maskable, as the icons that platforms cut into shapes of their own; or,
// with --source, as the C++ source of the window's built-in icon.
//
// The drawing is sixteen rows of sixteen hexadecimal digits, each an entry of
// the palette; lines starting with ';' are comments. A picture of N pixels a
// side repeats every drawn pixel N/16 times each way. A maskable picture
// holds the drawing, each pixel repeated as often as fits, in the middle of
// the panel's grey, all of it inside the circle of 80% of the side that such
// platforms keep of an icon.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/PngWriter.h"

namespace {

constexpr int kSide = 16;
constexpr std::size_t kPaletteFileSize = 1 + 768;  // 0x0C, then 256 entries of red, green, blue
constexpr uint8_t kPanelGrey = 7;                   // the palette entry around a maskable icon's drawing
constexpr double kMaskableKept = 0.8;               // the kept circle's diameter, of the side

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// The drawing in 8-bit red, green and blue as the definition of the
// window's icon (platform/window/WindowIcon.h).
bool writeSource(const std::string& path, const std::vector<uint8_t>& drawing, const std::array<uint8_t, 768>& table)
{
    std::ofstream out(path);
    out << "// Made by icongen from data/bitpaint-icon.txt and DEFAULT.PAL.\n"
           "#include \"platform/window/WindowIcon.h\"\n\n"
           "namespace bp::platform {\n\n"
           "const std::array<uint8_t, kWindowIconSide * kWindowIconSide * 3> kWindowIconRgb = {\n";
    for (std::size_t row = 0; row < kSide; ++row) {
        out << "   ";
        for (std::size_t column = 0; column < kSide; ++column)
            for (int part = 0; part < 3; ++part)
                out << ' '
                    << int { bp::platform::ColourTable::eightBit(
                           table[drawing[row * kSide + column] * 3U + static_cast<std::size_t>(part)]) }
                    << ',';
        out << '\n';
    }
    out << "};\n\n}  // namespace bp::platform\n";
    return static_cast<bool>(out);
}

int main(int argc, char** argv)
{
    const bool source = argc == 5 && std::string(argv[1]) == "--source";
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    if (source || maskable) {
        ++argv;
        --argc;
    }
    if (argc < (source ? 4 : 5)) {
        std::cerr << "usage: icongen [--maskable] icon.txt DEFAULT.PAL output-folder size...\n"
                     "  writes output-folder/NxN/apps/bitpaint.png for every size\n"
                     "  (bitpaint-maskable.png with --maskable)\n"
                     "       icongen --source icon.txt DEFAULT.PAL file.cpp\n"
                     "  writes the window's built-in icon\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "icongen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<uint8_t> drawing;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() != kSide || drawing.size() == kSide * kSide) {
            std::cerr << argv[1] << ":" << lineNumber << ": expected " << kSide << " rows of " << kSide
                      << " digits\n";
            return 1;
        }
        for (char c : line) {
            int entry = hexDigit(c);
            if (entry < 0) {
                std::cerr << argv[1] << ":" << lineNumber << ": '" << c << "' is no hexadecimal digit\n";
                return 1;
            }
            drawing.push_back(static_cast<uint8_t>(entry));
        }
    }
    if (drawing.size() != kSide * kSide) {
        std::cerr << argv[1] << ": the drawing has " << drawing.size() / kSide << " rows, not " << kSide << "\n";
        return 1;
    }

    std::ifstream paletteFile(argv[2], std::ios::binary);
    std::vector<uint8_t> palette((std::istreambuf_iterator<char>(paletteFile)), std::istreambuf_iterator<char>());
    if (palette.size() != kPaletteFileSize || palette[0] != 0x0C) {
        std::cerr << "icongen: " << argv[2] << " is no palette file\n";
        return 1;
    }
    // The file keeps four times the colour table's 6-bit values.
    std::array<uint8_t, 768> colourTable {};
    for (std::size_t i = 0; i < colourTable.size(); ++i)
        colourTable[i] = static_cast<uint8_t>(palette[i + 1] / 4);
    if (source) {
        if (!writeSource(argv[3], drawing, colourTable)) {
            std::cerr << "icongen: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }

    for (int arg = 4; arg < argc; ++arg) {
        const int size = std::atoi(argv[arg]);
        if (size < kSide || size % kSide != 0) {
            std::cerr << "icongen: size " << argv[arg] << " is no multiple of " << kSide << "\n";
            return 1;
        }
        // The drawing's square fits the kept circle when its diagonal does.
        const int scale = maskable ? static_cast<int>(kMaskableKept * size / std::sqrt(2.0)) / kSide : size / kSide;
        const int margin = (size - scale * kSide) / 2;
        std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size, kPanelGrey);
        for (int y = 0; y < scale * kSide; ++y)
            for (int x = 0; x < scale * kSide; ++x)
                pixels[static_cast<std::size_t>(y + margin) * size + x + margin] =
                    drawing[(y / scale) * kSide + x / scale];
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[3]) / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path out = folder / (maskable ? "bitpaint-maskable.png" : "bitpaint.png");
        if (error || !bp::platform::writeIndexedPng(out.string(), pixels.data(), size, size, colourTable.data())) {
            std::cerr << "icongen: cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
