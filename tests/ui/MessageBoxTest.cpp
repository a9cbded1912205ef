/*
 * Checks the modal message box: its size and place for different message lengths, the answer each
 * key or click gives, and the screen being restored afterwards. Because messageBox() returns only
 * after an answer, each test queues its keys or clicks first, and a copy of the screen taken
 * before the poll shows the box while it is up. The steps left in the script then tell how much
 * input the box consumed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

namespace key = platform::key;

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
        // The start values lie outside the screen, so the first differing pixel replaces all four;
        // two equal screens give back 320, 200, -1, -1. Both corners are inclusive. The background
        // uses only values from 32 to 231, so a box edge in colour 15 or 8 differs from it
        // everywhere.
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

// One message length with the inclusive corners, text position and buttons it must lead to.
struct BoxCase {
    std::string name;
    int length;
    Buttons buttons;
    std::array<int, 4> box;
    int16_t textX;
    std::vector<int> buttonX;  // left edges; each button is 58 pixels wide
};

// The text is centred on x = 160 at 8 pixels a character, so 27 characters start at 160 - 108 =
// 52. The box reaches 20 pixels further on both sides, 32 to 288, but is never narrower than 34 to
// 286, which is why 26 characters still give the smallest one. Each button is centred in an equal
// share of the width: with three, a share is 252 / 3 = 84, and the first button starts at 34 + (84
// - 58) / 2 = 47.
const BoxCase kBoxCases[] {
    { "Fifteen", 15, kOk, { 34, 82, 286, 118 }, 100, { 131 } },
    { "TwentyFourYesNo", 24, kYesNo, { 34, 82, 286, 118 }, 64, { 68, 194 } },
    { "TenYesNoCancel", 10, kYesNoCancel, { 34, 82, 286, 118 }, 120, { 47, 131, 215 } },
    { "TwentyEight", 28, kOk, { 28, 82, 292, 118 }, 48, { 131 } },
    { "TwentySixStillTheSmallest", 26, kOk, { 34, 82, 286, 118 }, 56, { 131 } },
    { "TwentySevenGrows", 27, kOk, { 32, 82, 288, 118 }, 52, { 131 } },
    { "ThirtyFourIsTheLongest", 34, kOk, { 4, 82, 316, 118 }, 24, { 131 } },
    { "LongerMessagesAreCut", 60, kOk, { 4, 82, 316, 118 }, 24, { 131 } },
};

class BoxGeometry : public MessageBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxGeometry, BoxMessageAndButtonsStandWhereTheTableSays)
{
    const BoxCase& c = GetParam();
    std::string text;
    // Running through the alphabet makes a shifted or wrongly cut message visible in the pixels.
    for (int i = 0; i < c.length; ++i)
        text += static_cast<char>('A' + i % 26);
    // Recording must be switched on before the call, since the box is gone when messageBox()
    // returns.
    recordScreens();
    machine.key(key::Esc);
    (void)messageBox(text, c.buttons, screen, &font, 4);
    // One key means one poll, so the single copy shows the box before any input reached it.
    ASSERT_EQ(screens.size(), 1U);
    const Screen& shown = screens[0];
    EXPECT_EQ(changedArea(before, shown), c.box);
    picture(shown, "ui_message_box_" + c.name);

    // The same dialog built by hand at the table's corners looks the same,
    // so message and buttons stand where the table says.
    Screen expected = before;
    // The box shows at most 34 characters, so the hand-built dialog gets the same cut; shorter
    // messages pass whole.
    auto shortText = text.substr(0, 34);
    // This dialog draws into the expected buffer and not the screen, so the check of the real
    // screen at the end still tells whether messageBox() cleaned up.
    Dialog reference(ui::Rect { static_cast<int16_t>(c.box[0]), static_cast<int16_t>(c.box[1]),
                                static_cast<int16_t>(c.box[2]), static_cast<int16_t>(c.box[3]) },
                     ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { expected.data(), &font },
                     ui::Caption { shortText, 4 }, c.buttons, 3);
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

// A row of keys for one set of buttons and the answer they must give; keys before the last one
// must be ignored.
struct AnswerCase {
    std::string name;
    Buttons buttons;
    std::vector<uint16_t> keys;
    DialogResult result;
    std::size_t pollsUsed;
};

const AnswerCase kAnswerCases[] {
    { "OkByEnter", kOk, { key::Enter }, DialogResult::OK, 1 },
    { "OkByEsc", kOk, { key::Esc }, DialogResult::OK, 1 },
    { "OkByAltO", kOk, { key::AltO }, DialogResult::OK, 1 },
    { "OkIgnoresAltYAltNAltC", kOk, { key::AltY, key::AltN, key::AltC, key::Enter }, DialogResult::OK, 4 },
    { "YesNoEscIsNo", kYesNo, { key::Esc }, DialogResult::No, 1 },
    { "YesNoEnterIsYes", kYesNo, { key::Enter }, DialogResult::Yes, 1 },
    { "YesNoCancelEscIsCancel", kYesNoCancel, { key::Esc }, DialogResult::Cancel, 1 },
    { "YesNoCancelAltN", kYesNoCancel, { key::AltF, key::AltN }, DialogResult::No, 2 },
};

class BoxAnswers : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BoxAnswers, KeysChooseTheButtons)
{
    const AnswerCase& c = GetParam();
    for (uint16_t k : c.keys)
        machine.key(k);
    // If the box ignored the key meant to answer it, this Esc would be used up instead and the
    // count below would be 0.
    machine.key(key::Esc);  // one more key that must be left over
    EXPECT_EQ(messageBox("Save File?", c.buttons, screen, &font, 1), c.result);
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
    // The three answering clicks hit corner pixels, here the bottom right of Yes, to show that the
    // edges belong to the buttons.
    machine.click(105, 113);
    EXPECT_EQ(messageBox("Overwrite?", kYesNoCancel, screen, &font, 1), DialogResult::Yes);
    machine.click(131, 97);
    EXPECT_EQ(messageBox("Overwrite?", kYesNoCancel, screen, &font, 1), DialogResult::No);
    machine.click(273, 97);
    EXPECT_EQ(messageBox("Overwrite?", kYesNoCancel, screen, &font, 1), DialogResult::Cancel);
    // Every click was used up by its own question, so none could carry over into the next box.
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_EQ(copyScreen(), before);
}

}  // namespace
}  // namespace bp::ui::test
