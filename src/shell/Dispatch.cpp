#include "shell/Dispatch.h"

#include "input/Input.h"
#include "input/Mouse.h"
#include "doc/Document.h"
#include "shell/EditingCommands.h"
#include "shell/EditorState.h"
#include "shell/KeyTable.h"
#include "shell/MenuEntries.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "ui/MenuBar.h"
#include "ui/Region.h"

namespace bp::shell {

namespace {

Command askMenuBar(ui::MenuBar& menuBar, const input::Event& event)
{
    const ui::EventResult result = menuBar.handleEvent(event);
    return commandAt(result.menu(), result.item());
}

bool menuBarActive(const ui::MenuBar& menuBar, const input::Event& event)
{
    return menuBar.getOpenMenu() != 0 || pointerInside(menuBar, event);
}

// O and Shift+O: a neighbour shown under the current sprite on or off, each
// whatever the other shows.
void toggleOnionSkin(sprite::PixelEditor& editor, sprite::OnionSkin neighbour)
{
    editor.setOnionSkin(neighbour, !editor.showsOnionSkin(neighbour));
}

// A key goes to an open menu; otherwise it is the key of a menu item, or a
// row of the key table at the place under the pointer.
Command dispatchKey(EditorState& state, const input::Event& event)
{
    sprite::PixelEditor& editor = *state.editor;
    sprite::PalettePicker& picker = *state.picker;
    ui::MenuBar& menuBar = *state.menuBar;
    doc::Document& document = *state.document;
    // A key ends a stroke whose release has not come yet.
    document.finishEdit();
    if (menuBar.getOpenMenu() != 0)
        return askMenuBar(menuBar, event);
    if (const MenuEntry* entry = entryForKey(event.keyCode()))
        return entry->command;

    const KeyPlace place = pointerInside(editor, event)   ? KeyPlace::Editor
                           : pointerInside(picker, event) ? KeyPlace::Picker
                                                          : KeyPlace::Anywhere;
    const KeyRow* row = keyRowFor(event.keyCode(), place);
    if (row == nullptr)
        return Command::None;
    switch (row->action) {
    case KeyAction::OpenMenu:
        return askMenuBar(menuBar, event);
    // A tool's key is the editor's: its tool table tells which tool it uses.
    case KeyAction::Fill:
    case KeyAction::ToWidget:
        if (place == KeyPlace::Editor) {
            editor.handleEvent(event);
            document.finishEdit();
        } else {
            picker.handleEvent(event);
        }
        break;
    case KeyAction::TurnPage:
        state.spriteList->handleEvent(event);
        break;
    case KeyAction::ReplaceColour:
        editor.replaceColour(editor.paintColour());
        break;
    case KeyAction::OnionBefore:
        toggleOnionSkin(editor, sprite::OnionSkin::Previous);
        break;
    case KeyAction::OnionAfter:
        toggleOnionSkin(editor, sprite::OnionSkin::Next);
        break;
    // Ctrl+Shift+Z comes as Ctrl+Z with a Shift key held.
    case KeyAction::Undo:
        if (event.shifted())
            redoStep(state);
        else
            undoStep(state);
        break;
    case KeyAction::Redo:
        redoStep(state);
        break;
    case KeyAction::ChooseTool:
        editor.chooseTool(event.keyCode());
        break;
    case KeyAction::Mirror:
        editor.setMirror(doc::nextMirror(editor.mirror()));
        break;
    case KeyAction::Copy:
        editor.copySelection();
        break;
    case KeyAction::Cut:
        editor.cutSelection();
        break;
    case KeyAction::Paste:
        editor.pasteClipboard();
        break;
    case KeyAction::ClearSelection:
        editor.clearSelection();
        break;
    case KeyAction::FlipLeftRight:
        editor.flipSelection(true);
        break;
    case KeyAction::FlipTopBottom:
        editor.flipSelection(false);
        break;
    case KeyAction::Help:
        return Command::Help;
    case KeyAction::Animations:
        return Command::Animations;
    case KeyAction::CycleColours:
        return Command::CycleColours;
    case KeyAction::Cycles:
        return Command::Cycles;
    case KeyAction::Preview:
        return Command::Preview;
    // Neither is a key the program reads.
    case KeyAction::Line:
    case KeyAction::Machine:
        break;
    }
    return Command::None;
}

}  // namespace

bool pointerInside(const ui::Region& widget, const input::Event& event)
{
    const ui::Rect& r = widget.getRect();
    return r.x1 < event.x() && event.x() < r.x2 && r.y1 < event.y() && event.y() < r.y2;
}

Command dispatchEvent(EditorState& state, const input::Event& event)
{
    if (event.isKey())
        return dispatchKey(state, event);
    sprite::PixelEditor& editor = *state.editor;
    sprite::PalettePicker& picker = *state.picker;
    sprite::SpriteList& spriteList = *state.spriteList;
    ui::MenuBar& menuBar = *state.menuBar;
    doc::Document& document = *state.document;

    // A shape's drag is the editor's until its release, also over the menu bar.
    const bool barActive = !editor.isShaping() && menuBarActive(menuBar, event);
    if (pointerInside(editor, event) && !barActive)
        input::mouse().hide();
    else
        input::mouse().show();

    // A stroke is one step from the first cell it paints until the left
    // button is up, wherever the pointer goes meanwhile (a drag over the
    // sprite list may change the sprite: that one is kept too). What the
    // drag paints on its way out belongs to its stroke, also when a key
    // ended the stroke's step meanwhile: the next cell painted opens it again.
    Command command = Command::None;
    const bool toEditor = !barActive && pointerInside(editor, event);
    if (!toEditor)
        editor.followPointer(event);
    if (barActive) {
        const bool menuWasOpen = menuBar.getOpenMenu() != 0;
        command = askMenuBar(menuBar, event);
        // A press that closed the menu, or a drag that left it, was meant for
        // the menu: what lies under the pointer gets nothing of it, of either
        // button held with it.
        if (menuWasOpen && menuBar.getOpenMenu() == 0 && event.leftDown())
            input::devices().spendPress();
    } else if (pointerInside(editor, event)) {
        editor.handleEvent(event);
    } else if (pointerInside(picker, event)) {
        picker.handleEvent(event);
    } else if (pointerInside(spriteList, event)) {
        spriteList.handleEvent(event);
    }
    if (!event.leftDown())
        document.finishEdit();
    return command;
}

}  // namespace bp::shell
