/*
 * Checks the fill, invert, line and copy functions on in-memory surfaces of one byte per pixel,
 * row after row. Tests start from a patterned surface, call a function on a copy, and compare the
 * result with an expectation worked out pixel by pixel, so stores outside the target show as well
 * as wrong ones inside it. RectTest runs its checks over a shared list of rectangles; the copy
 * tests after it vary widths and transparent bytes. Only the last test needs a simulated machine,
 * for the screen memory and the video mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/CaseNames.h"

namespace bp::gfx {
namespace {

using Pixels = std::vector<uint8_t>;

// A surface where every pixel differs from its neighbours and every value 0-255
// occurs, so a stray or missing store shows.
Pixels patterned()
{
    Pixels p(kSurfaceBytes);
    // The sum wraps at 256 in the cast: (0,0) holds 1, (1,0) holds 8, (0,1) holds 14 and (319,199)
    // holds 4821 % 256 = 213.
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x)
            p[static_cast<std::size_t>(y * kSurfaceWidth + x)] = static_cast<uint8_t>(x * 7 + y * 13 + 1);
    return p;
}

// There is no range check, so x and y must lie on the surface; an x of 320 would read the first
// pixel of the next row.
uint8_t at(const Pixels& p, int x, int y) { return p[static_cast<std::size_t>(y * kSurfaceWidth + x)]; }

// Two opposite corners, both part of the rectangle and in either order; inside() sorts them.
struct Corners {
    int16_t x1, y1, x2, y2;
};

bool inside(const Corners& c, int x, int y)
{
    return x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2) && y >= std::min(c.y1, c.y2) &&
           y <= std::max(c.y1, c.y2);
}

// Expect `after` to equal `before` outside the rectangle and `expected(old)`
// inside it.
template <typename Rule>
void expectRect(const Pixels& before, const Pixels& after, const Corners& c, Rule expected)
{
    // Counts every mismatch but reports only the first five, so a badly wrong result does not
    // flood the log with up to 64000 messages.
    int wrong = 0;
    for (int y = 0; y < kSurfaceHeight; ++y) {
        for (int x = 0; x < kSurfaceWidth; ++x) {
            // The rule is given the old pixel, so one helper serves both fills, which ignore it,
            // and inversion, which depends on it.
            uint8_t want = inside(c, x, y) ? expected(at(before, x, y)) : at(before, x, y);
            // The count goes up only after a mismatch, because && skips its right side otherwise.
            if (at(after, x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << int(at(after, x, y)) << ", want "
                              << int(want);
        }
    }
    EXPECT_EQ(wrong, 0);
}

const Corners kRects[] = {
    { 10, 20, 30, 40 },   // in order
    { 30, 40, 10, 20 },   // both reversed
    { 30, 20, 10, 40 },   // x reversed
    { 10, 40, 30, 20 },   // y reversed
    { 5, 5, 5, 5 },       // one pixel
    { 0, 0, 319, 199 },   // whole surface
    { 319, 199, 0, 0 },   // whole surface, reversed
    { 100, 0, 100, 199 }, // one column
    { 0, 150, 319, 150 }, // one row
    { 3, 3, 9, 4 },       // odd width
    { 3, 3, 10, 4 },      // even width
    { 4, 3, 11, 4 },      // even width from an even x
};

class RectTest : public ::testing::TestWithParam<Corners> {};

TEST_P(RectTest, FillSetsExactlyTheInclusiveRectangleToTheLowByte)
{
    Corners c = GetParam();
    Pixels before = patterned();
    Pixels after = before;
    // The colour argument is wider than a pixel; the high byte 0x12 must not reach the surface.
    fillRect(c.x1, c.y1, c.x2, c.y2, 0x1234, after.data());
    expectRect(before, after, c, [](uint8_t) { return uint8_t { 0x34 }; });
}

TEST_P(RectTest, InvertNegatesEveryPixelAndTwiceRestores)
{
    Corners c = GetParam();
    Pixels before = patterned();
    Pixels after = before;
    invertRect(c.x1, c.y1, c.x2, c.y2, after.data());
    // Negation modulo 256: 1 becomes 255, while 0 and 128 stay as they are. The outer % turns the
    // 256 that comes from 0 back into 0.
    expectRect(before, after, c, [](uint8_t p) { return static_cast<uint8_t>((256 - p) % 256); });
    invertRect(c.x1, c.y1, c.x2, c.y2, after.data());
    EXPECT_EQ(after, before);
}

TEST_P(RectTest, LinesInEitherOrderDrawTheSamePixels)
{
    Corners c = GetParam();
    Pixels before = patterned();

    Pixels h = before;
    drawHLine(c.x1, c.y1, c.x2, 0x0109, h.data());
    // A line is checked as a rectangle one pixel high, with y1 used for both corners. For 30,40 to
    // 10,20 that is row 40 from x 10 to 30.
    expectRect(before, h, Corners { c.x1, c.y1, c.x2, c.y1 }, [](uint8_t) { return uint8_t { 9 }; });

    // Starts again from the untouched pattern, so the horizontal line cannot hide a fault in the
    // vertical one.
    Pixels v = before;
    drawVLine(c.x1, c.y1, c.y2, 0x020A, v.data());
    expectRect(before, v, Corners { c.x1, c.y1, c.x1, c.y2 }, [](uint8_t) { return uint8_t { 10 }; });
}

TEST_P(RectTest, CopyToBufferAndBackLeavesTheSurfaceUnchanged)
{
    // The copy functions take a top left corner and a size, so the corners are sorted first. Both
    // ends count, hence the + 1: 10 to 30 is 21 pixels wide.
    Corners c = GetParam();
    int16_t x = std::min(c.x1, c.x2);
    int16_t y = std::min(c.y1, c.y2);
    auto w = static_cast<int16_t>(std::max(c.x1, c.x2) - x + 1);
    auto h = static_cast<int16_t>(std::max(c.y1, c.y2) - y + 1);
    Pixels surface = patterned();
    Pixels buffer(static_cast<std::size_t>(w * h));
    copyRectToBuffer(buffer.data(), x, y, w, h, surface.data());
    // The buffer is packed: w bytes per row, nothing between rows.
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            ASSERT_EQ(buffer[static_cast<std::size_t>(row * w + column)], at(surface, x + column, y + row));
    Pixels copy = surface;
    copyBufferToRect(buffer.data(), x, y, w, h, copy.data());
    EXPECT_EQ(copy, surface);
}

TEST_P(RectTest, CopyRectMovesTheRectangleBetweenSurfaces)
{
    Corners c = GetParam();
    int16_t x = std::min(c.x1, c.x2);
    int16_t y = std::min(c.y1, c.y2);
    auto w = static_cast<int16_t>(std::max(c.x1, c.x2) - x + 1);
    auto h = static_cast<int16_t>(std::max(c.y1, c.y2) - y + 1);
    Pixels source = patterned();
    // A flat background, so that a store outside the target stands out.
    Pixels before(kSurfaceBytes, 0xEE);
    Pixels destination = before;
    // Copied to the mirrored place, so source and destination positions differ.
    auto dx = static_cast<int16_t>(kSurfaceWidth - x - w);
    // For the rectangle at 10,20 of size 21 by 21 this gives dx 289 and dy 159. A rectangle
    // spanning the full width keeps dx at 0.
    auto dy = static_cast<int16_t>(kSurfaceHeight - y - h);
    copyRect(dx, dy, destination.data(), x, y, source.data(), w, h);
    Corners target { dx, dy, static_cast<int16_t>(dx + w - 1), static_cast<int16_t>(dy + h - 1) };
    for (int py = 0; py < kSurfaceHeight; ++py)
        for (int px = 0; px < kSurfaceWidth; ++px) {
            // Maps a target pixel back to its source: with dx 289 and x 10, px 289 reads source
            // column 10.
            uint8_t want = inside(target, px, py) ? at(source, px - dx + x, py - dy + y) : 0xEE;
            ASSERT_EQ(at(destination, px, py), want) << px << "," << py;
        }
}

// The name is built from the four corners, so listing the same rectangle twice would repeat a test
// name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(Rectangles, RectTest, ::testing::ValuesIn(kRects), [](const auto& caseInfo) {
    return bp::test::caseName("From", caseInfo.param.x1, caseInfo.param.y1, "To", caseInfo.param.x2, caseInfo.param.y2);
});

// Widths 1 to 9 at odd and even positions: each row copies exactly w bytes,
// whatever the split into single bytes and wider moves.
TEST(BufferCopy, OddAndEvenWidthsCopyExactlyTheirBytes)
{
    for (int16_t x : { int16_t { 3 }, int16_t { 4 } }) {
        for (int16_t w = 1; w <= 9; ++w) {
            SCOPED_TRACE(::testing::Message() << "x=" << x << " w=" << w);
            const int16_t h = 3;
            Pixels buffer(static_cast<std::size_t>(w * h));
            // At most 27 bytes, so the values run from 200 to 226 without wrapping and each one
            // identifies its position.
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>(200 + i);
            Pixels before = patterned();
            Pixels after = before;
            copyBufferToRect(buffer.data(), x, 7, w, h, after.data());
            Corners c { x, 7, static_cast<int16_t>(x + w - 1), 9 };
            for (int py = 0; py < kSurfaceHeight; ++py)
                for (int px = 0; px < kSurfaceWidth; ++px) {
                    // With x 3 and w 5, pixel (4,8) is row 1, column 1, so it takes buffer byte 6,
                    // which is 206.
                    uint8_t want = inside(c, px, py)
                                       ? buffer[static_cast<std::size_t>((py - 7) * w + (px - x))]
                                       : at(before, px, py);
                    ASSERT_EQ(at(after, px, py), want) << px << "," << py;
                }
        }
    }
}

TEST(MaskedCopy, ZeroBytesKeepTheSurfaceAndOthersAreStored)
{
    const int16_t x = 50, y = 60, w = 5, h = 4;
    Pixels before = patterned();

    Pixels zeros(static_cast<std::size_t>(w * h), 0);
    Pixels surface = before;
    copyBufferToRectMasked(zeros.data(), x, y, w, h, surface.data());
    EXPECT_EQ(surface, before);

    Pixels solid(static_cast<std::size_t>(w * h));
    // Values 1 to 20, none of them zero, so the masked copy must match the plain one.
    for (std::size_t i = 0; i < solid.size(); ++i)
        solid[i] = static_cast<uint8_t>(i + 1);
    Pixels masked = before;
    Pixels plain = before;
    copyBufferToRectMasked(solid.data(), x, y, w, h, masked.data());
    copyBufferToRect(solid.data(), x, y, w, h, plain.data());
    EXPECT_EQ(masked, plain);

    // A checkerboard of holes: the holes show the old pixels.
    Pixels holes = solid;
    // Because the width is odd, clearing every second byte alternates between rows: columns 0, 2
    // and 4 in the first row, 1 and 3 in the second.
    for (std::size_t i = 0; i < holes.size(); i += 2)
        holes[i] = 0;
    surface = before;
    copyBufferToRectMasked(holes.data(), x, y, w, h, surface.data());
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            uint8_t b = holes[static_cast<std::size_t>(row * w + column)];
            EXPECT_EQ(at(surface, x + column, y + row), b == 0 ? at(before, x + column, y + row) : b);
        }
    // The neighbours just left of the first row and just right of the last row must be untouched.
    EXPECT_EQ(at(surface, x - 1, y), at(before, x - 1, y));
    EXPECT_EQ(at(surface, x + w, y + h - 1), at(before, x + w, y + h - 1));
}

// Widths around the eight-pixel word size, with bytes that sit at the edges
// of the byte range (0x01, 0x7F, 0x80, 0xFF) among the transparent zeros.
TEST(MaskedCopy, EveryWidthStoresExactlyTheNonZeroBytes)
{
    const uint8_t values[] = { 0, 0x01, 0, 0x7F, 0x80, 0, 0, 0xFF, 0x42, 0, 0x81, 0xFE, 0 };
    for (int16_t w : { 1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 40, 320 }) {
        SCOPED_TRACE(::testing::Message() << "w=" << w);
        const int16_t h = 3;
        // A 320 pixel row fits only from column 0; the other widths start at an odd column.
        const int16_t x = static_cast<int16_t>(w == 320 ? 0 : 5);
        Pixels buffer(static_cast<std::size_t>(w * h));
        // The i / 3 term shifts the sequence after every third byte, which varies how zeros and
        // values fall together. The first four indices are 0, 5, 10 and 16 % 13 = 3, giving 0, 0,
        // 0x81 and 0x7F.
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = values[(i * 5 + i / 3) % std::size(values)];
        Pixels before = patterned();
        Pixels after = before;
        copyBufferToRectMasked(buffer.data(), x, 11, w, h, after.data());
        Corners c { x, 11, static_cast<int16_t>(x + w - 1), 13 };
        for (int py = 0; py < kSurfaceHeight; ++py)
            for (int px = 0; px < kSurfaceWidth; ++px) {
                uint8_t want = at(before, px, py);
                if (inside(c, px, py)) {
                    uint8_t b = buffer[static_cast<std::size_t>((py - 11) * w + (px - x))];
                    if (b != 0)
                        want = b;
                }
                ASSERT_EQ(at(after, px, py), want) << px << "," << py;
            }
    }
}

TEST(WholeSurface, ClearAndCopy)
{
    Pixels source = patterned();
    // Starts as zeros so the copy has to change it, and the copied pattern then gives clearSurface
    // something to remove.
    Pixels destination(kSurfaceBytes, 0);
    copySurface(destination.data(), source.data());
    EXPECT_EQ(destination, source);
    clearSurface(destination.data());
    EXPECT_EQ(destination, Pixels(kSurfaceBytes, 0));
}

TEST(Screen, IsTheMachinesScreenMemoryAndModesUseTheLowByte)
{
    platform::HeadlessMachine m;
    // Makes m the machine that screenSurface() and setVideoMode() act on, since neither is passed
    // one.
    platform::MachineScope scope(m);
    EXPECT_EQ(screenSurface(), m.screenMemory());
    // Fills the screen with a nonzero colour, so the 0 read after the mode change can only come
    // from clearing.
    fillRect(0, 0, 319, 199, 5, screenSurface());
    setVideoMode(0x0113);
    EXPECT_EQ(m.videoMode(), 0x13);
    EXPECT_EQ(m.pixel(100, 100), 0);  // setting the mode clears the screen
    setVideoMode(0xFF03);
    // The history holds just the two modes set here, in call order and cut to their low bytes.
    EXPECT_EQ(m.videoModeHistory(), (std::vector<uint8_t> { 0x13, 0x03 }));
}

}  // namespace
}  // namespace bp::gfx
