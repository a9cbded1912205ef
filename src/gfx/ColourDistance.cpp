/*
 * Matches colours to palette entries by their distance in CIELAB. The constructor converts the
 * palette once, so each search only compares stored values, and later changes to the palette do
 * not reach them.
 */
#include "gfx/ColourDistance.h"

#include <cmath>
#include <cstddef>

#include "platform/ColourTable.h"

namespace bp::gfx {

namespace {

// Undoes the sRGB transfer curve: a straight line near black, a power curve above it.
double linear(uint8_t component)
{
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t)
{
    // The line and the cube root meet at t = (6/29)^3, where both give 6/29.
    constexpr double kDelta = 6.0 / 29.0;
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

Lab labOf(uint8_t red, uint8_t green, uint8_t blue)
{
    const double r = linear(red);
    const double g = linear(green);
    const double b = linear(blue);
    // Dividing by the white point brings white to about 1 on each axis, hence l near 100 and a and
    // b near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return { 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz) };
}

double labDistance(const Lab& p, const Lab& q)
{
    return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

NearestColour::NearestColour(ConstPalette palette)
{
    using platform::ColourTable;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i] = labOf(ColourTable::eightBit(palette[3 * i]), ColourTable::eightBit(palette[3 * i + 1]),
                             ColourTable::eightBit(palette[3 * i + 2]));
}

uint8_t NearestColour::nearest(const Lab& colour) const
{
    std::size_t best = 1;
    double bestDistance = labDistance(colour, m_entries[1]);
    for (std::size_t i = 2; i < m_entries.size(); ++i) {
        const double d = labDistance(colour, m_entries[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // On a tie entry 0 loses: if entries 0 and 5 are both an exact match and no other is, the
    // answer is 5.
    return labDistance(colour, m_entries[0]) < bestDistance ? uint8_t { 0 } : static_cast<uint8_t>(best);
}

}  // namespace bp::gfx
