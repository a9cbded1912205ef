#pragma once

#include <array>
#include <cstdint>

#include "gfx/Palette.h"

namespace bp::gfx {

// A colour in CIELAB under the D65 white of sRGB.
struct Lab {
    double l { 0 };
    double a { 0 };
    double b { 0 };
};

// An eight-bit sRGB colour in CIELAB.
Lab labOf(uint8_t red, uint8_t green, uint8_t blue);

// The square of the CIE 1976 colour difference.
double labDistance(const Lab& p, const Lab& q);

// The 256 entries of a palette (in the colour table's units) in CIELAB, and
// the one nearest to a colour.
class NearestColour {
public:
    explicit NearestColour(ConstPalette palette);

    // The entry nearest to `colour` among entries 1 to 255 (the first of
    // equals), and entry 0 only when it is nearer than them all.
    uint8_t nearest(const Lab& colour) const;

private:
    std::array<Lab, 256> m_entries {};
};

}  // namespace bp::gfx
