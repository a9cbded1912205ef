/*
 * Shared helpers for commands: message boxes, the main screen's widgets and a test for protected
 * file names. The builders take screen and font from the state but the document as a separate
 * argument, so widgets can be made for a document before the state adopts it. The caller owns what
 * they return.
 */
#include "shell/CommandSupport.h"

#include <filesystem>
#include <system_error>

#include "doc/CellBlock.h"
#include "doc/Document.h"
#include "platform/FileNames.h"
#include "shell/EditorState.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"

namespace bp::shell {

ui::DialogResult tell(const EditorState& state, std::string_view text, ui::Buttons buttons, int16_t textColour,
                      ui::OnClose onClose)
{
    return ui::messageBox(text, buttons, state.screen, &state.font, textColour, onClose);
}

// Both OK forms end in tell with its default close handling, so a close request comes back as
// Closed and callers can pass the result to declined.
ui::DialogResult tellOk(const EditorState& state, std::string_view text)
{
    return tellOk(state, text, ui::kMessageColour);
}

ui::DialogResult tellOk(const EditorState& state, std::string_view text, int16_t textColour)
{
    return tell(state, text, ui::Button::OK, textColour);
}

std::unique_ptr<ui::TextPanel> makeWaitPanel(gfx::Surface screen, const gfx::Font* font)
{
    return std::make_unique<ui::TextPanel>(ui::Rect { 100, 95, 220, 111 }, ui::kWidgetColours, ui::kBevelWidth, true,
                                           ui::DrawContext { screen, font }, ui::Caption { "Please Wait...", 1 });
}

std::unique_ptr<sprite::PalettePicker> makePicker(const EditorState& state, doc::Document& document)
{
    return std::make_unique<sprite::PalettePicker>(32, 8, ui::Rect { 158, 158, 319, 199 }, 0, ui::kCursorColour,
                                                   document, state.screen);
}

// Needs the picker, so makePicker has to be called first, and takes the cell counts from the
// document's sprites at this moment.
std::unique_ptr<sprite::PixelEditor> makeEditor(const EditorState& state, doc::Document& document,
                                                sprite::PalettePicker& picker)
{
    doc::SpriteSet& sprites = document.sprites();
    auto editor = std::make_unique<sprite::PixelEditor>(sprites.width(), sprites.height(), ui::Rect { 5, 19, 155, 195 },
                                                        ui::kGridColour, ui::kCursorColour, document, &picker,
                                                        state.screen);
    // The clipboard comes from the state, not the document, and is dereferenced here, so it must
    // exist before an editor is built.
    editor->useClipboard(*state.clipboard);
    return editor;
}

std::unique_ptr<sprite::SpriteList> makeSpriteList(const EditorState& state, doc::Document& document)
{
    return std::make_unique<sprite::SpriteList>(ui::Rect { 160, 20, 314, 155 }, ui::kWidgetColours, ui::kBevelWidth,
                                                ui::DrawContext { state.screen, &state.font }, ui::kTextColour,
                                                document);
}

// Tries the plain names first, then the paths they lead to. A path that cannot be resolved counts
// as different.
bool namesProtectedFile(std::string_view typed, std::string_view name)
{
    if (platform::sameNameIgnoringCase(typed, name))
        return true;
    if (typed.empty())
        return false;
    // A path such as "./default.pal" reaches the same file.
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist yet, as when saving under
    // a new name. The error_code form reports failure without throwing.
    const auto typedPath = std::filesystem::weakly_canonical(platform::resolveFileName(typed), error);
    if (error)
        return false;
    const auto protectedPath = std::filesystem::weakly_canonical(platform::resolveFileName(name), error);
    if (error)
        return false;
    // Case is ignored over the whole path, folders included, not just the file name.
    return platform::sameNameIgnoringCase(typedPath.string(), protectedPath.string());
}

}  // namespace bp::shell
