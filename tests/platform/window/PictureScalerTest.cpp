// Scaling parts of the picture into the window: every part lands exactly
// where the whole picture puts it, and nothing outside its rectangle moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/PictureLayout.h"
#include "platform/window/PictureScaler.h"

namespace bp::platform {
namespace {

using Rect = PictureScaler::Rect;
// Its top byte is 0x12 while the source pixels have 0xFF there, so a written pixel can't be
// mistaken for an untouched one.
constexpr uint32_t kUntouched = 0x12345678;

struct Output {
    int width;
    int height;
};

TEST(PictureScaler, PartsTogetherGiveTheWholePicture)
{
    constexpr int kSw = 320;
    constexpr int kSh = 200;
    std::vector<uint32_t> source(kSw * kSh);
    // The index makes each of the 64,000 pixels unique, so a pixel taken from the wrong place
    // shows up.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = 0xFF000000U | static_cast<uint32_t>(i);
    // These five cover the source once, without overlap. The single row and the 7 columns put
    // seams where source edges fall between output pixels.
    const Rect parts[] = { { 0, 0, 160, 100 }, { 160, 0, 160, 100 }, { 0, 100, 320, 1 }, { 0, 101, 7, 99 },
                           { 7, 101, 313, 99 } };
    for (Output o : { Output { 960, 720 }, Output { 1000, 700 }, Output { 333, 250 }, Output { 320, 240 },
                      Output { 641, 1001 } }) {
        PictureScaler scaler;
        const Rect target = PictureLayout::fit(o.width, o.height);
        scaler.setLayout(kSw, kSh, target);
        std::vector<uint32_t> whole(static_cast<std::size_t>(o.width * o.height), kUntouched);
        EXPECT_EQ(scaler.scale(source.data(), Rect { 0, 0, kSw, kSh }, whole.data(), o.width), target);
        std::vector<uint32_t> pieces(whole.size(), kUntouched);
        for (const Rect& p : parts)
            scaler.scale(source.data(), p, pieces.data(), o.width);
        // A gap or a differently rounded seam between parts would show here. ASSERT ends the test
        // at the first mismatch; otherwise one error could be reported for each of 691,200 pixels.
        ASSERT_EQ(pieces, whole) << o.width << "x" << o.height;
        // Each output pixel shows the source pixel under its centre.
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                uint32_t v = whole[static_cast<std::size_t>(y * o.width + x)];
                bool inside = x >= target.x && x < target.x + target.width && y >= target.y && y < target.y + target.height;
                if (!inside) {
                    ASSERT_EQ(v, kUntouched) << x << "," << y;
                    continue;
                }
                int sx = 0;
                int sy = 0;
                // The same mapping turns pointer positions into pixels, so this also ties what is
                // seen to what is pointed at. At 960x720 a source row is 3.6 high: output row 3
                // has its centre at 3.5 and shows row 0, row 4 at 4.5 shows row 1.
                PictureLayout::pixelAt(target, x + 0.5, y + 0.5, kSw, kSh, sx, sy);
                ASSERT_EQ(v, source[static_cast<std::size_t>(sy * kSw + sx)]) << x << "," << y;
            }
    }
}

TEST(PictureScaler, APartWritesOnlyItsOwnRectangle)
{
    std::vector<uint32_t> source(320 * 200, 0xFF00FF00U);
    PictureScaler scaler;
    scaler.setLayout(320, 200, PictureLayout::fit(960, 720));
    std::vector<uint32_t> output(960 * 720, kUntouched);
    const Rect out = scaler.scale(source.data(), Rect { 100, 50, 11, 16 }, output.data(), 960);
    // Columns are exact: 100 * 3 and 11 * 3. Rows run from 50 * 3.6 = 180 to 66 * 3.6 = 237.6; the
    // centre of row 237 lies before that end, so the part has 238 - 180 = 58 rows.
    EXPECT_EQ(out, (Rect { 300, 180, 33, 58 }));
    EXPECT_EQ(out, scaler.outputOf(Rect { 100, 50, 11, 16 }));
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 960; ++x) {
            bool inside = x >= out.x && x < out.x + out.width && y >= out.y && y < out.y + out.height;
            ASSERT_EQ(output[static_cast<std::size_t>(y * 960 + x)], inside ? 0xFF00FF00U : kUntouched) << x << "," << y;
        }
    // An empty part is a valid request and reports an empty rectangle.
    EXPECT_EQ(scaler.scale(source.data(), Rect {}, output.data(), 960), Rect {});
}

}  // namespace
}  // namespace bp::platform
