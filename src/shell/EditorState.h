#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/SheetSettings.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "shell/Preview.h"

namespace bp::doc {
struct CellBlock;
class Document;
class JournalWriter;
}  // namespace bp::doc
namespace bp::sprite {
class PalettePicker;
class PixelEditor;
class SheetView;
class SpriteList;
}  // namespace bp::sprite
namespace bp::ui {
class MenuBar;
class TextPanel;
}  // namespace bp::ui

namespace bp::shell {

class Forms;
class CyclingSource;

// Everything the running editor holds, from start-up to exit: the screen and
// its resources, the document and the widgets and views that show it.
struct EditorState {
    EditorState();
    ~EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    gfx::Surface screen { nullptr };
    std::vector<uint8_t> backBufferStorage {};
    gfx::Surface backBuffer { nullptr };
    int16_t savedVideoMode { 0 };
    gfx::Font font {};
    std::string paletteFileName {};
    // The named animations of the set in place, kept in its settings file.
    std::vector<files::NamedAnimation> animations {};
    // The sequence Quick Animate played last, for P.
    std::optional<PlayedSequence> lastQuickAnimate {};
    // The cells the pixel editor's Ctrl+C and Ctrl+X copied last, for Ctrl+V
    // in any sprite, also after Open and New.
    std::unique_ptr<doc::CellBlock> clipboard;

    // The editor's objects, made when the main screen is built. Members go in
    // reverse order, so each is destroyed before what it points into: the
    // widgets (which follow the document's reports) before the document, the
    // editor before the picker, and all of them before the font and the back
    // buffer above. The journal goes before the document whose history it
    // follows.
    std::unique_ptr<doc::Document> document {};
    std::unique_ptr<doc::JournalWriter> journal {};
    std::unique_ptr<ui::MenuBar> menuBar {};
    std::unique_ptr<sprite::PalettePicker> picker {};
    std::unique_ptr<sprite::PixelEditor> editor {};
    std::unique_ptr<sprite::SpriteList> spriteList {};
    std::unique_ptr<ui::TextPanel> waitPanel {};
    // The whole sheet on the screen, as View shows it.
    std::unique_ptr<sprite::SheetView> sheetView {};
    // The eleven entry fields and the six form dialogs over them.
    std::unique_ptr<Forms> forms {};
    // Colour cycling on the screen while it runs: gone first, so the cycling
    // stops before anything it reads goes.
    std::unique_ptr<CyclingSource> cycling {};
    // P's animation in the sprite list while it plays.
    std::unique_ptr<Preview> preview {};
};

}  // namespace bp::shell
