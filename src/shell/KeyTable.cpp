/*
 * Holds the main screen's keys and mouse actions as one constant table, which serves both key
 * lookup and the F1 pages. keyRowFor scans it from the top for a code and a place, and keyRows
 * hands the whole table to the help, which picks out the rows of one place at a time. Row order
 * therefore matters twice: it is the order of the help lines, and it decides which row wins if two
 * take the same code. Nothing here changes at run time, so no call has to come before another.
 */
#include "shell/KeyTable.h"

#include "platform/KeyCodes.h"

namespace bp::shell {

namespace {

namespace key = platform::key;

// Four codes in five slots: the fifth stays 0 and ends the list. The type is that of
// KeyRow::codes, so the Editor and Picker rows can both take it whole.
constexpr std::array<uint16_t, 5> kArrows { key::Left, key::Right, key::Up, key::Down };

// Mouse and Machine rows leave their codes empty, so they are only listed and no key finds them.
// Four rows share ChooseTool, so the action alone does not tell which tool is meant. The help page
// gives keys 14 of its 37 columns, which leaves 23 characters for each help line, and drawPage
// does not wrap: "colour (cells that meet" just fits.
constexpr std::array kRows = {
    KeyRow { KeyPlace::Anywhere, "Alt+F B C A M", KeyAction::OpenMenu,
             { key::AltF, key::AltB, key::AltC, key::AltA, key::AltM }, { "open a menu" } },
    KeyRow { KeyPlace::Anywhere, "PgUp, PgDn", KeyAction::TurnPage, { key::PgUp, key::PgDn },
             { "page of the sprite list" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+Z", KeyAction::Undo, { key::CtrlZ }, { "undo" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+Y", KeyAction::Redo, { key::CtrlY }, { "redo (or Ctrl+Shift+Z)" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+R", KeyAction::ReplaceColour, { key::CtrlR },
             { "all cells of the colour", "under the cursor take", "the current one" } },
    KeyRow { KeyPlace::Anywhere, "O", KeyAction::OnionBefore, { key::LowerO },
             { "onion skin: the sprite", "before, seen through", "this one's colour 0" } },
    KeyRow { KeyPlace::Anywhere, "Shift+O", KeyAction::OnionAfter, { key::UpperO },
             { "... the sprite after;", "both can be on" } },
    KeyRow { KeyPlace::Anywhere, "A", KeyAction::Animations, { key::LowerA, key::UpperA },
             { "the named animations" } },
    KeyRow { KeyPlace::Anywhere, "K", KeyAction::CycleColours, { key::LowerK }, { "colour cycling on/off" } },
    KeyRow { KeyPlace::Anywhere, "Shift+K", KeyAction::Cycles, { key::UpperK }, { "the colour cycle ranges" } },
    KeyRow { KeyPlace::Anywhere, "P", KeyAction::Preview, { key::LowerP, key::UpperP },
             { "preview on/off in the", "list: Quick Animate's", "last, or 1st named one" } },
    KeyRow { KeyPlace::Anywhere, "B", KeyAction::ChooseTool, { key::LowerB, key::UpperB }, { "pencil (click, drag)" } },
    KeyRow { KeyPlace::Anywhere, "R, Shift+R", KeyAction::ChooseTool, { key::LowerR, key::UpperR },
             { "rectangle, filled: drag", "corner to corner" } },
    KeyRow { KeyPlace::Anywhere, "E, Shift+E", KeyAction::ChooseTool, { key::LowerE, key::UpperE },
             { "ellipse, filled (right", "button: drop the shape)" } },
    KeyRow { KeyPlace::Anywhere, "M", KeyAction::Mirror, { key::LowerM, key::UpperM },
             { "mirror drawing: off,", "left-right, top-bottom,", "both ways, in turn" } },
    KeyRow { KeyPlace::Anywhere, "S", KeyAction::ChooseTool, { key::LowerS, key::UpperS },
             { "select: drag a box;", "drag inside: move it;", "click outside: end it" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+C", KeyAction::Copy, { key::CtrlC }, { "copy the selection" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+X", KeyAction::Cut, { key::CtrlX }, { "cut the selection" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+V", KeyAction::Paste, { key::CtrlV },
             { "paste at the cursor;", "drag it, click outside" } },
    KeyRow { KeyPlace::Anywhere, "Delete", KeyAction::ClearSelection, { key::Delete }, { "clear the selection" } },
    KeyRow { KeyPlace::Anywhere, "H", KeyAction::FlipLeftRight, { key::LowerH, key::UpperH }, { "flip it left-right" } },
    KeyRow { KeyPlace::Anywhere, "V", KeyAction::FlipTopBottom, { key::LowerV, key::UpperV }, { "flip it top-bottom" } },
    KeyRow { KeyPlace::Anywhere, "F1", KeyAction::Help, { key::F1 }, { "this help" } },
    KeyRow { KeyPlace::Anywhere, "Alt+Enter", KeyAction::Machine, {}, { "full screen" } },
    KeyRow { KeyPlace::Anywhere, "Ctrl+F5", KeyAction::Machine, {}, { "screenshot (PNG)" } },

    KeyRow { KeyPlace::Editor, "left button", KeyAction::ToWidget, {}, { "paint; drag: a stroke" } },
    KeyRow { KeyPlace::Editor, "right button", KeyAction::ToWidget, {}, { "pick up the colour" } },
    KeyRow { KeyPlace::Editor, "Shift+click", KeyAction::Line, {}, { "a line from the last", "cell painted to here" } },
    KeyRow { KeyPlace::Editor, "Ctrl+click, F", KeyAction::Fill, { key::LowerF, key::UpperF },
             { "fill the area of this", "colour (cells that meet", "by an edge)" } },
    KeyRow { KeyPlace::Editor, "arrows", KeyAction::ToWidget, kArrows, { "move the cell cursor" } },
    KeyRow { KeyPlace::Editor, "Enter, Space", KeyAction::ToWidget, { key::Enter, key::Space }, { "paint the cell" } },
    KeyRow { KeyPlace::Editor, "Esc", KeyAction::ToWidget, { key::Esc }, { "pick up its colour" } },

    KeyRow { KeyPlace::Picker, "left button", KeyAction::ToWidget, {}, { "choose a colour" } },
    KeyRow { KeyPlace::Picker, "arrows", KeyAction::ToWidget, kArrows, { "move the cursor" } },
    KeyRow { KeyPlace::Picker, "Space, Esc", KeyAction::ToWidget, { key::Space, key::Esc },
             { "choose the colour there" } },
    KeyRow { KeyPlace::Picker, "Enter", KeyAction::ToWidget, { key::Enter }, { "... under the pointer" } },
};

}  // namespace

// The table lasts as long as the program, so the help may keep views of its texts.
std::span<const KeyRow> keyRows() { return kRows; }

// With Enter, Editor gives the row that paints the cell, Picker the row "... under the pointer",
// and Anywhere gives nullptr.
const KeyRow* keyRowFor(uint16_t code, KeyPlace place)
{
    // The first match wins. Anywhere rows stand first, so a code added to one of them would hide
    // the same code in an Editor or Picker row.
    for (const KeyRow& row : kRows) {
        if ((row.place == place || row.place == KeyPlace::Anywhere) && row.takes(code))
            return &row;
    }
    // Reached by code 0 too, and by a key of the other widget, such as F over the picker.
    return nullptr;
}

}  // namespace bp::shell
