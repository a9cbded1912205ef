#include "shell/Dispatch.h"

#include "input/Input.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "shell/EditRecorder.h"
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
    return menuCommand(result.menu(), result.item());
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

Command dispatchKey(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                    ui::MenuBar& menuBar, const input::Event& event, EditRecorder* recorder)
{
    // A key ends a stroke whose release has not come yet.
    if (recorder != nullptr && recorder->editing())
        recorder->finish();
    if (menuBar.getOpenMenu() != 0)
        return askMenuBar(menuBar, event);

    switch (event.keyCode()) {
    case input::key::AltF:
    case input::key::AltB:
    case input::key::AltC:
    case input::key::AltA:
    case input::key::AltM:
        return askMenuBar(menuBar, event);
    case input::key::AltX:
        return Command::Exit;
    case input::key::Enter:
    case input::key::Esc:
    case input::key::Space:
    case input::key::Left:
    case input::key::Right:
    case input::key::Up:
    case input::key::Down:
        if (pointerInside(editor, event))
            recordEdit(recorder, [&] { editor.handleEvent(event); });
        else if (pointerInside(picker, event))
            picker.handleEvent(event);
        return Command::None;
    case input::key::PgUp:
    case input::key::PgDn:
        spriteList.handleEvent(event);
        return Command::None;
    case input::key::CtrlR:
        recordEdit(recorder, [&] { editor.replaceColour(editor.paintColour()); });
        return Command::None;
    // Ctrl+Shift+Z comes as Ctrl+Z with a Shift key held.
    case input::key::CtrlZ:
        if (recorder != nullptr) {
            if (event.shifted())
                recorder->redo();
            else
                recorder->undo();
        }
        return Command::None;
    case input::key::CtrlY:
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
        if (recorder != nullptr && event.isMouse() && event.leftDown())
            recorder->keepCurrentSprite();
        editor.handleEvent(event);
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
