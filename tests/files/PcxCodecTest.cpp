// The body code on its own: the same pixels however the reads split the
// input, and a failing read told apart from the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SheetFiles.h"
#include "files/PcxCodec.h"

namespace bp::files {
namespace {

using test::Bytes;

// Hands out `input` in reads of at most `chunk` bytes; fails the read that
// would start at `failAt`.
ReadChunk reader(const Bytes& input, std::size_t chunk, std::size_t failAt = SIZE_MAX)
{
    auto offset = std::make_shared<std::size_t>(0);
    return [&input, chunk, failAt, offset](uint8_t* buffer, std::size_t size) -> std::ptrdiff_t {
        if (*offset >= failAt)
            return -1;
        std::size_t n = std::min({ size, chunk, input.size() - *offset });
        std::memcpy(buffer, input.data() + *offset, n);
        *offset += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

Bytes encoded(const Bytes& pixels)
{
    Bytes out(kMaxEncodedBytes);
    out.resize(encodeBody(pixels.data(), out.data()));
    return out;
}

TEST(PcxBody, ReadsSplitAnywhereGiveTheSamePixels)
{
    const Bytes kinds[] = { test::noisePixels(1), test::spritePixels(), test::uniformPixels(0xC7) };
    for (const Bytes& pixels : kinds) {
        const Bytes body = encoded(pixels);
        for (std::size_t chunk : { 1U, 2U, 3U, 63U, 5120U }) {
            Bytes out(gfx::kSurfaceBytes, 0xEE);
            ASSERT_EQ(decodeBody(reader(body, chunk), out.data()), DecodeEnd::Complete) << chunk;
            ASSERT_TRUE(out == pixels) << chunk;
        }
    }
}

TEST(PcxBody, ReadErrorIsNotTheEndOfTheFile)
{
    const Bytes body = encoded(test::noisePixels(2));
    Bytes out(gfx::kSurfaceBytes);
    EXPECT_EQ(decodeBody(reader(body, 5120, 0), out.data()), DecodeEnd::ReadError);
    EXPECT_EQ(decodeBody(reader(body, 5120, 5120), out.data()), DecodeEnd::ReadError);
    EXPECT_EQ(decodeBody(reader(Bytes(body.begin(), body.begin() + 6000), 5120), out.data()),
              DecodeEnd::ShortBody);
}

TEST(PcxBody, WorstCaseFitsTheEncodeBuffer)
{
    Bytes pixels(gfx::kSurfaceBytes);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(0xC0 + (i & 1));
    EXPECT_EQ(encoded(pixels).size(), kMaxEncodedBytes);
}

}  // namespace
}  // namespace bp::files
