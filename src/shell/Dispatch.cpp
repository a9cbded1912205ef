#include "shell/Dispatch.h"

#include "input/Events.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "ui/MenuBar.h"

namespace bp::shell {

namespace {

int16_t askMenuBar(ui::MenuBar& menuBar, uint16_t kind, uint16_t state)
{
    int16_t menu = 0;
    int16_t item = 0;
    menuBar.handleEvent(kind, state, menu, item);
    return static_cast<int16_t>(menu * 100 + item);
}

bool menuBarActive(const ui::MenuBar& menuBar)
{
    return menuBar.getOpenMenu() != 0 || pointerInside(menuBar);
}

int16_t dispatchKey(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                    ui::MenuBar& menuBar, uint16_t kind, uint16_t code)
{
    if (menuBar.getOpenMenu() != 0)
        return askMenuBar(menuBar, kind, code);

    switch (code) {
    case input::key::AltF:
    case input::key::AltB:
    case input::key::AltC:
    case input::key::AltA:
    case input::key::AltM:
        return askMenuBar(menuBar, kind, code);
    case input::key::AltX:
        return command::Exit;
    case input::key::Enter:
    case input::key::Esc:
    case input::key::Space:
    case input::key::Left:
    case input::key::Right:
    case input::key::Up:
    case input::key::Down:
        if (pointerInside(editor))
            editor.handleEvent(kind, code);
        else if (pointerInside(picker))
            picker.handleEvent(kind, code);
        return command::None;
    case input::key::PgUp:
    case input::key::PgDn:
        spriteList.handleEvent(kind, code);
        return command::None;
    case input::key::CtrlR:
        editor.replaceColour(sprite::currentColour);
        return command::None;
    default:
        return command::None;
    }
}

}  // namespace

bool pointerInside(const ui::Region& widget)
{
    int16_t x = 0;
    int16_t y = 0;
    input::mouse().position(x, y);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    widget.getRect(x1, y1, x2, y2);
    return x1 < x && x < x2 && y1 < y && y < y2;
}

int16_t dispatchEvent(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                      ui::MenuBar& menuBar, uint16_t kind, uint16_t state)
{
    if (kind == input::kKeyEvent)
        return dispatchKey(editor, picker, spriteList, menuBar, kind, state);

    const bool barActive = menuBarActive(menuBar);
    if (pointerInside(editor) && !barActive)
        input::mouse().hide();
    else
        input::mouse().show();

    if (barActive)
        return askMenuBar(menuBar, kind, state);
    if (pointerInside(editor))
        editor.handleEvent(kind, state);
    else if (pointerInside(picker))
        picker.handleEvent(kind, state);
    else if (pointerInside(spriteList))
        spriteList.handleEvent(kind, state);
    return command::None;
}

}  // namespace bp::shell
