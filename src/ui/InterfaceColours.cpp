#include "ui/InterfaceColours.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "gfx/ColourDistance.h"
#include "gfx/Primitives.h"
#include "platform/ColourTable.h"

namespace bp::ui {

namespace {

constexpr std::size_t kFace = 7;
constexpr std::size_t kFaceInverted = 256 - kFace;

gfx::Lab labOfSixBit(const std::array<uint8_t, 3>& rgb)
{
    using platform::ColourTable;
    return gfx::labOf(ColourTable::eightBit(rgb[0]), ColourTable::eightBit(rgb[1]), ColourTable::eightBit(rgb[2]));
}

std::array<uint8_t, 3> entryOf(gfx::ConstPalette palette, std::size_t i)
{
    return { palette[3 * i], palette[3 * i + 1], palette[3 * i + 2] };
}

enum class Extreme : uint8_t { Nearest, Farthest };

// The entry nearest to a colour, or farthest from it, other than `skip`.
uint8_t extremeEntry(const std::array<gfx::Lab, 256>& labs, const gfx::Lab& colour, Extreme extreme, std::size_t skip)
{
    std::size_t best = skip == 0 ? 1 : 0;
    double bestDistance = gfx::labDistance(labs[best], colour);
    for (std::size_t i = 0; i < labs.size(); ++i) {
        const double d = gfx::labDistance(labs[i], colour);
        if (i != skip && (extreme == Extreme::Nearest ? d < bestDistance : d > bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

// The plain inversion of a pixel: its two's-complement negation.
std::array<uint8_t, 256> inversion()
{
    std::array<uint8_t, 256> table {};
    for (std::size_t p = 0; p < table.size(); ++p)
        table[p] = static_cast<uint8_t>(-static_cast<int>(p));
    return table;
}

}  // namespace

InterfaceColours::InterfaceColours()
{
    std::iota(m_entries.begin(), m_entries.end(), uint8_t { 0 });
    m_highlight = inversion();
}

bool InterfaceColours::choose(gfx::ConstPalette palette)
{
    const gfx::NearestColour finder(palette);
    std::array<uint8_t, 16> entries {};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = entryOf(palette, i) == kInterfaceRgb[i] ? static_cast<uint8_t>(i)
                                                             : finder.nearest(labOfSixBit(kInterfaceRgb[i]));
    std::array<gfx::Lab, 256> labs {};
    for (std::size_t i = 0; i < labs.size(); ++i)
        labs[i] = labOfSixBit(entryOf(palette, i));
    // A colour that shares the face's entry could not be seen on it: such a
    // one takes the entry farthest from the face.
    const uint8_t face = entries[kFace];
    const uint8_t farthest = extremeEntry(labs, labs[face], Extreme::Farthest, face);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != kFace && entries[i] == face)
            entries[i] = farthest;
    }
    bool plain = true;
    for (std::size_t i = 0; i < entries.size(); ++i)
        plain = plain && entries[i] == i;
    const std::array<uint8_t, 256> inverted = inversion();
    std::array<uint8_t, 256> highlight = inverted;
    if (!plain) {
        // The inversion with the face and its inverse moved to the entries
        // chosen for them: a permutation that sends entry 7 to the face and
        // entry 249 to the entry nearest to the highlight colour (not the
        // face), taken through the inversion.
        const uint8_t lit = extremeEntry(labs, labOfSixBit(kHighlightRgb), Extreme::Nearest, face);
        std::array<uint8_t, 256> moved {};
        std::iota(moved.begin(), moved.end(), uint8_t { 0 });
        std::swap(moved[kFace], *std::find(moved.begin(), moved.end(), face));
        std::swap(moved[kFaceInverted], *std::find(moved.begin(), moved.end(), lit));
        std::array<uint8_t, 256> back {};
        for (std::size_t i = 0; i < 256; ++i)
            back[moved[i]] = static_cast<uint8_t>(i);
        for (std::size_t p = 0; p < 256; ++p)
            highlight[p] = moved[inverted[back[p]]];
    }
    const bool changed = entries != m_entries || highlight != m_highlight;
    m_entries = entries;
    m_highlight = highlight;
    m_plain = plain;
    return changed;
}

void InterfaceColours::highlight(int16_t x1, int16_t y1, int16_t x2, int16_t y2, gfx::Surface surface) const
{
    if (m_plain)
        gfx::invertRect(x1, y1, x2, y2, surface);
    else
        gfx::mapRect(x1, y1, x2, y2, m_highlight.data(), surface);
}

bool InterfaceColours::drawsWith(int entry) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [this, entry](uint8_t e) { return e == entry || m_highlight[e] == entry; });
}

InterfaceColours& interfaceColours()
{
    static InterfaceColours colours;
    return colours;
}

}  // namespace bp::ui
