#pragma once

#include <cstdint>

namespace bp::shell {

struct EditorState;

// Records the user's edits as steps of the document's history and shows what
// undo and redo change. One step each: a paint stroke (from the first cell it
// paints until the left button is up again, wherever the pointer went
// meanwhile), a cell painted by key, a whole-sprite operation, a copy, a
// colour kept by the colour editor. A step that changed nothing is not kept.
// It holds nothing of its own: the open step lives in the history, and the
// document and widgets are the state's current ones, which Open and New
// replace (so a new document starts with a fresh history).
class EditRecorder {
public:
    explicit EditRecorder(EditorState& state)
        : m_state(state)
    {
    }

    // Keep sprite i, or the one the pixel editor shows, or the palette, as
    // it is before the edit about to be made; opens a step when none is open.
    void keepSprite(int16_t i);
    void keepCurrentSprite();
    void keepPalette();
    // The edit is done: the open step is recorded (unless nothing changed).
    void finish();
    // The edit was withdrawn: the open step is forgotten.
    void withdraw();
    // A step is open, as during a paint stroke.
    bool editing() const;

    // Take back the last step, or bring back the last one taken back, and
    // redraw what it changed: the pixel editor's cells and cursor, the
    // thumbnails, the colour table. Nothing when there is no such step.
    void undo();
    void redo();

private:
    EditorState& m_state;
};

}  // namespace bp::shell
