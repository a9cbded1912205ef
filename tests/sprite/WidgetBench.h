#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "doc/CurrentColour.h"
#include "doc/Document.h"
#include "doc/SpriteSet.h"
#include "gfx/Font.h"
#include "gfx/Palette.h"
#include "input/Input.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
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

// The menu bar and the three sprite-editing widgets of the main screen, as the
// shell builds and links them over a document of `count` sprites of width x
// height with the palette above, on a headless machine in the 320x200 mode;
// polled events go through the command loop's own step.
class MainScreenBench {
public:
    MainScreenBench(int16_t count, int16_t width, int16_t height)
    {
        machine.setVideoMode(0x13);
        gfx::initFont(state.font);
        state.screen = machine.screenMemory();
        state.document = std::make_unique<doc::Document>(count, width, height, state.screen);
        const std::array<uint8_t, gfx::kPaletteBytes> palette = testPalette();
        std::copy(palette.begin(), palette.end(), state.document->palette());
        shell::showMainScreen(state);
        input::mouse().show();
        sprites = &state.document->sprites();
        picker = state.picker.get();
        editor = state.editor.get();
        list = state.spriteList.get();
    }

    // Poll once and route the event as the command loop does; returns the
    // command chosen on the menu bar, if any.
    shell::Command step() { return shell::pollCommand(state); }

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

    // The colour the picker chooses and the editor paints: the document's.
    doc::CurrentColour& currentColour() { return state.document->currentColour(); }
    const doc::CurrentColour& currentColour() const { return state.document->currentColour(); }

    platform::HeadlessMachine machine {};
    platform::MachineScope scope { machine };
    input::Input devices {};
    // After the scope, so the widgets can take themselves off the screen.
    shell::EditorState state {};
    // The state's, for short.
    doc::SpriteSet* sprites { nullptr };
    PalettePicker* picker { nullptr };
    PixelEditor* editor { nullptr };
    SpriteList* list { nullptr };
};

}  // namespace bp::sprite::test
