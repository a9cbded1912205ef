#include "shell/ColourCommands.h"

#include "doc/Document.h"
#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "sprite/ColourEditor.h"
#include "ui/Colours.h"

namespace bp::shell {

Outcome editColourCommand(EditorState& state)
{
    doc::Document& document = *state.document;
    // The editor writes the document's own palette, so everything that shows
    // or saves it agrees once OK is chosen.
    sprite::ColourEditor editor(ui::Rect { 25, 25, 295, 180 }, ui::kWidgetColours, ui::kBevelWidth,
                                ui::DrawContext { state.screen, &state.font }, ui::Caption { "Edit Color", ui::kTextColour },
                                3, document.palette(), document.currentColour().index());
    // Chosen by keys over the pixel editor, the pointer may be hidden; the
    // dialog is worked with it.
    input::mouse().show();
    // A colour kept with OK is one step of the history; the colour table
    // follows the palette when it is undone.
    document.beginColourEdit();
    if (const ui::DialogResult answer = editor.run(); answer != ui::DialogResult::OK) {
        document.withdrawColourEdit();
        return declined(answer);
    }
    document.keepColourEdit();
    return Outcome::Done;
}

}  // namespace bp::shell
