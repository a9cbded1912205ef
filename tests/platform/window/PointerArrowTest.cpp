/*
 * Draws the pointer arrow into small one-colour pictures and inspects the pixels that changed. The
 * helper fills a picture, has the arrow drawn with its tip at a given place and hands back the
 * pixels, stored row by row. One test checks shape and colours in open space and saves the picture
 * as a PNG; the other checks clipping at a corner and the doubled width.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "platform/window/PointerArrow.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

// Has to differ from both arrow colours, since the tests tell drawn pixels from untouched ones by
// this value.
constexpr uint32_t kBackground = 0xFF204080;

std::vector<uint32_t> pictureWithArrowAt(int width, int height, int x, int y, int xScale = 1)
{
    std::vector<uint32_t> argb(static_cast<std::size_t>(width * height), kBackground);
    PointerArrow::draw(argb.data(), width, height, x, y, xScale);
    return argb;
}

void savePng(const std::vector<uint32_t>& argb, int width, int height, const std::string& name)
{
    // Three bytes per pixel in the order red, green, blue; the top byte of each ARGB value is
    // dropped.
    std::vector<uint8_t> rgb;
    for (uint32_t p : argb) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    writeRgbPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", rgb.data(), width, height);
}

TEST(PointerArrow, WhiteArrowWithBlackOutlineTipAtTheHotSpot)
{
    auto argb = pictureWithArrowAt(40, 30, 10, 5);
    savePng(argb, 40, 30, "sdl_pointer_arrow");
    auto at = [&](int x, int y) { return argb[static_cast<std::size_t>(y * 40 + x)]; };
    EXPECT_EQ(at(10, 5), PointerArrow::kOutline);   // the tip
    EXPECT_EQ(at(9, 5), kBackground);
    EXPECT_EQ(at(11, 5), kBackground);
    EXPECT_EQ(at(11, 8), PointerArrow::kFill);
    int outline = 0;
    int fill = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint32_t p = at(x, y);
            // The comparison adds 0 or 1, so both sums count pixels.
            outline += p == PointerArrow::kOutline;
            fill += p == PointerArrow::kFill;
            bool inside = x >= 10 && x < 10 + PointerArrow::kWidth && y >= 5 && y < 5 + PointerArrow::kHeight;
            if (!inside) {
                EXPECT_EQ(p, kBackground) << x << "," << y;
            }
        }
    }
    // Lower bounds only: they catch an arrow that is mostly missing without fixing its exact
    // shape.
    EXPECT_GT(outline, 20);
    EXPECT_GT(fill, 30);
    // Every fill pixel is enclosed: its four neighbours are fill or outline.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (at(x, y) != PointerArrow::kFill)
                continue;
            // at() does not check its range, so the arrow must lie at least one pixel inside the
            // 40x30 picture for these neighbours to exist.
            for (auto [nx, ny] : { std::pair { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } })
                EXPECT_NE(at(nx, ny), kBackground) << x << "," << y;
        }
    }
}

TEST(PointerArrow, ClippedAtThePictureEdgesAndWidenedForTheTextScreen)
{
    // At the bottom right corner only the tip's corner is drawn, nothing wraps.
    auto argb = pictureWithArrowAt(20, 20, 18, 18);
    int drawn = 0;
    for (std::size_t i = 0; i < argb.size(); ++i) {
        if (argb[i] != kBackground) {
            ++drawn;
            EXPECT_GE(static_cast<int>(i % 20), 18);
            EXPECT_GE(static_cast<int>(i / 20), 18);
        }
    }
    EXPECT_EQ(drawn, 3);  // rows 0 and 1 of the arrow: one and two pixels
    // Doubled width: each arrow pixel covers two columns.
    auto wide = pictureWithArrowAt(40, 20, 0, 0, 2);
    EXPECT_EQ(wide[0], PointerArrow::kOutline);
    EXPECT_EQ(wide[1], PointerArrow::kOutline);
    EXPECT_EQ(wide[2], kBackground);
    // Index 40 starts row 1. Its second arrow pixel, column 1, covers columns 2 and 3 when
    // doubled.
    EXPECT_EQ(wide[40 + 2], PointerArrow::kOutline);
    EXPECT_EQ(wide[40 + 3], PointerArrow::kOutline);
}

}  // namespace
}  // namespace bp::platform
