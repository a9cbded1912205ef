#include "shell/EditRecorder.h"

#include <algorithm>
#include <optional>

#include "doc/Document.h"
#include "input/Mouse.h"
#include "shell/EditorState.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"

namespace bp::shell {

namespace {

// Everything on the main screen that shows what a step changed, drawn again.
// A step that left the current sprite alone changed another one: that one
// becomes current (on its page), so the change is in sight.
void showTouched(EditorState& state, const doc::EditHistory::Touched& touched)
{
    if (touched.palette)
        state.document->applyPalette();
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
    if (const std::optional<doc::EditHistory::Touched> touched = m_state.document->undo())
        showTouched(m_state, *touched);
}

void EditRecorder::redo()
{
    if (const std::optional<doc::EditHistory::Touched> touched = m_state.document->redo())
        showTouched(m_state, *touched);
}

}  // namespace bp::shell
