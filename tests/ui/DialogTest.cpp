/*
 * Plays scripted mouse and keyboard steps into dialogs and forms and checks the result, the focus,
 * the texts and the pixels. A test queues its steps on `machine` first; run() then works through
 * them until one ends the dialog. Recorded screens hold one picture per step, taken before that
 * step is handled, so screens[n] shows the effect of the first n steps and the last step's effect
 * is not among them. A copy taken before a dialog is shown is compared with the screen afterwards,
 * to see that the dialog put back what it covered.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "support/CaseNames.h"
#include "ui/Dialog.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

namespace key = platform::key;

// A row is 320 bytes, one byte a pixel: (63, 139) is at 139 * 320 + 63 = 44543. The range is not
// checked, and an x past 319 reads from the next row.
uint8_t pixelOf(const Screen& s, int x, int y) { return s[static_cast<std::size_t>(y * 320 + x)]; }

class DialogTest : public UiTest {
protected:
    // Runs before a test's body and before FormTest's own constructor, so the screen copies that
    // are compared are taken after the pointer was shown.
    DialogTest() { showPointer(); }

    // Top-left corner of button i's border: 15 raised, 8 sunken.
    static uint8_t buttonCorner(const Dialog& d, const Screen& s, int16_t i)
    {
        // The rectangle still holds after run() has hidden the dialog, which lets tests probe
        // recorded pictures once the run is over.
        auto [x1, y1, x2, y2] = d.getButton(i).getRect();
        return pixelOf(s, x1, y1);
    }
};

TEST_F(DialogTest, FormButtonsAndCaptionStandWhereTheLayoutSays)
{
    // The form is 270 wide, and the two buttons are centred a quarter and three quarters of the
    // way across: OK spans 63 to 121 around 92, Cancel 198 to 256 around 227. Their top is 160 - 9
    // - 4 - 8 = 139.
    Dialog form(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save As", 1 }, kOkCancel, 3);
    ASSERT_EQ(form.getButtonCount(), 2);
    auto [x1, y1, x2, y2] = form.getButton(0).getRect();
    EXPECT_EQ((std::array<int16_t, 4> { x1, y1, x2, y2 }), (std::array<int16_t, 4> { 63, 139, 121, 155 }));
    EXPECT_EQ(form.getButton(0).getCaption(), "  OK  ");
    EXPECT_EQ(form.getButton(1).getRect(), (ui::Rect { 198, 139, 256, 155 }));
    EXPECT_EQ(form.getButton(1).getCaption(), "Cancel");
    const ui::Point caption = form.captionPosition();
    // The caption is centred on the form: the middle is (25 + 295) / 2 = 160, and seven characters
    // of 8 pixels are 56 wide, of which half is 28.
    EXPECT_EQ(caption.x, 160 - 28);
    EXPECT_EQ(caption.y, 30);
    EXPECT_EQ(form.getButtonValue(0), Button::OK);
    EXPECT_EQ(form.getButtonValue(1), Button::Cancel);
}

TEST_F(DialogTest, ButtonsRunYesNoOkCancelFromLeftToRight)
{
    Dialog all(ui::Rect { 10, 10, 310, 100 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "All", 1 }, kEveryButton, 3);
    const char* labels[] { " Yes  ", "  No  ", "  OK  ", "Cancel" };
    const Button values[] { Button::Yes, Button::No, Button::OK, Button::Cancel };
    ASSERT_EQ(all.getButtonCount(), 4);
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all.getButton(i).getCaption(), labels[i]);
        EXPECT_EQ(all.getButtonValue(i), values[i]);
    }
    // With OK left out the others close up: Cancel has index 2 here and 3 above, so an index means
    // a button only together with its set.
    Dialog three(ui::Rect { 10, 10, 310, 100 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Three", 1 }, kYesNoCancel, 3);
    ASSERT_EQ(three.getButtonCount(), 3);
    EXPECT_EQ(three.getButtonValue(0), Button::Yes);
    EXPECT_EQ(three.getButtonValue(1), Button::No);
    EXPECT_EQ(three.getButtonValue(2), Button::Cancel);
    // No buttons at all: a single OK, so the dialog can always be left.
    Dialog none(ui::Rect { 10, 10, 310, 100 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "None", 1 }, Buttons {}, 3);
    ASSERT_EQ(none.getButtonCount(), 1);
    EXPECT_EQ(none.getButtonValue(0), Button::OK);
}

// A button set, a key pressed on it and the button that key should choose; nullopt means that the
// dialog ignores the key and stays open.
struct KeyCase {
    Buttons buttons;
    uint16_t key;
    std::optional<Button> result;
};

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, KeyGivesTheFlag)
{
    const KeyCase& c = GetParam();
    Dialog d(ui::Rect { 34, 82, 286, 118 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Question", 1 }, c.buttons, 3);
    d.show();
    // The event goes straight to the dialog instead of through run(), so a key that chooses
    // nothing can be checked without a further key to end a run.
    const EventResult result = d.handleEvent(input::Event::key(c.key));
    EXPECT_EQ(result.button(), c.result);
    EXPECT_EQ(result.ends(), c.result.has_value());
}

// Enter takes the first button and Esc the last, so with OK alone both give OK. An Alt letter
// works only if its button is in the set: Alt+C gives Cancel under kYesNoCancel and nothing under
// kYesNo. Space and Tab choose nothing in a dialog without fields.
INSTANTIATE_TEST_SUITE_P(Cases, DialogKeys,
                         ::testing::Values(KeyCase { kYesNoCancel, key::Enter, Button::Yes }, KeyCase { kYesNoCancel, key::Esc, Button::Cancel },
                                           KeyCase { kYesNoCancel, key::AltO, std::nullopt }, KeyCase { kYesNoCancel, key::AltY, Button::Yes },
                                           KeyCase { kYesNoCancel, key::AltN, Button::No }, KeyCase { kYesNoCancel, key::AltC, Button::Cancel },
                                           KeyCase { kYesNo, key::Enter, Button::Yes }, KeyCase { kYesNo, key::Esc, Button::No },
                                           KeyCase { kYesNo, key::AltC, std::nullopt }, KeyCase { kOk, key::Enter, Button::OK },
                                           KeyCase { kOk, key::Esc, Button::OK }, KeyCase { kOk, key::AltO, Button::OK },
                                           KeyCase { kOk, key::AltY, std::nullopt }, KeyCase { kOk, key::AltN, std::nullopt },
                                           KeyCase { kOk, key::AltC, std::nullopt }, KeyCase { kOkCancel, key::Enter, Button::OK },
                                           KeyCase { kOkCancel, key::Esc, Button::Cancel }, KeyCase { kOkCancel, key::Space, std::nullopt },
                                           KeyCase { kOkCancel, key::Tab, std::nullopt }),
                         [](const auto& caseInfo) {
                             // GoogleTest needs a different name for each case, so a set and key
                             // pair may be listed only once. The set's flags are written in
                             // decimal and the key in hexadecimal.
                             return bp::test::caseName("Flags", caseInfo.param.buttons.flags(), "Key", bp::test::hexPart(caseInfo.param.key));
                         });

// A request to close the program ends a dialog as Esc does (its last
// button: Cancel, No or OK take it) and the run says that a close ended it.
TEST_F(DialogTest, ACloseRequestEndsTheDialogAsEscDoes)
{
    for (const Buttons buttons : { kOkCancel, kYesNo, kOk, kEveryButton }) {
        // The four rounds share the same lines, so a failure message needs the flags to tell which
        // set it was.
        SCOPED_TRACE(buttons.flags());
        Screen before = copyScreen();
        Dialog d(ui::Rect { 34, 82, 286, 118 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Question", 1 }, buttons, 3);
        // The idle step makes the request arrive while the dialog is already waiting, not at its
        // first poll.
        machine.idle().closeRequest();
        EXPECT_EQ(d.run(), DialogResult::Closed);
        EXPECT_EQ(copyScreen(), before);
    }
    EXPECT_EQ(machine.stepsLeft(), 0U);
}

// A run that is itself the answer to close requests ("Save File?") drops
// them: the dialog stays for the user's answer.
TEST_F(DialogTest, ARunThatIgnoresCloseRequestsWaitsForItsAnswer)
{
    Screen before = copyScreen();
    Dialog d(ui::Rect { 34, 82, 286, 118 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save File?", 1 }, kYesNoCancel, 3);
    // One request is there at the first poll and one comes after an idle step. Had either ended
    // the run, the result would not be No and steps would be left over.
    machine.closeRequest().idle().closeRequest().key(key::AltN);
    EXPECT_EQ(d.run(OnClose::Ignored), DialogResult::No);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_EQ(machine.stepsLeft(), 0U);
}

TEST_F(DialogTest, ClickOnAButtonChoosesIt)
{
    Screen before = copyScreen();
    Dialog d(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save As", 1 }, kOkCancel, 3);
    machine.click(63, 139);  // the very corner counts
    EXPECT_EQ(d.run(), DialogResult::OK);
    EXPECT_EQ(copyScreen(), before);
    // The opposite extreme of the first click: Cancel's bottom-right corner, so both edges of a
    // button's rectangle belong to it. Running the same dialog a second time also shows that the
    // first run left it usable.
    machine.click(256, 155);
    EXPECT_EQ(d.run(), DialogResult::Cancel);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_TRUE(machine.pointerVisible());
}

TEST_F(DialogTest, PressSlideOffAndReleaseElsewhereChoosesNothing)
{
    Screen before = copyScreen();
    Dialog d(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save As", 1 }, kOkCancel, 3);
    recordScreens();
    // 90 lies within OK (63 to 121) and 160 in the gap before Cancel (198). The release chooses
    // nothing, so Esc is needed to end the run.
    machine.moveTo(90, 147).press().moveTo(160, 147).release().key(key::Esc);
    EXPECT_EQ(d.run(), DialogResult::Cancel);
    ASSERT_EQ(screens.size(), 5U);
    EXPECT_EQ(buttonCorner(d, screens[2], 0), 8) << "OK looks pressed while held over it";
    EXPECT_EQ(buttonCorner(d, screens[3], 0), 15) << "OK pops up when the pointer leaves it";
    EXPECT_EQ(buttonCorner(d, screens[4], 0), 15);
    EXPECT_EQ(buttonCorner(d, screens[4], 1), 15);
    EXPECT_EQ(copyScreen(), before);
}

TEST_F(DialogTest, PressOnOneButtonReleaseOnAnotherChoosesTheOther)
{
    Dialog d(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save As", 1 }, kOkCancel, 3);
    recordScreens();
    // The slide goes from OK straight onto Cancel. The pressed look moves along with the pointer,
    // and the button under it at the release is the one chosen.
    machine.moveTo(90, 147).press().moveTo(220, 147).release();
    EXPECT_EQ(d.run(), DialogResult::Cancel);
    ASSERT_EQ(screens.size(), 4U);
    EXPECT_EQ(buttonCorner(d, screens[2], 0), 8);
    EXPECT_EQ(buttonCorner(d, screens[3], 0), 15);
    EXPECT_EQ(buttonCorner(d, screens[3], 1), 8);

    // A press that began off every button still chooses where it ends.
    machine.moveTo(160, 100).press().moveTo(100, 150).release();
    EXPECT_EQ(d.run(), DialogResult::OK);
}

TEST_F(DialogTest, DestroyingAShownDialogPutsTheScreenBack)
{
    Screen before = copyScreen();
    {
        Dialog d(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Gone", 1 }, kYesNoCancel, 3);
        d.show();
        // Makes sure that the dialog was drawn at all; otherwise the comparison after the block
        // would pass without proving anything.
        EXPECT_NE(copyScreen(), before);
    }
    EXPECT_EQ(copyScreen(), before);
}

TEST_F(DialogTest, HideWithTakesTheButtonsAlongSoTheNextShowDrawsThem)
{
    Screen before = copyScreen();
    Dialog d(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Again", 1 }, kOkCancel, 3);
    d.show();
    Screen shown = copyScreen();
    // The buttons must be marked hidden together with the dialog. A button that still took itself
    // for visible could be left out by the next show().
    d.hideWith(3);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_FALSE(d.getButton(0).isVisible());
    d.show();
    EXPECT_EQ(copyScreen(), shown);
}

// A form with four fields, laid out as the program's larger forms.
class FormTest : public DialogTest {
protected:
    // The body runs after the members are initialised, so the copy is taken with the form built
    // but not yet shown, and it replaces the empty value `before` starts with.
    FormTest() { before = copyScreen(); }

    // The focused field has a sunken border (dark top-left corner).
    bool sunken(int16_t i, const Screen& s) const
    {
        auto [x1, y1, x2, y2] = fields[static_cast<std::size_t>(i)].getRect();
        return pixelOf(s, x1, y1) == 8;
    }

    // Fields are told apart by their place in this array, which is also the order Tab follows.
    // They stand 30 rows apart.
    std::array<EntryField, 4> fields {
        EntryField { ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Left Sequence:", 1 }, ui::Point { 35, 25 }, ui::Point { 40, 40 }, 2, 30 },
        EntryField { ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Right Sequence:", 1 }, ui::Point { 35, 55 }, ui::Point { 40, 70 }, 2, 30 },
        EntryField { ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Up Sequence:", 1 }, ui::Point { 35, 85 }, ui::Point { 40, 100 }, 2, 30 },
        EntryField { ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Down Sequence:", 1 }, ui::Point { 35, 115 }, ui::Point { 40, 130 }, 2, 30 },
    };
    // The form works on these fields through pointers, so `fields` and `pointers` must be declared
    // before `form`: members are built in that order and destroyed in reverse, which keeps the
    // fields alive as long as the form.
    std::array<EntryField*, 4> pointers { &fields[0], &fields[1], &fields[2], &fields[3] };
    Screen before {};
    FormDialog form {ui::Rect { 25, 5, 295, 185 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Full Animate", 1 }, kOkCancel, 3, std::vector<ui::EntryField*>(pointers.data(), pointers.data() + 4)};
};

TEST_F(FormTest, TabAndShiftTabWrapAround)
{
    std::vector<int16_t> focus;
    // Notes the focus before each key is taken, so the list starts with field 0 and ends with the
    // state that Esc finds. The fourth Tab wraps from 3 to 0, the first Shift+Tab from 0 back to
    // 3.
    watched.beforePoll = [&](uint64_t) { focus.push_back(form.getCurrentField()); };
    machine.key(key::Tab).key(key::Tab).key(key::Tab).key(key::Tab).key(key::ShiftTab).key(key::ShiftTab).key(key::Esc);
    EXPECT_EQ(form.run(), DialogResult::Cancel);
    EXPECT_EQ(focus, (std::vector<int16_t> { 0, 1, 2, 3, 0, 3, 2 }));
    EXPECT_EQ(copyScreen(), before);
}

// The machine hears that text is asked for from the form's showing to its
// hiding, once each however the focus moves among the fields; a dialog
// without fields tells it nothing.
TEST_F(FormTest, TheMachineKnowsWhileAnEntryFieldHasTheFocus)
{
    std::vector<std::vector<bool>> told;
    watched.beforePoll = [&](uint64_t) { told.push_back(machine.textEntryTold()); };
    machine.key(key::Tab).key(key::ShiftTab).key(key::Esc);
    EXPECT_EQ(form.run(), DialogResult::Cancel);
    for (const std::vector<bool>& during : told)
        EXPECT_EQ(during, std::vector<bool> { true });
    // Without a single poll the loop above would pass unchecked.
    EXPECT_FALSE(told.empty());
    EXPECT_EQ(machine.textEntryTold(), (std::vector<bool> { true, false }));

    Dialog plain(ui::Rect { 60, 60, 260, 140 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font },
                 ui::Caption { "Plain", 1 }, kOk, 3);
    machine.key(key::Enter);
    EXPECT_EQ(plain.run(), DialogResult::OK);
    // The record still holds the form's two entries, so an unchanged list means that the plain
    // dialog added none.
    EXPECT_EQ(machine.textEntryTold(), (std::vector<bool> { true, false }));
}

TEST_F(FormTest, ClickMovesTheFocusAndClickOnTheFocusedFieldChangesNothing)
{
    recordScreens();
    machine.moveTo(100, 103).press().release();  // into field 2's box
    machine.moveTo(150, 105).press().release();  // field 2 again
    machine.key(key::Enter);
    EXPECT_EQ(form.run(), DialogResult::OK);
    ASSERT_EQ(screens.size(), 7U);
    picture(screens[3], "ui_form_dialog");
    // The focus moves on the press already: screens[2] is taken before the release is handled.
    EXPECT_TRUE(sunken(0, screens[0]));
    EXPECT_TRUE(sunken(2, screens[2]));
    EXPECT_FALSE(sunken(0, screens[2])) << "the old field's border rises";
    // The old field's cursor is gone: its row under index 0 is face again.
    for (int x = 40; x <= 48; ++x)
        EXPECT_EQ(pixelOf(screens[2], x, 48), 7);
    // screens[3] follows the first release and screens[6] the second, so both have the button up
    // and may be compared whole.
    EXPECT_EQ(screens[6], screens[3]) << "a click on the focused field changes nothing";
    EXPECT_EQ(form.getCurrentField(), 2);
    EXPECT_EQ(copyScreen(), before);
}

TEST_F(FormTest, KeysGoToTheFocusedFieldAndTextsSurviveTheRun)
{
    recordScreens();
    machine.type("ab").key(key::Tab).type("c").key(key::Tab).key(key::Tab).key(key::Enter);
    EXPECT_EQ(form.run(), DialogResult::OK) << "Enter ends the form from any field";
    ASSERT_FALSE(screens.empty());
    // The last picture is taken before Enter is handled, so it has all the typed text and the
    // focus on field 3.
    picture(screens.back(), "ui_form_typed");
    const char* texts[4] {};
    form.getTexts(texts);
    EXPECT_STREQ(texts[0], "ab");
    EXPECT_STREQ(texts[1], "c");
    EXPECT_STREQ(texts[2], "");
    EXPECT_STREQ(texts[3], "");
    EXPECT_EQ(copyScreen(), before);

    // Run again: the texts are still there, the focus starts on field 0.
    form.setFieldText(3, "7,8");
    recordScreens();
    // Esc cancels the form but does not undo the typing: the x stays in field 0.
    machine.type("x").key(key::Esc);
    EXPECT_EQ(form.run(), DialogResult::Cancel);
    std::vector<const char*> again = form.getTexts();
    ASSERT_EQ(again.size(), 4U);
    EXPECT_STREQ(again[0], "abx") << "the cursor stood after the text";
    EXPECT_STREQ(again[3], "7,8");
    EXPECT_EQ(copyScreen(), before);
    watched.beforePoll = nullptr;
}

TEST_F(FormTest, HideWithTakesTheFieldsAlong)
{
    form.show();
    Screen shown = copyScreen();
    form.hideWith(0);
    EXPECT_EQ(copyScreen(), before);
    form.show();
    EXPECT_EQ(copyScreen(), shown);
    form.hide();
}

TEST_F(FormTest, SaveAsFormLayout)
{
    // The field and the pointer array are declared before the form, so they outlive it.
    EntryField name(ui::Colours { 7, 15, 8 }, ui::DrawContext { screen, &font }, ui::Caption { "Filename:", 1 }, ui::Point { 35, 45 }, ui::Point { 40, 60 }, 2, 30);
    EntryField* one[] { &name };
    FormDialog saveAs(ui::Rect { 25, 25, 295, 110 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Save As", 1 }, kOkCancel, 3, std::vector<ui::EntryField*>(one, one + 1));
    recordScreens();
    machine.type("SHEET.PCX").key(key::Enter);
    EXPECT_EQ(saveAs.run(), DialogResult::OK);
    EXPECT_STREQ(saveAs.getTexts()[0], "SHEET.PCX");
    // Nine characters and Enter make ten steps.
    ASSERT_EQ(screens.size(), 10U);
    // OK and Cancel at the bottom, the field in the middle, caption on top.
    const Screen& shown = screens.back();
    picture(shown, "ui_form_save_as");
    EXPECT_EQ(pixelOf(shown, 63, 89), 15);   // OK's top-left corner: 110 - 9 - 4 - 8 = 89
    EXPECT_EQ(pixelOf(shown, 121, 105), 8);  // OK's bottom-right corner
    // The field's text starts at (40, 60) and its border corner lies 3 pixels further out on both
    // axes.
    EXPECT_EQ(pixelOf(shown, 37, 57), 8);    // the focused field, sunken
    EXPECT_EQ(copyScreen(), before);
}

}  // namespace
}  // namespace bp::ui::test
