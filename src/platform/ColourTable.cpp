/*
 * Keeps the palette as red, green, blue triples of six-bit components in one flat array. Both
 * loaders write through set(), which drops indexes outside the table and masks the components, so
 * stored values stay within 0 to 63.
 */
#include "platform/ColourTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bp::platform {

void ColourTable::load(const uint8_t* rgb, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        // Entries only rise, so nothing after the first one past the end could fit.
        if (entry < 0 || entry >= kEntries)
            break;
        set(entry, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
}

// The caller's buffer must hold all 768 bytes.
void ColourTable::read(uint8_t* rgb) const { std::memcpy(rgb, m_entries.data(), m_entries.size()); }

void ColourTable::set(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    if (index < 0 || index >= kEntries)
        return;
    auto at = static_cast<std::size_t>(index) * 3;
    m_entries[at] = red & 0x3F;
    m_entries[at + 1] = green & 0x3F;
    m_entries[at + 2] = blue & 0x3F;
}

void ColourTable::loadStandardColours()
{
    int entry = 0;
    for (const auto& c : kTextColours)
        set(entry++, c[0], c[1], c[2]);
    for (int i = 0; i < 16; ++i) {
        // Adding 7 before dividing by 15 rounds to nearest: step 1 gives 70 / 15 = 4, step 15
        // gives 952 / 15 = 63.
        auto grey = static_cast<uint8_t>((i * 63 + 7) / 15);
        set(entry++, grey, grey, grey);
    }
    // 3 brightnesses x 3 saturations x 24 hues.
    constexpr double kValue[3] = { 63.0, 28.0, 16.0 };
    constexpr double kSaturation[3] = { 1.0, 0.5, 0.28 };
    for (double value : kValue) {
        for (double saturation : kSaturation) {
            for (int hue = 0; hue < 24; ++hue) {
                double h = hue / 4.0;  // six sectors of four hues
                int sector = static_cast<int>(h);
                double f = h - sector;
                // Hue 6 at value 63 and full saturation: sector 1, f 0.5, p 0, q 31.5, so the
                // colour is 32, 63, 0.
                double p = value * (1.0 - saturation);
                double q = value * (1.0 - saturation * f);
                double t = value * (1.0 - saturation * (1.0 - f));
                double rgb[6][3] = { { value, t, p }, { q, value, p }, { p, value, t },
                                     { p, q, value }, { t, p, value }, { value, p, q } };
                const double* c = rgb[sector % 6];
                auto component = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 63L)); };
                set(entry++, component(c[0]), component(c[1]), component(c[2]));
            }
        }
    }
    // 16 + 16 + 216 entries are set by now, which leaves 248 to 255.
    while (entry < kEntries)
        set(entry++, 0, 0, 0);
}

}  // namespace bp::platform
