#pragma once

#include <cstdint>

namespace bp::doc {

// The palette index used for painting: chosen in the palette picker or picked
// up in the pixel editor, painted by the editor and the sprite list. The
// document owns it; the widgets that use it are given a reference.
class CurrentColour {
public:
    uint8_t index() const { return m_index; }
    void set(uint8_t index) { m_index = index; }

private:
    uint8_t m_index { 0 };
};

}  // namespace bp::doc
