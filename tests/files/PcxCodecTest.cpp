// The body code on its own: the same pixels however the reads split the
// input, and a failing read told apart from the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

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

// Another picture's lines: the same pixels however the reads split the input
// (a count byte at the end of a read, a run going on into the next line), and
// the three ways decoding ends.
TEST(PcxPicture, ReadsSplitAnywhereGiveTheSamePixels)
{
    const PictureShape shape { 33, 17, 34 };
    const Bytes picture = test::noisePicture(33, 17, 3);
    const Bytes expected = test::atTopLeft(picture, 33, 17);
    for (bool acrossLines : { false, true }) {
        const Bytes body = test::encodeLines(picture, 33, 17, 34, acrossLines, 0xC9);
        for (std::size_t chunk : { 1U, 2U, 3U, 63U, 5120U }) {
            Bytes out(gfx::kSurfaceBytes, 0xEE);
            ASSERT_EQ(decodePicture(reader(body, chunk), shape, out.data()), DecodeEnd::Complete) << chunk;
            ASSERT_TRUE(out == expected) << chunk << (acrossLines ? " across lines" : "");
        }
        Bytes out(gfx::kSurfaceBytes);
        EXPECT_EQ(decodePicture(reader(body, 100, 100), shape, out.data()), DecodeEnd::ReadError);
        EXPECT_EQ(decodePicture(reader(Bytes(body.begin(), body.begin() + 300), 100), shape, out.data()),
                  DecodeEnd::ShortBody);
    }
}

// A picture taller than the sheet is read only as far as the sheet goes.
TEST(PcxPicture, StopsAfterTheLastLineOnTheSheet)
{
    const Bytes picture = test::noisePicture(10, 300, 4);
    Bytes body = test::encodeLines(picture, 10, 300, 10);
    const Bytes upToTheSheet = test::encodeLines(Bytes(picture.begin(), picture.begin() + 2000), 10, 200, 10);
    std::size_t handedOut = 0;
    ReadChunk counting = [&](uint8_t* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t n = std::min<std::size_t>({ size, 1, body.size() - handedOut });
        std::memcpy(buffer, body.data() + handedOut, n);
        handedOut += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    Bytes out(gfx::kSurfaceBytes);
    EXPECT_EQ(decodePicture(counting, PictureShape { 10, 300, 10 }, out.data()), DecodeEnd::Complete);
    EXPECT_EQ(handedOut, upToTheSheet.size());
    EXPECT_TRUE(out == test::atTopLeft(picture, 10, 300));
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
