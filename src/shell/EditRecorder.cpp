#include "shell/EditRecorder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "doc/Document.h"
#include "gfx/Palette.h"
#include "input/Mouse.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "sprite/PixelEditor.h"
#include "sprite/SheetView.h"
#include "sprite/SpriteList.h"

namespace bp::shell {

namespace {

using PaletteBytes = std::array<uint8_t, gfx::kPaletteBytes>;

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
    for (std::size_t i = 0; i < before.size(); i += 3)
        changed += !std::equal(before.begin() + static_cast<std::ptrdiff_t>(i),
                               before.begin() + static_cast<std::ptrdiff_t>(i + 3), after + i);
    return changed > 1;
}

// Everything on the main screen that shows what a step changed, drawn again.
// A step that left the current sprite alone changed another one: that one
// becomes current (on its page), so the change is in sight. The interface's
// colours are chosen again for a palette put back whole, as when it was
// opened; a colour edited stays as Edit Color left the screen.
void showTouched(EditorState& state, const doc::EditHistory::Touched& touched, const PaletteBytes& before)
{
    if (touched.palette) {
        sprite::SheetView::applyPalette(*state.document);
        if (replacedPalette(before, state.document->palette()) && chooseInterfaceColours(state))
            redrawMainScreen(state);
    }
    if (touched.frames.empty())
        return;
    sprite::SpriteList& list = *state.spriteList;
    const bool currentTouched =
        std::find(touched.frames.begin(), touched.frames.end(), list.currentIndex()) != touched.frames.end();
    if (currentTouched)
        state.editor->drawPixels();
    else
        list.select(*std::min_element(touched.frames.begin(), touched.frames.end()));
    {
        // Without grid lines the cells cover the cursor's box.
        input::PointerSuspended hidden;
        state.editor->drawCellCursor();
    }
    if (touched.frames.size() == 1)
        list.refreshCurrent();
    else
        list.show();
}

}  // namespace

void EditRecorder::keepSprite(int16_t i)
{
    doc::Document& document = *m_state.document;
    document.history().keepFrame(document.sprites(), i);
}

void EditRecorder::keepCurrentSprite() { keepSprite(m_state.spriteList->currentIndex()); }

void EditRecorder::keepPalette()
{
    doc::Document& document = *m_state.document;
    document.history().keepPalette(document.palette());
}

void EditRecorder::finish()
{
    doc::Document& document = *m_state.document;
    document.history().close(document.sprites(), document.palette());
}

void EditRecorder::withdraw() { m_state.document->history().cancel(); }

bool EditRecorder::editing() const { return m_state.document->history().isOpen(); }

void EditRecorder::undo()
{
    const PaletteBytes before = paletteOf(*m_state.document);
    if (const std::optional<doc::EditHistory::Touched> touched = m_state.document->undo())
        showTouched(m_state, *touched, before);
}

void EditRecorder::redo()
{
    const PaletteBytes before = paletteOf(*m_state.document);
    if (const std::optional<doc::EditHistory::Touched> touched = m_state.document->redo())
        showTouched(m_state, *touched, before);
}

}  // namespace bp::shell
