/*
 * Checks how a screen of one-byte colour numbers becomes 32-bit ARGB pixels, with and without a
 * pointer drawn over it. The fixture sets a few colours, lays them along the screen in turn and
 * keeps guard entries behind the frame. The colour a pixel must have therefore follows from its
 * position alone. The tests convert into that frame and compare pixels, and several then look at
 * the guard for writes past the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "platform/window/FrameConverter.h"
#include "platform/window/PointerArrow.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

constexpr std::size_t kPixels = FrameConverter::kPixels;
constexpr int kWidth = FrameConverter::kWidth;
// Entries past the frame that must stay as they are.
constexpr std::size_t kGuard = 64;
// Its top byte is 0x12 while a converted colour has 0xFF there, so a colour that strays into the
// guard can't pass for this value.
constexpr uint32_t kUntouched = 0x12345678;

// A colour as it is set and the pixel it must give. Rounding matters: 62 is 62 * 255 / 63 =
// 250.95, so 0xFB, where cutting off would give 0xFA.
struct Entry {
    int index;
    uint8_t red, green, blue;  // six-bit
    uint32_t argb;
};

// Six bits to eight, rounded to nearest: 0 -> 0, 32 -> 130, 63 -> 255.
const Entry kEntries[] = {
    { 0, 0, 0, 0, 0xFF000000 },      { 1, 63, 32, 0, 0xFFFF8200 },  { 2, 0, 63, 32, 0xFF00FF82 },
    { 3, 32, 0, 63, 0xFF8200FF },    { 4, 1, 62, 31, 0xFF04FB7D },  { 200, 63, 63, 63, 0xFFFFFFFF },
    { 255, 32, 32, 32, 0xFF828282 },
};

class FrameConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const Entry& e : kEntries)
            colours.set(e.index, e.red, e.green, e.blue);
        // Every entry in turn along the screen, so each lands at many places.
        for (std::size_t i = 0; i < kPixels; ++i)
            screen[i] = kEntries[i % std::size(kEntries)].index;
    }

    uint32_t at(int x, int y) const { return frame[static_cast<std::size_t>(y * kWidth + x)]; }
    uint32_t expectedAt(int x, int y) const
    {
        // The same formula as the fill in SetUp; change one and the other must follow.
        return kEntries[static_cast<std::size_t>(y * kWidth + x) % std::size(kEntries)].argb;
    }

    void expectGuardUntouched() const
    {
        // ASSERT_EQ leaves only this helper, so the calling test goes on after a failure here.
        for (std::size_t i = kPixels; i < frame.size(); ++i)
            ASSERT_EQ(frame[i], kUntouched) << "written past the frame at " << i;
    }

    void savePng(const std::string& name) const
    {
        std::vector<uint8_t> rgb;
        // Alpha is dropped and the casts keep the low eight bits: 0xFFFF8200 is written as FF, 82,
        // 00.
        for (std::size_t i = 0; i < kPixels; ++i) {
            rgb.push_back(static_cast<uint8_t>(frame[i] >> 16));
            rgb.push_back(static_cast<uint8_t>(frame[i] >> 8));
            rgb.push_back(static_cast<uint8_t>(frame[i]));
        }
        writeRgbPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", rgb.data(), kWidth,
                    FrameConverter::kHeight);
    }

    ColourTable colours {};
    std::vector<uint8_t> screen = std::vector<uint8_t>(kPixels, 0);
    std::vector<uint32_t> frame = std::vector<uint32_t>(kPixels + kGuard, kUntouched);
};

TEST_F(FrameConverterTest, EachEntryGivesItsOpaqueScaledColour)
{
    auto lut = FrameConverter::lookup(colours);
    for (const Entry& e : kEntries)
        EXPECT_EQ(lut[static_cast<std::size_t>(e.index)], e.argb) << "entry " << e.index;
    EXPECT_EQ(lut[100], 0xFF000000U) << "an entry never set is black";
}

TEST_F(FrameConverterTest, EveryScreenByteBecomesItsColour)
{
    FrameConverter::convert(screen.data(), colours, frame.data());
    for (std::size_t i = 0; i < kPixels; ++i)
        ASSERT_EQ(frame[i], kEntries[i % std::size(kEntries)].argb) << "pixel " << i;
    expectGuardUntouched();
}

TEST_F(FrameConverterTest, ColourChangesShowWithoutTheScreenChanging)
{
    FrameConverter::convert(screen.data(), colours, frame.data());
    // Pixel (1, 0) holds entry 1 and pixel (0, 0) entry 0, so only the first may change. A lookup
    // kept from the first call would still show the old colour.
    colours.set(1, 0, 0, 63);
    FrameConverter::convert(screen.data(), colours, frame.data());
    EXPECT_EQ(at(1, 0), 0xFF0000FFU);
    EXPECT_EQ(at(0, 0), 0xFF000000U);
}

TEST_F(FrameConverterTest, PointerDrawnOverThePictureOnly)
{
    const int px = 100;
    const int py = 50;
    FrameConverter::convert(screen.data(), colours, frame.data(), px, py);
    savePng("sdl_frame_converter_pointer");
    for (int y = 0; y < FrameConverter::kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            char cell = ' ';
            // The bounds come first, so row() is asked only for cells inside the arrow. A blank
            // cell there must show the picture, just as the area around it does.
            if (x >= px && x < px + PointerArrow::kWidth && y >= py && y < py + PointerArrow::kHeight)
                cell = PointerArrow::row(y - py)[x - px];
            uint32_t want = cell == 'X' ? PointerArrow::kOutline : cell == '.' ? PointerArrow::kFill : expectedAt(x, y);
            ASSERT_EQ(at(x, y), want) << "at " << x << "," << y;
        }
    expectGuardUntouched();
}

TEST_F(FrameConverterTest, PointerAtTheLastPixelIsClippedInsideTheFrame)
{
    // Only the arrow's top left cell fits. Without clipping, the rest of its first row would run
    // straight on into the guard.
    FrameConverter::convert(screen.data(), colours, frame.data(), kWidth - 1, FrameConverter::kHeight - 1);
    EXPECT_EQ(at(kWidth - 1, FrameConverter::kHeight - 1), PointerArrow::kOutline);
    EXPECT_EQ(at(kWidth - 2, FrameConverter::kHeight - 1), expectedAt(kWidth - 2, FrameConverter::kHeight - 1));
    expectGuardUntouched();
}

}  // namespace
}  // namespace bp::platform
