#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Palette.h"
#include "input/Input.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/Dispatch.h"
#include "shell/MenuTable.h"
#include "doc/CurrentColour.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "doc/SpriteSet.h"
#include "ui/MenuBar.h"

namespace bp::sprite::test {

// A palette of clearly different colours: the usual sixteen interface colours
// first, then a spread over red, green and blue.
inline std::array<uint8_t, gfx::kPaletteBytes> testPalette()
{
    static constexpr uint8_t base[16][3] = { { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },
                                             { 42, 0, 0 },   { 42, 0, 42 },  { 42, 21, 0 },  { 42, 42, 42 },
                                             { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
                                             { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 } };
    std::array<uint8_t, gfx::kPaletteBytes> p {};
    for (int i = 0; i < 256; ++i) {
        uint8_t* e = &p[static_cast<std::size_t>(i * 3)];
        if (i < 16) {
            e[0] = base[i][0];
            e[1] = base[i][1];
            e[2] = base[i][2];
        } else {
            const int t = i - 16;
            e[0] = static_cast<uint8_t>((t % 6) * 63 / 5);
            e[1] = static_cast<uint8_t>(((t / 6) % 6) * 63 / 5);
            e[2] = static_cast<uint8_t>(((t / 36) % 7) * 63 / 6);
        }
    }
    return p;
}

// The three sprite-editing widgets laid out and linked as on the main screen,
// with the menu bar above them, on a headless machine in the 320x200 mode;
// polled events go through the program's own dispatcher.
class MainScreenBench {
public:
    MainScreenBench(int16_t count, int16_t width, int16_t height) : m_palette(testPalette())
    {
        machine.setVideoMode(0x13);
        gfx::initFont(font);
        screen = machine.screenMemory();
        menuBar = std::make_unique<ui::MenuBar>(ui::Rect { 0, 0, 319, 17 }, ui::Colours { 7, 15, 8 }, 2, menuTable->entries(), ui::DrawContext { screen, &font }, 1);
        menuBar->show();
        sprites = std::make_unique<doc::SpriteSet>(count, width, height);
        picker = std::make_unique<PalettePicker>(32, 8, ui::Rect { 158, 158, 319, 199 }, 0, 7, currentColour, screen);
        gfx::setDacBlock(m_palette.data(), 0, 256);
        picker->show();
        editor = std::make_unique<PixelEditor>(width, height, ui::Rect { 5, 19, 155, 195 }, 4, 7, sprites->frame(0), picker.get(), currentColour, screen);
        editor->show();
        list = std::make_unique<SpriteList>(ui::Rect { 160, 20, 314, 155 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, 1, sprites.get(), editor.get());
        editor->linkList(list.get());
        list->show();
        input::mouse().show();
    }

    // Poll once and route the event as the command loop does; returns the
    // command chosen on the menu bar, if any.
    shell::Command step() { return shell::dispatchEvent(*editor, *picker, *list, *menuBar, devices.pollInput()); }

    // Poll until the script has run out, routing every event.
    void run()
    {
        while (machine.stepsLeft() > 0)
            step();
    }

    // Screen pixel of the editor's cell (k, j), one pixel inside its top-left corner.
    void cellInterior(int16_t k, int16_t j, int& x, int& y) const
    {
        auto [x1, y1, x2, y2] = editor->getRect();
        x = x1 + k * editor->getCellWidth() + 1;
        y = y1 + j * editor->getCellHeight() + 1;
    }
    // Screen position of pixel (k, j) of thumbnail i.
    void thumbnailPixel(int16_t i, int16_t k, int16_t j, int& x, int& y) const
    {
        auto [x1, y1, x2, y2] = list->thumbnail(i).getRect();
        x = x1 + 2 + k;
        y = y1 + 2 + j;
    }
    // Centre of the picker's cell for colour c.
    static void pickerCell(int c, int& x, int& y)
    {
        x = 158 + (c % 32) * 5 + 2;
        y = 158 + (c / 32) * 5 + 2;
    }

    platform::HeadlessMachine machine {};
    platform::MachineScope scope { machine };
    input::Input devices {};
    std::unique_ptr<shell::MenuTable> menuTable = shell::buildMenuTable();
    std::unique_ptr<ui::MenuBar> menuBar {};
    std::vector<uint8_t> backBuffer = std::vector<uint8_t>(gfx::kSurfaceBytes);
    gfx::Font font {};
    gfx::Surface screen { nullptr };
    std::unique_ptr<doc::SpriteSet> sprites {};
    // The colour the picker chooses and the editor paints, owned here as the
    // document owns it in the program.
    doc::CurrentColour currentColour {};
    std::unique_ptr<PalettePicker> picker {};
    std::unique_ptr<PixelEditor> editor {};
    std::unique_ptr<SpriteList> list {};

private:
    std::array<uint8_t, gfx::kPaletteBytes> m_palette {};
};

}  // namespace bp::sprite::test
