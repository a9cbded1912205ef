#include "shell/EditRecorder.h"

#include <algorithm>
#include <optional>

#include "doc/Document.h"
#include "shell/EditorState.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"

namespace bp::shell {

namespace {

// Everything on the main screen that shows what a step changed, drawn again.
void showTouched(EditorState& state, const doc::EditHistory::Touched& touched)
{
    if (touched.palette)
        state.document->applyPalette();
    if (touched.frames.empty())
        return;
    const int16_t current = state.spriteList->currentIndex();
    const bool currentTouched = std::find(touched.frames.begin(), touched.frames.end(), current) != touched.frames.end();
    if (currentTouched) {
        state.editor->drawPixels();
        // Without grid lines the cells cover the cursor's box.
        state.editor->drawCellCursor();
    }
    if (currentTouched && touched.frames.size() == 1)
        state.spriteList->refreshCurrent();
    else
        state.spriteList->show();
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
