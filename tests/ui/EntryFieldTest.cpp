/*
 * Checks a single entry field: its place on the screen, how keys change its text and cursor, and
 * what it looks like after each change. The tests call the field directly, without a dialog or a
 * script of steps. Expected pictures are built in a separate buffer, either from drawing
 * primitives or from a second field, and compared with the whole screen, so stray pixels outside
 * the box are found too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "ui/EntryField.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

namespace key = platform::key;

using EntryFieldTest = UiTest;

TEST_F(EntryFieldTest, BoxLabelAndCursorStandWhereTheLayoutSays)
{
    showPointer();
    Screen before = copyScreen();
    EntryField field(ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Filename:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, 30);
    auto [x1, y1, x2, y2] = field.getRect();
    // The box follows from the text point (40, 60) and the length of 30: its left edge is 40 - 3 =
    // 37, its right edge 40 + 30 * 8 + 3 = 283.
    EXPECT_EQ(x1, 37);
    EXPECT_EQ(y1, 57);
    EXPECT_EQ(x2, 283);
    EXPECT_EQ(y2, 70);
    EXPECT_EQ(copyScreen(), before) << "construction draws nothing";

    field.setText("AB");
    field.show();
    field.focus();
    Screen expected = before;
    // The label is drawn 3 rows below the point it was given: 45 becomes 48.
    gfx::drawText(font, 35, 48, 1, "Filename:", expected.data());
    gfx::fillRect(37, 57, 283, 70, 7, expected.data());
    // One sunken ring: dark top and left, light right and bottom.
    gfx::drawHLine(37, 57, 283, 8, expected.data());
    // The order and the ends decide the corners: the top right pixel is dark because the right
    // line starts one row lower, and the bottom left is light because the left line stops at 69.
    gfx::drawVLine(37, 57, 69, 8, expected.data());
    gfx::drawVLine(283, 58, 70, 15, expected.data());
    gfx::drawHLine(37, 70, 283, 15, expected.data());
    gfx::drawText(font, 40, 60, 2, "AB", expected.data());
    // The cursor starts at 40 + 2 * 8 = 56 and is nine pixels wide, on the row just under the
    // 8-pixel characters.
    gfx::drawHLine(56, 68, 64, 2, expected.data());  // the cursor under index 2
    EXPECT_EQ(copyScreen(), expected);
    picture("ui_entry_field");

    // Unfocused: raised ring and no cursor.
    field.unfocus();
    EXPECT_EQ(at(37, 57), 15);
    EXPECT_EQ(at(283, 70), 8);
    for (int x = 56; x <= 64; ++x)
        EXPECT_EQ(at(x, 68), 7);

    // Hiding leaves the label and a box of the given colour.
    field.hideWith(9);
    // The ring's own corners have the new colour, so the border goes together with the inside.
    EXPECT_EQ(at(37, 57), 9);
    EXPECT_EQ(at(283, 70), 9);
    EXPECT_FALSE(field.isVisible());
}

// A field is given `initial`, then the keys in order; `text` and `cursor` are what must come out.
// `name` becomes the test's name, so it holds letters only.
struct EditCase {
    std::string name;
    int16_t maxLength;
    std::string initial;
    std::vector<uint16_t> keys;
    std::string text;
    int16_t cursor;
};

// The step through `unsigned char` keeps a character above 127 from being sign-extended into a
// different key code.
std::vector<uint16_t> typed(const std::string& s)
{
    std::vector<uint16_t> keys;
    for (char c : s)
        keys.push_back(static_cast<uint16_t>(static_cast<unsigned char>(c)));
    return keys;
}

// The cursor may stand after the text only while there is room; in a full field it rests on the
// last character. With a length of 2, "a" moves it to 1, "b" fills index 1 and leaves it there,
// and "c" replaces the "b", which gives "ac". `setText` puts the cursor at the end by the same
// rule, which is why many cases begin with Home.
const EditCase kEditCases[] {
    { "TypingPastTheEndReplacesTheLast", 2, "", typed("abc"), "ac", 1 },
    { "TypingOverwritesUnderTheCursor", 30, "hello", { key::Home, key::Right, 'X' }, "hXllo", 2 },
    { "TypingAtTheEndLengthens", 30, "ab", typed("cd"), "abcd", 4 },
    { "BackspaceAtTheStartChangesNothing", 30, "abcd", { key::Home, key::Backspace }, "abcd", 0 },
    { "BackspaceRemovesTheCharacterBefore", 30, "abcd", { key::Home, key::Right, key::Right, key::Right,
      key::Backspace }, "abd", 2 },
    { "BackspaceAtTheEnd", 30, "abc", { key::Backspace, key::Backspace }, "a", 1 },
    { "DeleteAfterTheLastChangesNothing", 30, "abc", { key::Delete }, "abc", 3 },
    { "DeleteOnTheLastMovesOntoTheNewLast", 30, "abc", { key::Left, key::Delete }, "ab", 1 },
    { "DeleteInTheMiddle", 30, "abcd", { key::Home, key::Right, key::Delete }, "acd", 1 },
    { "DeleteTheOnlyCharacter", 30, "a", { key::Home, key::Delete }, "", 0 },
    { "EndOnAFullTextStaysOnTheLast", 4, "abcd", { key::Home, key::End }, "abcd", 3 },
    { "RightAtTheEndDoesNotMove", 30, "abc", { key::Right, key::Right }, "abc", 3 },
    { "LeftAtTheStartDoesNotMove", 30, "abc", { key::Home, key::Left }, "abc", 0 },
    { "HomeAndEnd", 30, "abc", { key::Home, key::End, key::Left }, "abc", 2 },
    { "KeysWithoutMeaningChangeNothing", 30, "abc", { key::F1, key::CtrlR, key::Insert, key::Up }, "abc", 3 },
    { "SetTextOnAFullFieldPutsTheCursorOnTheLast", 2, "ab", {}, "ab", 1 },
    { "SetTextKeepsAtMostMaxLength", 3, "abcdef", {}, "abc", 2 },
    { "TwoCharacterFieldTypedFull", 2, "", typed("12"), "12", 1 },
};

class Editing : public EntryFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Editing, KeysGiveTheTextCursorAndPicture)
{
    const EditCase& c = GetParam();
    showPointer();
    Screen before = copyScreen();
    EntryField field(ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Name:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, c.maxLength);
    field.setText(c.initial);
    field.show();
    field.focus();
    for (uint16_t k : c.keys)
        field.handleKey(k);
    EXPECT_EQ(std::string(field.getText()), c.text);
    EXPECT_EQ(field.getCursor(), c.cursor);

    // What is on the screen is a clean field with the text and the cursor:
    // every changed character was wiped before the text was drawn again.
    Screen expected = before;
    // This second field draws into `expected` and not onto the screen. It is only sunk, not
    // focused, so the cursor is drawn by hand below.
    EntryField reference(ui::Colours { 7, 15, 8 }, ui::DrawContext { expected.data(), &font }, ui::Caption { "Name:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, c.maxLength);
    reference.setText(c.text);
    reference.show();
    reference.sink();
    auto x = static_cast<int16_t>(40 + c.cursor * 8);
    gfx::drawHLine(x, 68, static_cast<int16_t>(x + 8), 2, expected.data());
    EXPECT_EQ(copyScreen(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Editing, ::testing::ValuesIn(kEditCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(EntryFieldTest, SetTextOnAVisibleFieldRedrawsItUnfocused)
{
    showPointer();
    EntryField field(ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Name:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, 10);
    field.setText("longer text");
    EXPECT_EQ(std::string(field.getText()), "longer tex");
    field.show();
    field.focus();
    field.setText("ab");
    EXPECT_TRUE(field.isVisible());
    EXPECT_EQ(field.getCursor(), 2);
    EXPECT_EQ(at(37, 57), 15);  // raised
    // The expected picture is the present screen with the text area, ten characters of 8 pixels,
    // wiped and drawn afresh. If the field had cleaned up properly, that changes nothing.
    Screen expected = copyScreen();
    gfx::fillRect(40, 60, 40 + 80, 60 + 8, 7, expected.data());
    gfx::drawText(font, 40, 60, 2, "ab", expected.data());
    EXPECT_EQ(copyScreen(), expected) << "old characters left behind";
}

TEST_F(EntryFieldTest, TextSurvivesHidingAndShowing)
{
    showPointer();
    EntryField field(ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Name:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, 10);
    field.show();
    field.focus();
    for (uint16_t k : typed("abc"))
        field.handleKey(k);
    field.hideWith(7);
    field.show();
    EXPECT_STREQ(field.getText(), "abc");
    // The cursor keeps its place after the third character as well, but the focus does not come
    // back with `show`.
    EXPECT_EQ(field.getCursor(), 3);
    EXPECT_EQ(at(37, 57), 15);  // shown again raised
}

}  // namespace
}  // namespace bp::ui::test
