#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "input/Keyboard.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

namespace key = input::key;

class MessageBoxTest : public UiTest {
protected:
    MessageBoxTest()
    {
        showPointer();
        before = copyScreen();
    }

    // Smallest rectangle holding every pixel that differs between two screens.
    static std::array<int, 4> changedArea(const Screen& a, const Screen& b)
    {
        std::array<int, 4> box { 320, 200, -1, -1 };
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (a[static_cast<std::size_t>(y * 320 + x)] != b[static_cast<std::size_t>(y * 320 + x)]) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
        return box;
    }

    Screen before {};
};

struct BoxCase {
    std::string name;
    int length;
    int16_t flags;
    std::array<int, 4> box;
    int16_t textX;
    std::vector<int> buttonX;  // left edges; each button is 58 pixels wide
};

const BoxCase kBoxCases[] {
    { "Fifteen", 15, 2, { 34, 82, 286, 118 }, 100, { 131 } },
    { "TwentyFourYesNo", 24, 5, { 34, 82, 286, 118 }, 64, { 68, 194 } },
    { "TenYesNoCancel", 10, 13, { 34, 82, 286, 118 }, 120, { 47, 131, 215 } },
    { "TwentyEight", 28, 2, { 28, 82, 292, 118 }, 48, { 131 } },
    { "TwentySixStillTheSmallest", 26, 2, { 34, 82, 286, 118 }, 56, { 131 } },
    { "TwentySevenGrows", 27, 2, { 32, 82, 288, 118 }, 52, { 131 } },
    { "ThirtyFourIsTheLongest", 34, 2, { 4, 82, 316, 118 }, 24, { 131 } },
    { "LongerMessagesAreCut", 60, 2, { 4, 82, 316, 118 }, 24, { 131 } },
};

class BoxGeometry : public MessageBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxGeometry, BoxMessageAndButtonsStandWhereTheTableSays)
{
    const BoxCase& c = GetParam();
    std::string text;
    for (int i = 0; i < c.length; ++i)
        text += static_cast<char>('A' + i % 26);
    recordScreens();
    machine.key(key::Esc);
    messageBox(text, c.flags, screen, &font, 4);
    ASSERT_EQ(screens.size(), 1U);
    const Screen& shown = screens[0];
    EXPECT_EQ(changedArea(before, shown), c.box);
    picture(shown, "ui_message_box_" + c.name);

    // The same dialog built by hand at the table's corners looks the same,
    // so message and buttons stand where the table says.
    Screen expected = before;
    auto shortText = text.substr(0, 34);
    Dialog reference(ui::Rect { static_cast<int16_t>(c.box[0]), static_cast<int16_t>(c.box[1]),
                                static_cast<int16_t>(c.box[2]), static_cast<int16_t>(c.box[3]) },
                     ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { expected.data(), &font },
                     ui::Caption { shortText, 4 }, c.flags, 3);
    const ui::Point caption = reference.captionPosition();
    EXPECT_EQ(caption.x, c.textX);
    EXPECT_EQ(caption.y, 87);
    ASSERT_EQ(static_cast<std::size_t>(reference.getButtonCount()), c.buttonX.size());
    for (int16_t i = 0; i < reference.getButtonCount(); ++i) {
        auto [x1, y1, x2, y2] = reference.getButton(i).getRect();
        EXPECT_EQ(x1, c.buttonX[static_cast<std::size_t>(i)]);
        EXPECT_EQ(x2, c.buttonX[static_cast<std::size_t>(i)] + 58);
        EXPECT_EQ(y1, 97);
        EXPECT_EQ(y2, 113);
    }
    reference.show();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(copyScreen(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxGeometry, ::testing::ValuesIn(kBoxCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

struct AnswerCase {
    std::string name;
    int16_t flags;
    std::vector<uint16_t> keys;
    int16_t result;
    std::size_t pollsUsed;
};

const AnswerCase kAnswerCases[] {
    { "OkByEnter", 2, { key::Enter }, 2, 1 },
    { "OkByEsc", 2, { key::Esc }, 2, 1 },
    { "OkByAltO", 2, { 0x1800 }, 2, 1 },
    { "OkIgnoresAltYAltNAltC", 2, { 0x1500, 0x3100, key::AltC, key::Enter }, 2, 4 },
    { "YesNoEscIsNo", 5, { key::Esc }, 4, 1 },
    { "YesNoEnterIsYes", 5, { key::Enter }, 1, 1 },
    { "YesNoCancelEscIsCancel", 13, { key::Esc }, 8, 1 },
    { "YesNoCancelAltN", 13, { key::AltF, 0x3100 }, 4, 2 },
};

class BoxAnswers : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BoxAnswers, KeysChooseTheButtons)
{
    const AnswerCase& c = GetParam();
    for (uint16_t k : c.keys)
        machine.key(k);
    machine.key(key::Esc);  // one more key that must be left over
    EXPECT_EQ(messageBox("Save File?", c.flags, screen, &font, 1), c.result);
    EXPECT_EQ(machine.stepsLeft(), 1U);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_TRUE(machine.pointerVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxAnswers, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(MessageBoxTest, ClickOnTheButtonsOfAQuestion)
{
    // Yes, No, Cancel: 47-105, 131-189, 215-273 on rows 97 to 113.
    machine.click(46, 105).click(274, 105).click(160, 96).click(160, 114);  // just outside: nothing
    machine.click(105, 113);
    EXPECT_EQ(messageBox("Overwrite?", 13, screen, &font, 1), button::Yes);
    machine.click(131, 97);
    EXPECT_EQ(messageBox("Overwrite?", 13, screen, &font, 1), button::No);
    machine.click(273, 97);
    EXPECT_EQ(messageBox("Overwrite?", 13, screen, &font, 1), button::Cancel);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_EQ(copyScreen(), before);
}

}  // namespace
}  // namespace bp::ui::test
