/*
 * Computes the checksum a byte at a time from a table built at compile time.
 */
#include "platform/Crc32.h"

#include <array>

namespace bp::platform {

namespace {

constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit: entry 128 shifts down to 1, and the eighth step makes it 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return 0;
    // Undone on return, so a result can be passed in again to continue.
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = kTable[(crc ^ bytes[i]) & 0xFFU] ^ (crc >> 8);
    return ~crc;
}

}  // namespace bp::platform
