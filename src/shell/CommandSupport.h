#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "shell/Command.h"
#include "ui/DialogButtons.h"
#include "ui/Modal.h"
#include "ui/TextPanel.h"

namespace bp::doc {
class Document;
}
namespace bp::sprite {
class PalettePicker;
class PixelEditor;
class SpriteList;
}  // namespace bp::sprite

namespace bp::shell {

struct EditorState;

// A one-line message box on the editor's screen with its font; returns the
// button chosen, or Closed when a close request ended it (unless ignored).
ui::DialogResult tell(const EditorState& state, std::string_view text, ui::Buttons buttons, int16_t textColour,
                      ui::OnClose onClose = ui::OnClose::Ends);
// The same with an OK button only, in the message colour or the one given.
ui::DialogResult tellOk(const EditorState& state, std::string_view text);
ui::DialogResult tellOk(const EditorState& state, std::string_view text, int16_t textColour);

// How a command ends that goes no further after a dialog or message: closed
// when a close request ended it, else withdrawn.
constexpr Outcome declined(ui::DialogResult result)
{
    return result == ui::DialogResult::Closed ? Outcome::Closed : Outcome::Withdrawn;
}

// The "Please Wait..." panel shown while files are read or written; it saves
// what it covers, so hiding it puts the screen back.
std::unique_ptr<ui::TextPanel> makeWaitPanel(gfx::Surface screen, const gfx::Font* font);

// The editing widgets of the main screen at their places, built but not drawn,
// over `document` (which may not yet be the state's): the picker choosing its
// current colour, the editor on its current sprite, the list of its sprites;
// each follows the document's reports.
std::unique_ptr<sprite::PalettePicker> makePicker(const EditorState& state, doc::Document& document);
std::unique_ptr<sprite::PixelEditor> makeEditor(const EditorState& state, doc::Document& document,
                                                sprite::PalettePicker& picker);
std::unique_ptr<sprite::SpriteList> makeSpriteList(const EditorState& state, doc::Document& document);

// True when a typed name denotes the protected file `name` in the current
// folder: the same name ignoring case, or a path that leads to that file.
bool namesProtectedFile(std::string_view typed, std::string_view name);

}  // namespace bp::shell
