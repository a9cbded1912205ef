#include "shell/Dispatch.h"

#include "input/Input.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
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

Command dispatchKey(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                    ui::MenuBar& menuBar, const input::Event& event)
{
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
            editor.handleEvent(event);
        else if (pointerInside(picker, event))
            picker.handleEvent(event);
        return Command::None;
    case input::key::PgUp:
    case input::key::PgDn:
        spriteList.handleEvent(event);
        return Command::None;
    case input::key::CtrlR:
        editor.replaceColour(editor.paintColour());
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
                      ui::MenuBar& menuBar, const input::Event& event)
{
    if (event.isKey())
        return dispatchKey(editor, picker, spriteList, menuBar, event);

    const bool barActive = menuBarActive(menuBar, event);
    if (pointerInside(editor, event) && !barActive)
        input::mouse().hide();
    else
        input::mouse().show();

    if (barActive) {
        const bool menuWasOpen = menuBar.getOpenMenu() != 0;
        const Command chosen = askMenuBar(menuBar, event);
        // A press that closed the menu, or a drag that left it, was meant for
        // the menu: what lies under the pointer gets nothing of it.
        if (menuWasOpen && menuBar.getOpenMenu() == 0 && event.leftDown())
            input::devices().spendLeftPress();
        return chosen;
    }
    if (pointerInside(editor, event))
        editor.handleEvent(event);
    else if (pointerInside(picker, event))
        picker.handleEvent(event);
    else if (pointerInside(spriteList, event))
        spriteList.handleEvent(event);
    return Command::None;
}

}  // namespace bp::shell
