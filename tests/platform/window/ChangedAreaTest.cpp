// The rectangles a present shows again: where two screens differ, clipped
// and united.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/ChangedArea.h"

namespace bp::platform {
namespace {

using Rect = ChangedArea::Rect;

TEST(ChangedArea, BetweenTwoScreensIsTheBoundOfEveryDifferingByte)
{
    constexpr int kW = 320;
    constexpr int kH = 200;
    struct Case {
        // An empty list leaves both screens alike, and then the expected answer is the empty Rect
        // {}.
        std::vector<std::pair<int, int>> changed;  // (x, y)
        Rect expected;
    };
    // The last changed byte counts as inside: changes at x 3 to 40 give a width of 40 - 3 + 1 =
    // 38, and y 5 to 9 a height of 5.
    const Case cases[] = {
        { {}, Rect {} },
        { { { 0, 0 } }, Rect { 0, 0, 1, 1 } },
        { { { 319, 199 } }, Rect { 319, 199, 1, 1 } },
        { { { 10, 5 }, { 3, 9 }, { 40, 7 } }, Rect { 3, 5, 38, 5 } },
        // A later row further left and right than the first.
        { { { 100, 20 }, { 0, 150 }, { 319, 151 } }, Rect { 0, 20, 320, 132 } },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> a(kW * kH, 7);
        std::vector<uint8_t> b = a;
        for (auto [x, y] : c.changed)
            b[static_cast<std::size_t>(y * kW + x)] = 8;
        EXPECT_EQ(ChangedArea::between(a.data(), b.data(), kW, kH), c.expected) << c.changed.size() << " changed";
    }
}

TEST(ChangedArea, ClipUniteAndOverlap)
{
    // Cutting off the left and top shortens the size too: 11 wide from -5 ends at 6, 16 high from
    // -3 ends at 13.
    EXPECT_EQ(ChangedArea::clip(Rect { -5, -3, 11, 16 }, 320, 200), (Rect { 0, 0, 6, 13 }));
    EXPECT_EQ(ChangedArea::clip(Rect { 315, 190, 11, 16 }, 320, 200), (Rect { 315, 190, 5, 10 }));
    EXPECT_TRUE(ChangedArea::empty(ChangedArea::clip(Rect { 320, 0, 11, 16 }, 320, 200)));
    // An empty rectangle adds nothing. Taken as a point at 0,0 it would stretch the result to { 0,
    // 0, 4, 6 }.
    EXPECT_EQ(ChangedArea::unite(Rect {}, Rect { 1, 2, 3, 4 }), (Rect { 1, 2, 3, 4 }));
    EXPECT_EQ(ChangedArea::unite(Rect { 0, 0, 2, 2 }, Rect { 5, 6, 1, 1 }), (Rect { 0, 0, 6, 7 }));
    EXPECT_TRUE(ChangedArea::overlap(Rect { 0, 0, 2, 2 }, Rect { 1, 1, 5, 5 }));
    // Touching is not overlapping: the first covers columns 0 and 1, the second starts at 2.
    EXPECT_FALSE(ChangedArea::overlap(Rect { 0, 0, 2, 2 }, Rect { 2, 0, 5, 5 }));
    EXPECT_FALSE(ChangedArea::overlap(Rect {}, Rect { 0, 0, 5, 5 }));
}

}  // namespace
}  // namespace bp::platform
