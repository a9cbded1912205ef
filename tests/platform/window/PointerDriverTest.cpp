#include <gtest/gtest.h>

#include "platform/window/PointerDriver.h"

namespace bp::platform {
namespace {

TEST(PointerDriver, ShowAndHideCountLikeTheDriver)
{
    struct Step {
        char op;  // 'r' reset, 's' show, 'h' hide
        int counter;
        bool visible;
    };
    const Step steps[] = {
        { 'r', -1, false }, { 's', 0, true },  { 's', 0, true },   // a show beyond visible does nothing
        { 'h', -1, false }, { 'h', -2, false }, { 's', -1, false }, // hides nest
        { 's', 0, true },   { 'h', -1, false }, { 's', 0, true },   { 'r', -1, false },
    };
    PointerDriver d;
    d.show();  // before a reset there is no driver to count
    EXPECT_FALSE(d.visible());
    for (const Step& s : steps) {
        if (s.op == 'r')
            d.reset();
        else if (s.op == 's')
            d.show();
        else
            d.hide();
        EXPECT_EQ(d.counter(), s.counter) << s.op;
        EXPECT_EQ(d.visible(), s.visible) << s.op;
    }
}

TEST(PointerDriver, PositionsAreInThe640ColumnSpaceAndClamped)
{
    struct Case {
        int x, y;
        uint16_t driverX, driverY;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 },        { 319, 199, 638, 199 }, { 160, 100, 320, 100 },
        { -5, -7, 0, 0 },      { 400, 300, 638, 199 }, { 1, 2, 2, 2 },
    };
    PointerDriver d;
    d.reset();
    for (const Case& c : cases) {
        d.moveToScreenPixel(c.x, c.y);
        EXPECT_EQ(d.x(), c.driverX) << c.x;
        EXPECT_EQ(d.y(), c.driverY) << c.y;
        EXPECT_EQ(d.screenX(), c.driverX / 2);
    }
}

TEST(PointerDriver, MotionAccumulatesUntilRead)
{
    PointerDriver d;
    d.reset();
    d.moveToScreenPixel(100, 100);
    int16_t dx = 0;
    int16_t dy = 0;
    d.takeMotion(dx, dy);
    d.moveToScreenPixel(110, 95);
    d.moveToScreenPixel(105, 97);
    d.takeMotion(dx, dy);
    EXPECT_EQ(dx, 10);  // five pixels right, counted in driver units
    EXPECT_EQ(dy, -3);
    d.takeMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // A reset clears the counters.
    d.moveToScreenPixel(0, 0);
    d.reset();
    d.takeMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(PointerDriver, ButtonsAreBitsOfTheirOwn)
{
    PointerDriver d;
    d.reset();
    d.press(1);
    d.press(2);
    EXPECT_EQ(d.readButtons(), 3);
    d.pressesSeen();
    d.release(1);
    EXPECT_EQ(d.buttons(), 2);
    d.release(2);
    EXPECT_EQ(d.buttons(), 0);
}

TEST(PointerDriver, AClickBetweenTwoPollsIsSeenByTheNextPoll)
{
    PointerDriver d;
    d.reset();
    d.press(1);
    d.release(1);  // both before the program looked
    EXPECT_EQ(d.readButtons(), 1);
    EXPECT_EQ(d.buttonsHeld(), 0);
    d.pressesSeen();  // the next poll
    EXPECT_EQ(d.buttons(), 0);
    // A press still held stays down after it was seen.
    d.press(2);
    EXPECT_EQ(d.readButtons(), 2);
    d.pressesSeen();
    EXPECT_EQ(d.buttons(), 2);
}

TEST(PointerDriver, AClickNotYetReadOutlastsTheStartOfAPoll)
{
    PointerDriver d;
    d.reset();
    // Made during a wait: the poll after it begins before the program reads.
    d.press(1);
    d.release(1);
    d.pressesSeen();
    EXPECT_EQ(d.readButtons(), 1);
    d.pressesSeen();
    EXPECT_EQ(d.buttons(), 0);
    // A second click of a button whose first click was read is news again.
    d.press(1);
    d.release(1);
    EXPECT_EQ(d.readButtons(), 1);
    d.press(1);
    d.release(1);
    d.pressesSeen();
    EXPECT_EQ(d.readButtons(), 1);
    d.pressesSeen();
    EXPECT_EQ(d.buttons(), 0);
}

}  // namespace
}  // namespace bp::platform
