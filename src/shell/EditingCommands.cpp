/*
 * Carries out the editing commands on the document and pixel editor held in EditorState: undo and
 * redo, copying a sprite, whole-sprite operations and the grid. Undo and redo copy the palette,
 * let the document take the step, then use the frames it reports and that copy to decide what else
 * to select or redraw. The remaining commands answer with an Outcome, which for Copy Sprite
 * depends on how its dialog or error message ended.
 */
#include "shell/EditingCommands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "doc/Document.h"
#include "doc/SpriteSet.h"
#include "files/FieldParsing.h"
#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/MainScreen.h"
#include "sprite/PixelEditor.h"
#include "ui/Dialog.h"
#include "ui/MenuBar.h"

namespace bp::shell {

namespace {

using PaletteBytes = doc::EditHistory::PaletteBytes;

// Returns a copy by value, so the old colours survive the step that changes the document's
// palette.
PaletteBytes paletteOf(const doc::Document& document)
{
    PaletteBytes bytes {};
    std::copy_n(document.palette(), bytes.size(), bytes.begin());
    return bytes;
}

// Whether a step changed more than one colour of the palette: a palette
// opened, not one colour edited.
bool replacedPalette(const PaletteBytes& before, gfx::ConstPalette after)
{
    int changed = 0;
    // Each colour is three bytes, so colour 5 is bytes 15 to 17. A colour counts once however many
    // of its bytes differ: one edited colour gives 1 and false, two give 2 and true.
    for (std::size_t i = 0; i < before.size(); i += 3)
        changed += !std::equal(before.begin() + static_cast<std::ptrdiff_t>(i),
                               before.begin() + static_cast<std::ptrdiff_t>(i + 3), after + i);
    return changed > 1;
}

// What the views cannot tell from the document's reports: the sprite to
// bring in sight, the interface's colours.
void showStep(EditorState& state, const doc::EditHistory::Touched& touched, const PaletteBytes& before)
{
    doc::Document& document = *state.document;
    if (touched.palette && replacedPalette(before, document.palette()) && chooseInterfaceColours(state))
        redrawMainScreen(state);
    const bool currentTouched =
        std::find(touched.frames.begin(), touched.frames.end(), document.currentSprite()) != touched.frames.end();
    // An empty list must leave here, since min_element below would then give an end iterator to
    // dereference.
    if (touched.frames.empty() || currentTouched)
        return;
    // With sprite 5 current and frames 7 and 3 touched, sprite 3 is selected.
    document.selectSprite(*std::min_element(touched.frames.begin(), touched.frames.end()));
    // Without grid lines the cells cover the cursor's box.
    input::PointerSuspended hidden;
    state.editor->drawCellCursor();
}

}  // namespace

void undoStep(EditorState& state)
{
    // Must come before undo(), or the comparison would find no colour changed.
    const PaletteBytes before = paletteOf(*state.document);
    if (const std::optional<doc::EditHistory::Touched> touched = state.document->undo())
        showStep(state, *touched, before);
}

void redoStep(EditorState& state)
{
    const PaletteBytes before = paletteOf(*state.document);
    if (const std::optional<doc::EditHistory::Touched> touched = state.document->redo())
        showStep(state, *touched, before);
}

Outcome copyCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->copySprite();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    const std::vector<const char*> texts = dialog.getTexts();
    int16_t source = 0;
    int16_t destination = 0;
    doc::SpriteSet& sprites = state.document->sprites();
    Outcome outcome = Outcome::Done;
    if (files::parseCopySprite(texts[0], texts[1], sprites.frameCount(), source, destination) !=
        files::ParseResult::Accepted) {
        outcome = declined(tellOk(state, "Bad sprite number"));
    } else {
        // The destination goes first here, while the parser above fills the source first.
        state.document->copySprite(destination, source);
    }
    input::mouse().show();
    return outcome;
}

Outcome spriteCommand(EditorState& state, SpriteOperation operation)
{
    state.menuBar->closeMenu();
    operation(*state.document, state.document->currentColour().index());
    return Outcome::Done;
}

Outcome gridOnCommand(EditorState& state)
{
    state.editor->showGrid();
    return Outcome::Done;
}

Outcome gridOffCommand(EditorState& state)
{
    state.editor->hideGrid();
    return Outcome::Done;
}

}  // namespace bp::shell
