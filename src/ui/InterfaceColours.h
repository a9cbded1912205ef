#pragma once

#include <array>
#include <cstdint>

#include "gfx/Palette.h"
#include "gfx/Surface.h"
#include "platform/ColourTable.h"

namespace bp::ui {

// The interface is drawn in the sixteen text colours, which DEFAULT.PAL holds
// at entries 0 to 15 (in the colour table's units), and a highlighted menu
// title or item shows the face inverted (entry 249 there, this colour).
inline constexpr const auto& kInterfaceRgb = platform::ColourTable::kTextColours;
constexpr std::array<uint8_t, 3> kHighlightRgb { 30, 36, 43 };

// The palette entries the interface's colours are drawn with. Under a
// palette whose entries 0 to 15 are the interface's colours each is its own
// entry and a highlight is the plain inversion; under any other, each is the
// entry nearest to it (in CIELAB; one that would share the face's entry takes
// the entry farthest from the face instead), and a highlight turns the face
// into the entry nearest to the highlight colour and back.
class InterfaceColours {
public:
    InterfaceColours();

    // Chooses the entries for `palette`; true when they changed (the screen
    // then wants drawing again).
    bool choose(gfx::ConstPalette palette);
    // The entry an interface colour (0 to 15) is drawn with; any other
    // number is an entry already and stays.
    uint16_t shown(int16_t colour) const
    {
        return colour >= 0 && colour < 16 ? m_entries[static_cast<std::size_t>(colour)] : static_cast<uint16_t>(colour);
    }
    // Highlights the rectangle, or takes its highlight away: done twice it
    // leaves every pixel as it was.
    void highlight(int16_t x1, int16_t y1, int16_t x2, int16_t y2, gfx::Surface surface) const;
    // Whether the interface draws with palette entry `entry`: one of its
    // colours, or one of them highlighted.
    bool drawsWith(int entry) const;
    // Whether every colour is its own entry.
    bool plain() const { return m_plain; }

    bool operator==(const InterfaceColours&) const = default;

private:
    std::array<uint8_t, 16> m_entries {};
    std::array<uint8_t, 256> m_highlight {};
    bool m_plain { true };
};

// The program's one set of interface colours.
InterfaceColours& interfaceColours();

inline uint16_t shown(int16_t colour) { return interfaceColours().shown(colour); }

}  // namespace bp::ui
