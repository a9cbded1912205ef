#include "shell/Dispatch.h"

#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "shell/EditRecorder.h"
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

// Runs an edit of the current sprite as one step of the history.
template <typename Edit>
void recordEdit(EditRecorder* recorder, Edit edit)
{
    if (recorder != nullptr)
        recorder->keepCurrentSprite();
    edit();
    if (recorder != nullptr)
        recorder->finish();
}

// A Ctrl+click (fill) or Shift+click (line) in the editor: the cursor goes to
// the cell under the pointer, the tool paints from it as one step, and the
// rest of the press paints nothing.
void toolClick(sprite::PixelEditor& editor, const input::Event& event, EditRecorder* recorder)
{
    editor.handleEvent(input::Event::mouse(0, event.x(), event.y()));
    input::devices().spendPress();
    recordEdit(recorder, [&] {
        if (event.ctrlHeld())
            editor.fillFromCursor();
        else
            editor.lineToCursor();
    });
}

// O and Shift+O: the neighbour shown under the current sprite on or off.
void toggleOnionSkin(sprite::SpriteList& spriteList, sprite::OnionSkin onion)
{
    spriteList.setOnionSkin(spriteList.onionSkin() == onion ? sprite::OnionSkin::Off : onion);
}

Command dispatchKey(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                    ui::MenuBar& menuBar, const input::Event& event, EditRecorder* recorder)
{
    // A key ends a stroke whose release has not come yet.
    if (recorder != nullptr && recorder->editing())
        recorder->finish();
    if (menuBar.getOpenMenu() != 0)
        return askMenuBar(menuBar, event);

    switch (event.keyCode()) {
    case platform::key::AltF:
    case platform::key::AltB:
    case platform::key::AltC:
    case platform::key::AltA:
    case platform::key::AltM:
        return askMenuBar(menuBar, event);
    case platform::key::AltX:
        return Command::Exit;
    case platform::key::Enter:
    case platform::key::Esc:
    case platform::key::Space:
    case platform::key::Left:
    case platform::key::Right:
    case platform::key::Up:
    case platform::key::Down:
        if (pointerInside(editor, event))
            recordEdit(recorder, [&] { editor.handleEvent(event); });
        else if (pointerInside(picker, event))
            picker.handleEvent(event);
        return Command::None;
    case platform::key::PgUp:
    case platform::key::PgDn:
        spriteList.handleEvent(event);
        return Command::None;
    case platform::key::CtrlR:
        recordEdit(recorder, [&] { editor.replaceColour(editor.paintColour()); });
        return Command::None;
    case platform::key::LowerF:
    case platform::key::UpperF:
        if (pointerInside(editor, event))
            recordEdit(recorder, [&] { editor.fillFromCursor(); });
        return Command::None;
    case platform::key::LowerO:
        toggleOnionSkin(spriteList, sprite::OnionSkin::Previous);
        return Command::None;
    case platform::key::UpperO:
        toggleOnionSkin(spriteList, sprite::OnionSkin::Next);
        return Command::None;
    case platform::key::F1:
        return Command::Help;
    case platform::key::CtrlS:
        return Command::Save;
    // Ctrl+Shift+Z comes as Ctrl+Z with a Shift key held.
    case platform::key::CtrlZ:
        if (recorder != nullptr) {
            if (event.shifted())
                recorder->redo();
            else
                recorder->undo();
        }
        return Command::None;
    case platform::key::CtrlY:
        if (recorder != nullptr)
            recorder->redo();
        return Command::None;
    default:
        return Command::None;
    }
}

}  // namespace

bool pointerInside(const ui::Region& widget, const input::Event& event)
{
    const ui::Rect& r = widget.getRect();
    return r.x1 < event.x() && event.x() < r.x2 && r.y1 < event.y() && event.y() < r.y2;
}

Command dispatchEvent(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                      ui::MenuBar& menuBar, const input::Event& event, EditRecorder* recorder)
{
    if (event.isKey())
        return dispatchKey(editor, picker, spriteList, menuBar, event, recorder);

    const bool barActive = menuBarActive(menuBar, event);
    if (pointerInside(editor, event) && !barActive)
        input::mouse().hide();
    else
        input::mouse().show();

    // A stroke is one step from the first cell it paints until the left
    // button is up, wherever the pointer goes meanwhile (a drag over the
    // sprite list may change the sprite: that one is kept too).
    Command command = Command::None;
    const bool toEditor = !barActive && pointerInside(editor, event);
    if (!toEditor) {
        // What the drag paints on its way out belongs to its stroke, also
        // when a key ended the stroke's step meanwhile.
        if (recorder != nullptr && editor.isDragging() && event.leftDown())
            recorder->keepCurrentSprite();
        editor.followPointer(event);
    }
    if (barActive) {
        const bool menuWasOpen = menuBar.getOpenMenu() != 0;
        command = askMenuBar(menuBar, event);
        // A press that closed the menu, or a drag that left it, was meant for
        // the menu: what lies under the pointer gets nothing of it, of either
        // button held with it.
        if (menuWasOpen && menuBar.getOpenMenu() == 0 && event.leftDown())
            input::devices().spendPress();
    } else if (pointerInside(editor, event)) {
        if (event.isMouse() && event.leftPressed() && (event.ctrlHeld() || event.shifted())) {
            toolClick(editor, event, recorder);
        } else {
            if (recorder != nullptr && event.isMouse() && event.leftDown())
                recorder->keepCurrentSprite();
            editor.handleEvent(event);
        }
    } else if (pointerInside(picker, event)) {
        picker.handleEvent(event);
    } else if (pointerInside(spriteList, event)) {
        spriteList.handleEvent(event);
    }
    if (recorder != nullptr && recorder->editing() && !event.leftDown())
        recorder->finish();
    return command;
}

}  // namespace bp::shell
