#include "shell/MainScreen.h"

#include <new>
#include <string>

#include "doc/Document.h"
#include "files/PcxImage.h"
#include "gfx/Primitives.h"
#include "input/Input.h"
#include "input/Mouse.h"
#include "shell/CommandObserver.h"
#include "shell/CommandSupport.h"
#include "shell/Commands.h"
#include "shell/Dispatch.h"
#include "shell/EditorState.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/MenuEntries.h"
#include "shell/OpenNewCommands.h"
#include "shell/Preview.h"
#include "shell/Recovery.h"
#include "shell/SheetSettingsFile.h"
#include "shell/WindowTitle.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SheetView.h"
#include "sprite/SpriteList.h"
#include "ui/Colours.h"
#include "ui/InterfaceColours.h"
#include "ui/MenuBar.h"

namespace bp::shell {

namespace {

// Tells the watcher of the commands, if any, that the loop runs over `state`.
class LoopWatched {
public:
    // The observer is looked up once and kept, so the one told of the beginning is also the one
    // told of the end.
    explicit LoopWatched(const EditorState& state)
        : m_observer(commandObserver())
    {
        if (m_observer != nullptr)
            m_observer->loopBegins(state);
    }
    // Being a destructor, this reports the end on each way out of the loop, an exception included.
    ~LoopWatched()
    {
        if (m_observer != nullptr)
            m_observer->loopEnded();
    }
    // A copy would report the same end a second time.
    LoopWatched(const LoopWatched&) = delete;
    LoopWatched& operator=(const LoopWatched&) = delete;

private:
    CommandObserver* m_observer;
};

bool buildWidgets(EditorState& state)
{
    state.forms = std::make_unique<Forms>();
    state.forms->buildEntryFields(state.screen, &state.font, ui::kTextColour, ui::kEntryTextColour);
    state.forms->buildDialogs(state.screen, &state.font, ui::kTextColour);

    state.document = std::make_unique<doc::Document>(doc::Document::kStartCount, doc::Document::kStartWidth,
                                                     doc::Document::kStartHeight);
    const files::PcxResult blank = state.document->makeBlank();
    if (blank == files::PcxResult::NoDefaultPalette) {
        (void)tellOk(state, "Cannot find 'DEFAULT.PAL'");
        return false;
    }
    if (blank != files::PcxResult::Ok) {
        (void)tellOk(state, "Not enough memory");
        return false;
    }

    showMainScreen(state);
    state.waitPanel = makeWaitPanel(state.screen, &state.font);
    state.sheetView = std::make_unique<sprite::SheetView>(state.screen);
    return true;
}

}  // namespace

bool chooseInterfaceColours(const EditorState& state)
{
    return ui::interfaceColours().choose(state.document->palette());
}

void clearScreen(const EditorState& state)
{
    gfx::fillRect(0, 0, gfx::kSurfaceWidth - 1, gfx::kSurfaceHeight - 1, ui::shown(0), state.screen);
}

void redrawMainScreen(EditorState& state)
{
    input::PointerSuspended hidden;
    state.menuBar->hide();
    state.spriteList->hide();
    clearScreen(state);
    state.menuBar->show();
    // The picker's show makes colour 0 current; its cursor stays where it was.
    doc::CurrentColour& current = state.document->currentColour();
    const uint8_t colour = current.index();
    state.picker->show();
    current.set(colour);
    state.editor->show();
    state.spriteList->show();
}

void showMainScreen(EditorState& state)
{
    chooseInterfaceColours(state);
    clearScreen(state);
    state.menuBar = std::make_unique<ui::MenuBar>(ui::Rect { 0, 0, 319, 17 }, ui::kWidgetColours, ui::kBevelWidth,
                                                  barMenus(),
                                                  ui::DrawContext { state.screen, &state.font }, ui::kTextColour);
    state.menuBar->show();

    state.picker = makePicker(state, *state.document);
    sprite::SheetView::applyPalette(*state.document);
    state.picker->show();

    state.editor = makeEditor(state, *state.document, *state.picker);
    state.editor->show();

    state.spriteList = makeSpriteList(state, *state.document);
    state.spriteList->show();
}

bool buildMainScreen(EditorState& state)
{
    // Running out of memory at any step ends up here and is told like the other failures. Other
    // exceptions pass through.
    try {
        return buildWidgets(state);
    } catch (const std::bad_alloc&) {
        (void)tellOk(state, "Not enough memory");
        return false;
    }
}

namespace {

// Opens what `start` names; Closed when a close request ended one of the
// messages on the way (the rest is not opened).
Outcome openNamedAtStart(EditorState& state, const StartOptions& start)
{
    if (!start.sheet.empty()) {
        // Sizes not given are the sheet's settings file's, or without one
        // the Open dialog's: those of the set in place.
        const doc::Document& current = *state.document;
        const auto settings = settingsOf(start.sheet);
        auto orKnown = [](const std::string& text, int value) { return text.empty() ? std::to_string(value) : text; };
        const std::string width = orKnown(start.widthText, settings ? settings->width : current.spriteWidth());
        const std::string height = orKnown(start.heightText, settings ? settings->height : current.spriteHeight());
        const std::string count = orKnown(start.countText, settings ? settings->count : current.spriteCount());
        if (openFromFields(state, start.sheet, width, height, count) == Outcome::Closed)
            return Outcome::Closed;
    }
    if (!start.palette.empty())
        return openPaletteNamed(state, start.palette);
    return Outcome::Done;
}

}  // namespace

EditorEnd editUntilExit(EditorState& state, const StartOptions& start)
{
    input::mouse().show();
    // The answer is kept instead of returning, because the journal must start in either case. That
    // is why startJournal stands left of the ||: the other way round, it would be skipped after a
    // close request.
    const bool closedAtOpen = openNamedAtStart(state, start) == Outcome::Closed;
    // A close request while a recovery is offered is answered as any other.
    const bool closed = startJournal(state, !closedAtOpen) || closedAtOpen;
    // A request still waiting goes in as the first command, so its question comes before any input
    // is polled.
    const EditorEnd end = commandLoop(state, closed ? Command::CloseRequest : Command::None);
    endJournal(state);
    return end;
}

EditorEnd commandLoop(EditorState& state, Command first)
{
    const LoopWatched watched(state);
    WindowTitle title;
    Command next = first;
    for (;;) {
        title.show(*state.document, state.editor->modeName());
        if (writeJournal(state) && next == Command::None)
            next = Command::CloseRequest;
        // The preview rests with the menus: one open may cover the list.
        if (state.menuBar->getOpenMenu() == 0)
            tickPreview(state);
        const Command command = next != Command::None ? next : pollCommand(state);
        next = Command::None;
        if (command == Command::None)
            continue;
        // A request to close the program is answered with Exit's question.
        const bool answersClose = command == Command::CloseRequest;
        const Outcome outcome = carryOutCommand(state, answersClose ? Command::Exit : command);
        if (outcome == Outcome::Quit)
            return answersClose ? EditorEnd::Closed : EditorEnd::Exited;
        if (outcome == Outcome::Closed) {
            // A close request ended a dialog, message or view of the
            // command, which went no further: the question comes now.
            state.menuBar->closeMenu();
            next = Command::CloseRequest;
        }
    }
}

Command pollCommand(EditorState& state)
{
    const input::Event event = input::devices().pollInput();
    if (event.isClose()) {
        // Whatever menu is open closes for the question.
        state.menuBar->closeMenu();
        return Command::CloseRequest;
    }
    return dispatchEvent(state, event);
}

}  // namespace bp::shell
