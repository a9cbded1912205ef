// Writes DEFAULT.PAL, the palette of every new sheet: 0x0C and 256 entries of
// red, green, blue in file units (colour-table value times 4).
//
//   0- 15  the 16 text-mode colours (the interface draws with 0, 1, 2, 4, 7,
//          8 and 15: black, blue, green, red, light grey, dark grey, white)
//  16- 31  a ramp of greys from black to white
//  32-255  fourteen ramps of 16 shades, each from dark to light: twelve hues
//          round the colour wheel, a skin/wood brown and a slate blue-grey
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>

namespace {

constexpr int kColours = 256;
constexpr int kRampLength = 16;
constexpr double kTop = 63.0;  // brightest component in colour-table units

struct Colour {
    int red;
    int green;
    int blue;
};

struct Ramp {
    double hue;         // degrees
    double saturation;  // 0-1
};

constexpr std::array<Colour, 16> kTextColours { {
    { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },  { 42, 0, 0 },   { 42, 0, 42 },
    { 42, 21, 0 },  { 42, 42, 42 }, { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
    { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
} };

constexpr std::array<Ramp, 14> kRamps { {
    { 0, 0.85 },    // red
    { 28, 0.90 },   // orange
    { 52, 0.90 },   // yellow
    { 85, 0.75 },   // lime
    { 120, 0.70 },  // green
    { 158, 0.70 },  // teal
    { 185, 0.80 },  // cyan
    { 205, 0.80 },  // sky
    { 228, 0.80 },  // blue
    { 255, 0.70 },  // indigo
    { 280, 0.70 },  // violet
    { 310, 0.75 },  // magenta
    { 25, 0.45 },   // skin and wood
    { 215, 0.25 },  // slate
} };

int component(double unit)
{
    return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * kTop));
}

// Hue, saturation and lightness to a colour in colour-table units.
Colour fromHsl(double hue, double saturation, double lightness)
{
    double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    double sector = std::fmod(hue, 360.0) / 60.0;
    double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(sector)) {
    case 0: r = chroma; g = second; break;
    case 1: r = second; g = chroma; break;
    case 2: g = chroma; b = second; break;
    case 3: g = second; b = chroma; break;
    case 4: r = second; b = chroma; break;
    default: r = chroma; b = second; break;
    }
    double base = lightness - chroma / 2.0;
    return { component(r + base), component(g + base), component(b + base) };
}

std::array<Colour, kColours> makePalette()
{
    std::array<Colour, kColours> colours {};
    std::copy(kTextColours.begin(), kTextColours.end(), colours.begin());
    for (int i = 0; i < kRampLength; ++i) {
        int grey = component(static_cast<double>(i) / (kRampLength - 1));
        colours[static_cast<std::size_t>(16 + i)] = { grey, grey, grey };
    }
    std::size_t next = 32;
    for (const Ramp& ramp : kRamps) {
        for (int i = 0; i < kRampLength; ++i) {
            // From a dark shade to a pale tint, never quite black or white.
            double lightness = 0.07 + 0.86 * static_cast<double>(i) / (kRampLength - 1);
            colours[next++] = fromHsl(ramp.hue, ramp.saturation, lightness);
        }
    }
    return colours;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: palgen DEFAULT.PAL\n";
        return 2;
    }
    std::array<uint8_t, 1 + 3 * kColours> bytes {};
    bytes[0] = 0x0C;
    const auto colours = makePalette();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        bytes[1 + 3 * i] = static_cast<uint8_t>(colours[i].red * 4);
        bytes[2 + 3 * i] = static_cast<uint8_t>(colours[i].green * 4);
        bytes[3 + 3 * i] = static_cast<uint8_t>(colours[i].blue * 4);
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::cerr << "palgen: cannot create " << argv[1] << "\n";
        return 1;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::cerr << "palgen: cannot write " << argv[1] << "\n";
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
