#include "platform/ColourTable.h"

#include <cstring>

namespace bp::platform {

void ColourTable::load(const uint8_t* rgb, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        if (entry < 0 || entry >= kEntries)
            break;
        set(entry, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
}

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

}  // namespace bp::platform
