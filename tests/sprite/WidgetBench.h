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
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SheetView.h"
#include "sprite/SpriteList.h"
#include "ui/Colours.h"
#include "ui/Region.h"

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

// The three sprite-editing widgets where the main screen puts them, each
// following the reports of one document of `count` sprites of width x
// height with the palette above, on a headless machine in the 320x200 mode.
// Each polled event goes to the widget it is meant for: a mouse event to the
// one strictly under the pointer (the editor follows the pointer elsewhere
// too, to finish a drag's line), the page keys to the list, and any other key
// to the editor or the picker under the pointer. The
// main screen's own part (the menu bar, the pointer hidden over the editor,
// the commands' keys) is the shell's, and tested there; as there, an event
// without the left button down ends the paint stroke's step.
class WidgetBench {
public:
    WidgetBench(int16_t count, int16_t width, int16_t height)
    {
        machine.setVideoMode(0x13);
        gfx::initFont(font);
        const gfx::Surface screen = machine.screenMemory();
        document = std::make_unique<doc::Document>(count, width, height);
        const std::array<uint8_t, gfx::kPaletteBytes> palette = testPalette();
        std::copy(palette.begin(), palette.end(), document->palette());
        sprites = &document->sprites();

        picker = std::make_unique<PalettePicker>(32, 8, ui::Rect { 158, 158, 319, 199 }, 0, ui::kCursorColour,
                                                 *document, screen);
        SheetView::applyPalette(*document);
        picker->show();
        editor = std::make_unique<PixelEditor>(width, height, ui::Rect { 5, 19, 155, 195 }, ui::kGridColour,
                                               ui::kCursorColour, *document, picker.get(), screen);
        editor->show();
        list = std::make_unique<SpriteList>(ui::Rect { 160, 20, 314, 155 }, ui::kWidgetColours, ui::kBevelWidth,
                                            ui::DrawContext { screen, &font }, ui::kTextColour, *document);
        list->show();
        input::mouse().show();
    }

    // Poll once and hand the event to its widget.
    void step()
    {
        const input::Event event = input::devices().pollInput();
        route(event);
        if (!event.leftDown())
            document->finishEdit();
    }

    void route(const input::Event& event)
    {
        const bool inEditor = inside(*editor, event);
        if (event.isKey()) {
            const uint16_t code = event.keyCode();
            if (code == platform::key::PgUp || code == platform::key::PgDn)
                list->handleEvent(event);
            else if (inEditor)
                editor->handleEvent(event);
            else if (inside(*picker, event))
                picker->handleEvent(event);
            return;
        }
        if (inEditor) {
            editor->handleEvent(event);
            return;
        }
        editor->followPointer(event);
        if (inside(*picker, event))
            picker->handleEvent(event);
        else if (inside(*list, event))
            list->handleEvent(event);
    }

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
    doc::CurrentColour& currentColour() { return document->currentColour(); }
    const doc::CurrentColour& currentColour() const { return document->currentColour(); }

    platform::HeadlessMachine machine {};
    platform::MachineScope scope { machine };
    input::Input devices {};
    gfx::Font font {};
    // After the scope, so the widgets can take themselves off the screen; the
    // list goes first, then the editor, the picker and the document.
    std::unique_ptr<doc::Document> document {};
    std::unique_ptr<PalettePicker> picker {};
    std::unique_ptr<PixelEditor> editor {};
    std::unique_ptr<SpriteList> list {};
    // The document's, for short.
    doc::SpriteSet* sprites { nullptr };

private:
    // Strictly inside the widget's rectangle, as the main screen tells.
    static bool inside(const ui::Region& widget, const input::Event& event)
    {
        const ui::Rect& r = widget.getRect();
        return r.x1 < event.x() && event.x() < r.x2 && r.y1 < event.y() && event.y() < r.y2;
    }
};

}  // namespace bp::sprite::test
