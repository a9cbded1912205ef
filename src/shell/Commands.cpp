#include "shell/Commands.h"

#include <array>

#include "shell/AnimationCommands.h"
#include "shell/ColourCommands.h"
#include "shell/CommandObserver.h"
#include "shell/EditingCommands.h"
#include "shell/EditorState.h"
#include "shell/FileCommands.h"
#include "shell/OpenNewCommands.h"
#include "sprite/PixelEditor.h"

namespace bp::shell {

namespace {

struct Handler {
    Command command;
    Outcome (*run)(EditorState& state);
};

using sprite::PixelEditor;

// Every command that has a handler, once.
constexpr std::array kHandlers = {
    Handler { Command::Open, openCommand },
    Handler { Command::New, newCommand },
    Handler { Command::Save, saveCommand },
    Handler { Command::SaveAs, saveAsCommand },
    Handler { Command::OpenPalette, openPaletteCommand },
    Handler { Command::SavePalette, savePaletteCommand },
    Handler { Command::SavePaletteAs, savePaletteCommand },
    Handler { Command::Exit, exitCommand },
    Handler { Command::Copy, copyCommand },
    Handler { Command::Clear,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.fillAll(0); }); } },
    Handler { Command::ColourFill,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t c) { e.fillAll(c); }); } },
    Handler { Command::ScrollLeft,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.scrollLeft(); }); } },
    Handler { Command::ScrollRight,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.scrollRight(); }); } },
    Handler { Command::ScrollUp,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.scrollUp(); }); } },
    Handler { Command::ScrollDown,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.scrollDown(); }); } },
    Handler { Command::FlipHorizontal,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.flipHorizontal(); }); } },
    Handler { Command::FlipVertical,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.flipVertical(); }); } },
    Handler { Command::Invert,
              [](EditorState& s) { return spriteCommand(s, [](PixelEditor& e, uint8_t) { e.invert(); }); } },
    Handler { Command::EditColour, editColourCommand },
    Handler { Command::QuickAnimate, quickAnimateCommand },
    Handler { Command::FullAnimate, fullAnimateCommand },
    Handler { Command::GridOn, gridOnCommand },
    Handler { Command::GridOff, gridOffCommand },
    Handler { Command::View, viewCommand },
};

}  // namespace

Outcome carryOutCommand(EditorState& state, Command command)
{
    CommandObserver* observer = commandObserver();
    if (observer != nullptr)
        observer->commandBegins(command, state);
    Outcome outcome = Outcome::Done;
    for (const Handler& handler : kHandlers) {
        if (handler.command == command) {
            outcome = handler.run(state);
            break;
        }
    }
    if (observer != nullptr)
        observer->commandEnded(command, outcome, state);
    return outcome;
}

}  // namespace bp::shell
