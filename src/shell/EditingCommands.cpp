/*
 * Carries out the commands that copy or alter whole sprites and switch the grid. A sprite edit
 * runs between the recorder's keep and finish, which makes it one undo step, and the views of the
 * changed sprite are refreshed afterwards.
 */
#include "shell/EditingCommands.h"

#include <vector>

#include "doc/Document.h"
#include "doc/SpriteSet.h"
#include "files/FieldParsing.h"
#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/EditRecorder.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "ui/Dialog.h"
#include "ui/MenuBar.h"

namespace bp::shell {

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
        // Only the destination is overwritten, so only it is kept, and that must happen before the
        // copy.
        EditRecorder recorder(state);
        recorder.keepSprite(destination);
        sprites.copyFrame(destination, source);
        recorder.finish();
        state.spriteList->show();
        // With source 3 and destination 5, an editor showing 3 needs no redraw, while one showing
        // 5 does.
        if (state.spriteList->editorShows(destination))
            state.spriteList->refreshEditor();
    }
    input::mouse().show();
    return outcome;
}

Outcome spriteCommand(EditorState& state, SpriteOperation operation)
{
    state.menuBar->closeMenu();
    EditRecorder recorder(state);
    // Must precede the operation, since undo needs the old cells; an operation that changes
    // nothing leaves no step.
    recorder.keepCurrentSprite();
    operation(*state.editor, state.document->currentColour().index());
    recorder.finish();
    state.spriteList->refreshCurrent();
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
