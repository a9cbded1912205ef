#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Crc32.h"

namespace bp::platform {
namespace {

// The browser build's CRC-32 gives zlib's value: for the standard check
// string, for nothing, and for random buffers of many lengths taken whole and
// in two pieces (as a value carried on).
TEST(Crc32, GivesZlibsValue)
{
    const std::vector<uint8_t> check { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    EXPECT_EQ(crc32(0, check.data(), check.size()), 0xCBF43926U);
    EXPECT_EQ(crc32(0, nullptr, 0), 0U);
    std::mt19937 random(7);
    for (std::size_t size : { 1, 2, 3, 7, 64, 255, 256, 1000, 65536 }) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const uLong zlib = ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
        EXPECT_EQ(crc32(0, bytes.data(), bytes.size()), zlib) << size;
        const std::size_t half = size / 2;
        EXPECT_EQ(crc32(crc32(0, bytes.data(), half), bytes.data() + half, size - half), zlib) << size;
    }
}

}  // namespace
}  // namespace bp::platform
