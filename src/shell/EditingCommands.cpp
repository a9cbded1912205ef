#include "shell/EditingCommands.h"

#include <vector>

#include "doc/Document.h"
#include "files/FieldParsing.h"
#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/Dispatch.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "sprite/SpriteSet.h"
#include "ui/Dialog.h"
#include "ui/MenuBar.h"

namespace bp::shell {

void copyCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->copySprite();
    if (dialog.run() != ui::button::OK)
        return;
    const std::vector<const char*> texts = dialog.getTexts();
    int16_t source = 0;
    int16_t destination = 0;
    sprite::SpriteSet& sprites = state.document->sprites();
    if (files::parseCopySprite(texts[0], texts[1], sprites.frameCount(), source, destination) !=
        files::ParseResult::Accepted) {
        tellOk(state, "Bad sprite number");
    } else {
        sprites.copyFrame(destination, source);
        state.spriteList->show();
        if (state.spriteList->currentIndex() == destination)
            state.editor->setPixels(sprites.frame(destination));
    }
    input::mouse().show();
}

void bitmapCommand(EditorState& state, int16_t code)
{
    sprite::PixelEditor& editor = *state.editor;
    state.menuBar->closeMenu();
    switch (code) {
    case command::Clear:
        editor.fillAll(0);
        break;
    case command::ColourFill:
        editor.fillAll(state.document->currentColour().index());
        break;
    case command::ScrollLeft:
        editor.scrollLeft();
        break;
    case command::ScrollRight:
        editor.scrollRight();
        break;
    case command::ScrollUp:
        editor.scrollUp();
        break;
    case command::ScrollDown:
        editor.scrollDown();
        break;
    case command::FlipHorizontal:
        editor.flipHorizontal();
        break;
    case command::FlipVertical:
        editor.flipVertical();
        break;
    case command::Invert:
        editor.invert();
        break;
    default:
        return;
    }
    state.spriteList->refreshCurrent();
}

void gridOnCommand(EditorState& state)
{
    state.editor->showGrid();
}

void gridOffCommand(EditorState& state)
{
    state.editor->hideGrid();
}

}  // namespace bp::shell
