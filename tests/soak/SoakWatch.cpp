/*
 * Compares what the editor holds and shows around menus and commands, and throws SoakFailure at
 * the first difference. beforePoll copies the screen before a menu can open and compares it once
 * the menu has closed without a command. commandBegins copies the screen, colours and file, and
 * commandEnded picks its checks by command and outcome. Both paths share m_running, which holds
 * back the menu checks inside a command, and the count of commands, which tells a choice from a
 * menu merely closed. killNow keeps the set of a killed program, which recoveryOffered matches
 * against a set recovered later.
 */
#include "SoakWatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "gfx/Surface.h"
#include "platform/KeyCodes.h"
#include "platform/PngWriter.h"
#include "shell/EditorState.h"
#include "sprite/PixelEditor.h"
#include "ui/Colours.h"
#include "ui/InterfaceColours.h"
#include "ui/MenuBar.h"
#include "sprite/SpriteList.h"
#include "TestSupport.h"

namespace bp::soak {

namespace {

namespace key = platform::key;

using shell::Command;
using shell::Outcome;

// Commands that, carried out, leave the screen memory as it was (Edit Color
// and Open Palette change only the colour table).
bool keepsScreen(Command command)
{
    // A command not listed here has its screen compared only when it was withdrawn, so a new
    // command that leaves the screen alone must be added to be held to that when done.
    switch (command) {
    case Command::EditColour:
    case Command::Save:
    case Command::SaveAs:
    case Command::OpenPalette:
    case Command::SavePalette:
    case Command::SavePaletteAs:
    case Command::QuickAnimate:
    case Command::FullAnimate:
    case Command::View:
    case Command::Help:
    case Command::Animations: return true;
    default: return false;
    }
}

// Of those, the ones that also leave the colour table as it was.
bool keepsColours(Command command)
{
    return keepsScreen(command) && command != Command::OpenPalette && command != Command::EditColour;
}

std::string commandText(Command command, Outcome outcome)
{
    // Indexed by the number of the Outcome: the words must keep the order of its enumerators, and
    // an outcome beyond the fourth would read past the array.
    static const char* const kOutcomes[] = { "done", "withdrawn", "quit", "closed" };
    return "command " + std::to_string(static_cast<int>(command)) + " (" +
           kOutcomes[static_cast<int>(outcome)] + ")";
}

}  // namespace

// Both screen copies get their full size here, because the later memcpy calls write through data()
// and never resize. The generator and folder are held by reference and must outlive the watch.
SoakWatch::SoakWatch(const SoakGenerator& generator, const SoakFolder& folder)
    : m_generator(generator)
    , m_folder(folder)
    , m_screenUnderMenu(gfx::kSurfaceBytes)
    , m_screenBefore(gfx::kSurfaceBytes)
{
}

// Call before a run's first poll, since beforePoll and commandBegins use m_machine. The counts and
// the killed sets stay, as they span the runs. m_running is cleared so that a command left without
// its commandEnded cannot hold back the new run's checks.
void SoakWatch::startRun(platform::HeadlessMachine& machine)
{
    m_machine = &machine;
    m_editor = nullptr;
    m_running = false;
    // A press still held when the last run was killed belongs to that
    // program: the new one has its own menus, sprites and colours.
    m_openMenu = 0;
    m_menuCheckPending = false;
}

// The state is borrowed, not copied: it must live until loopEnded, killNow or startRun drops the
// pointer. Without it beforePoll makes no menu check and killNow refuses.
void SoakWatch::loopBegins(const shell::EditorState& state)
{
    m_editor = &state;
    m_openMenu = 0;
}

void SoakWatch::loopEnded() { m_editor = nullptr; }

void SoakWatch::beforePoll(const platform::InputStep& step)
{
    // With m_beganAt at 1000 this throws once stepsMade() reaches 201001. It stands before the
    // return below because that return is taken during a command.
    if (m_running && m_generator.stepsMade() - m_beganAt > kCommandPollLimit)
        throw SoakFailure("a command has not ended after " + std::to_string(kCommandPollLimit) + " polls");
    if (m_editor == nullptr || m_running)
        return;

    // A menu opens only for an Alt key of its title or the pointer on the
    // bar: the screen as it is before such a step is the one a menu closed
    // without a choice must leave. A press or drag that closed it is spent:
    // until the button is let go the pointer only moves the cell cursor, as
    // it does without a button, and nothing is painted, picked or chosen.
    using Kind = platform::InputStep::Kind;
    const int16_t open = m_editor->menuBar->getOpenMenu();
    // m_openMenu is still the menu of the poll before. A command chosen from the menu raises the
    // count when it ends: opened at 7, the count is then 8 and nothing is compared. Going straight
    // from one menu to another is no closing either, as open is not 0.
    if (m_openMenu != 0 && open == 0 && m_counts.commands == m_commandsAtOpening) {
        ++m_counts.menusClosed;
        compareUnderMenu();
        // A menu closed with no button down leaves no press to follow, so the editing state, which
        // copies every sprite, is taken only when one is held.
        m_menuCheckPending = m_machine->buttonsDown() != 0;
        if (m_menuCheckPending)
            m_spentFrom = EditingState::of(*m_editor);
    } else if (m_menuCheckPending) {
        // Another menu, a finished command or a waiting key may change the editor for its own
        // reasons, so a difference would no longer prove anything about the press. The check is
        // given up without a count.
        if (open != 0 || m_counts.commands != m_commandsAtOpening || m_machine->keysBuffered() != 0) {
            m_menuCheckPending = false;
        } else if (m_machine->buttonsDown() == 0) {
            m_menuCheckPending = false;
            ++m_counts.spentPresses;
            if (!(EditingState::of(*m_editor) == m_spentFrom))
                throw SoakFailure("the press or drag that closed a menu acted on the editor before it was let go"
                                  " (a sprite, the current colour or the current sprite changed)");
        }
    }
    // The same holds for a key about to arrive: it could act before the release is seen at a later
    // poll.
    if (m_menuCheckPending && step.kind == Kind::Key)
        m_menuCheckPending = false;
    m_openMenu = open;
    // The copy must not be taken now: with a menu open it would hold the menu itself and replace
    // the picture from before it.
    if (open != 0 || m_menuCheckPending)
        return;
    // Only these two kinds are taken to bring a new pointer position; for the others the pointer
    // stays where the machine has it.
    const bool moves = step.kind == Kind::MoveTo || step.kind == Kind::ReleaseAt;
    const int y = moves ? step.y : m_machine->pointerY();
    const bool titleKey = step.kind == Kind::Key &&
                          (step.value == key::AltF || step.value == key::AltB ||
                           step.value == key::AltC || step.value == key::AltA ||
                           step.value == key::AltM);
    // The copy is renewed at each such poll while no menu is open, so the last one before an
    // opening is the one compared. The count is stored with it, so that the two belong to the same
    // moment.
    if (titleKey || y <= 18) {
        std::memcpy(m_screenUnderMenu.data(), m_editor->screen, gfx::kSurfaceBytes);
        m_commandsAtOpening = m_counts.commands;
    }
}

SoakWatch::EditingState SoakWatch::EditingState::of(const shell::EditorState& state)
{
    EditingState editing;
    const doc::SpriteSet& sprites = state.document->sprites();
    // One byte a pixel, frames end to end: 10 sprites of 16 x 16 give 10 x 256 = 2560 bytes.
    const std::size_t frameBytes = static_cast<std::size_t>(sprites.width() * sprites.height());
    for (int16_t i = 0; i < sprites.frameCount(); ++i)
        editing.pixels.insert(editing.pixels.end(), sprites.frame(i), sprites.frame(i) + frameBytes);
    editing.colour = state.document->currentColour().index();
    editing.sprite = state.document->currentSprite();
    editing.page = state.spriteList->getCurrentPage();
    return editing;
}

void SoakWatch::compareUnderMenu() const
{
    if (std::memcmp(m_screenUnderMenu.data(), m_editor->screen, gfx::kSurfaceBytes) == 0)
        return;
    // No colour table was kept when the menu opened, so both pictures are written in the present
    // colours; only the pixels of the earlier one are from before.
    const std::filesystem::path after = test::savePicture(*m_machine, "soak-after");
    platform::writeIndexedPng((after.parent_path() / "soak-before.png").string(), m_screenUnderMenu.data(), 320, 200,
                              m_machine->colours().data());
    throw SoakFailure("a menu closed without a choice and left the screen otherwise than before it opened"
                      " (pictures soak-before.png and soak-after.png)");
}

// There is one set of these fields, so a command must end before the next begins. m_fileBefore
// tells a file that was not read from one that was empty, which the bytes alone could not.
void SoakWatch::commandBegins(Command command, const shell::EditorState& state)
{
    m_running = true;
    m_beganAt = m_generator.stepsMade();
    std::memcpy(m_screenBefore.data(), state.screen, gfx::kSurfaceBytes);
    m_coloursBefore = m_machine->colours();
    m_interfaceBefore = ui::interfaceColours();
    m_nameBefore = state.document->fileName();
    m_fileBefore = SoakFolder::fileBytes(m_nameBefore, m_bytesBefore);
    m_paletteNameBefore = state.paletteFileName;
    (void)command;
}

void SoakWatch::commandEnded(Command command, Outcome outcome, const shell::EditorState& state)
{
    m_running = false;
    // Counted before any check and for every outcome, since beforePoll relies on this number to
    // see that a menu led to a command.
    ++m_counts.commands;
    auto& tally = m_counts.byCommand[static_cast<int>(command)];
    // The first number takes quit and closed commands as well as done ones; only withdrawn ones go
    // to the second.
    ++(outcome == Outcome::Withdrawn ? tally.second : tally.first);
    if (outcome == Outcome::Withdrawn)
        ++m_counts.withdrawn;
    if ((command == Command::QuickAnimate || command == Command::FullAnimate) && outcome == Outcome::Done)
        ++m_counts.animations;

    // A command that a close request ended may have made its change before
    // (a palette read before its message): it is held to what a done one keeps.
    const bool kept = outcome == Outcome::Done || outcome == Outcome::Closed;
    // A withdrawn command must leave both screen and colours, whatever it is. Open Palette shows
    // the difference: withdrawn, its colours are compared too; done, only the screen is.
    if (outcome == Outcome::Withdrawn || (kept && keepsScreen(command)))
        compareScreen(command, outcome, outcome == Outcome::Withdrawn || keepsColours(command), state);
    // A palette opened may give the interface other entries: the main screen
    // is then drawn again in them.
    if (kept && keepsScreen(command) && !(ui::interfaceColours() == m_interfaceBefore) &&
        state.screen[5 * 320 + 300] != ui::shown(ui::kWidgetColours.face))
        throw SoakFailure("the menu bar is not drawn in the interface's new face after " + commandText(command, outcome));

    // Must come before checkEditorShowsSprite, which indexes the frame by the editor's columns and
    // rows and relies on their matching the sprites.
    checkSizes(state);
    if (outcome != Outcome::Quit)
        checkEditorShowsSprite(state);

    const bool saved = (outcome == Outcome::Done && (command == Command::Save || command == Command::SaveAs));
    std::vector<uint8_t> now;
    // Quit does not say whether the sheet was saved on the way out, so the file tells: it is there
    // under the same name, and was absent or had other bytes when the command began. A save that
    // wrote identical bytes goes unnoticed and is not verified.
    const bool savedOnExit = outcome == Outcome::Quit && state.document->fileName() == m_nameBefore &&
                             SoakFolder::fileBytes(m_nameBefore, now) && (!m_fileBefore || now != m_bytesBefore);
    if (saved || savedOnExit)
        checkSavedSheet(state);
    // The name is read after the command, so Save Palette As is checked under the name the state
    // holds by then.
    if (outcome == Outcome::Done && (command == Command::SavePalette || command == Command::SavePaletteAs))
        checkSavedPalette(state, state.paletteFileName);

    m_folder.checkProtected();
}

SoakWatch::SetBytes SoakWatch::SetBytes::of(const shell::EditorState& state)
{
    const doc::Document& d = *state.document;
    // The file name is part of the comparison too: a recovered set with the right sprites under
    // another name matches none.
    SetBytes set { d.fileName(), d.spriteCount(), d.spriteWidth(), d.spriteHeight(), {}, {} };
    const std::size_t frameBytes = static_cast<std::size_t>(d.spriteWidth() * d.spriteHeight());
    for (int16_t i = 0; i < d.spriteCount(); ++i)
        set.sprites.insert(set.sprites.end(), d.sprites().frame(i), d.sprites().frame(i) + frameBytes);
    set.palette.assign(d.palette(), d.palette() + 768);
    return set;
}

bool SoakWatch::killNow()
{
    // A kill inside a command is ruled out, as is one without a working journal, which would leave
    // nothing to recover.
    if (m_editor == nullptr || m_running || !m_editor->journal || !m_editor->journal->working())
        return false;
    // In any of these cases the set in memory may be ahead of the journal, and the copy kept below
    // would not match what a later start recovers.
    if (m_editor->journal->pendingBytes() != 0 || m_editor->document->history().isOpen() || m_editor->editor->isDragging())
        return false;
    // A multiple of 9973 that falls at an unfit poll is passed over, not put off: if 19946 lies
    // within a command, the next chance is 29919. Depending only on the step count, the kills
    // repeat with the seed.
    if (m_generator.stepsMade() % 9973 != 0)
        return false;
    ++m_counts.kills;
    m_killedSets.push_back(SetBytes::of(*m_editor));
    m_editor = nullptr;
    return true;
}

void SoakWatch::recoveryOffered(bool recovered, const shell::EditorState& state)
{
    ++m_counts.offers;
    // An offer declined leaves its set in the list, where a later recovery may still match it.
    if (!recovered)
        return;
    ++m_counts.recoveries;
    const SetBytes set = SetBytes::of(state);
    const auto found = std::find(m_killedSets.begin(), m_killedSets.end(), set);
    if (found == m_killedSets.end())
        throw SoakFailure("the set recovered after a kill (" + set.name + ", " + std::to_string(set.count) +
                          " sprites) is none of the sets the killed programs had");
    // Just the one match goes, so two kills with equal sets allow two recoveries, and a set
    // recovered once too often fails.
    m_killedSets.erase(found);
}

void SoakWatch::compareScreen(Command command, Outcome outcome, bool colours, const shell::EditorState& state)
{
    ++m_counts.screensCompared;
    // A palette loaded may draw the interface with other entries: a pixel of
    // an interface colour may then show that colour's new entry, and nothing
    // else may change.
    const auto redrawn = [&](uint8_t before, uint8_t after) {
        // A differing pixel passes only if one and the same interface colour had the old entry and
        // has the new one. If colour 7 went from entry 7 to 12, a pixel from 7 to 12 passes, but 7
        // to 13 needs another colour that made that change.
        for (int16_t colour = 0; colour < 16; ++colour)
            if (m_interfaceBefore.shown(colour) == before && ui::shown(colour) == after)
                return true;
        return false;
    };
    // The bounds start inside out, so the first differing pixel sets all four and x2 stays -1 when
    // there is none. A single pixel at 40,10 is reported as 40,10 - 40,10.
    int x1 = 320, y1 = 200, x2 = -1, y2 = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (const uint8_t before = m_screenBefore[static_cast<std::size_t>(y * 320 + x)],
                after = state.screen[y * 320 + x];
                before != after && !redrawn(before, after)) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    if (x2 >= 0) {
        const std::filesystem::path after = test::savePicture(*m_machine, "soak-after");
        // The earlier picture is written in the colours copied with it, so a changed colour table
        // does not falsify it.
        platform::writeIndexedPng((after.parent_path() / "soak-before.png").string(), m_screenBefore.data(), 320,
                                  200, m_coloursBefore.data());
        std::ostringstream what;
        what << "the screen differs after " << commandText(command, outcome) << " from before it, in " << x1 << ","
             << y1 << " - " << x2 << "," << y2 << " (pictures soak-before.png and soak-after.png)";
        throw SoakFailure(what.str());
    }
    if (colours && m_machine->colours() != m_coloursBefore)
        throw SoakFailure("the colour table differs after " + commandText(command, outcome) + " from before it");
}

void SoakWatch::checkSizes(const shell::EditorState& state) const
{
    const doc::Document& document = *state.document;
    const doc::SpriteSet& sprites = document.sprites();
    std::ostringstream what;
    // The order matters: the current sprite is proved in range before its frame is asked for. That
    // last test compares addresses, so an editor working on an equal copy of the frame fails too.
    if (state.editor->getColumns() != sprites.width() || state.editor->getRows() != sprites.height())
        what << "the pixel editor shows " << state.editor->getColumns() << " x " << state.editor->getRows()
             << " cells for sprites of " << sprites.width() << " x " << sprites.height();
    else if (state.spriteList->getSpriteCount() != sprites.frameCount())
        what << "the sprite list shows " << state.spriteList->getSpriteCount() << " sprites of "
             << sprites.frameCount();
    else if (state.document->currentSprite() < 0 || state.document->currentSprite() >= sprites.frameCount())
        what << "the current sprite " << state.document->currentSprite() << " is not one of "
             << sprites.frameCount();
    else if (state.editor->framePixels() != sprites.frame(state.document->currentSprite()))
        what << "the pixel editor edits another frame than the current sprite " << state.document->currentSprite();
    if (!what.str().empty())
        throw SoakFailure(what.str());
}

void SoakWatch::checkEditorShowsSprite(const shell::EditorState& state)
{
    // The middle of every cell but the cursor's shows the sprite's pixel, when
    // the cells are large enough to have a middle apart from their lines; a
    // cell of colour 0 shows the onion skin's checker there, if it has one:
    // a neighbour's colour, colour 0 or the grey it shows a dark colour on.
    const sprite::PixelEditor& editor = *state.editor;
    const int16_t width = editor.getCellWidth();
    const int16_t height = editor.getCellHeight();
    // Cells this small are left out and not counted, so editorsCompared tells how often the pixels
    // were really looked at.
    if (width < 4 || height < 4)
        return;
    ++m_counts.editorsCompared;
    const int x1 = editor.getRect().x1;
    const int y1 = editor.getRect().y1;
    const uint8_t* frame = editor.framePixels();
    const std::array<const uint8_t*, 2> onion { editor.onionPixels(sprite::OnionSkin::Previous),
                                                editor.onionPixels(sprite::OnionSkin::Next) };
    // The mirror's axes run through the middle cells of an odd side.
    const doc::Mirror mirror = editor.mirror();
    // A left-right mirror has its axis down a column, a top-bottom one along a row. With 15
    // columns the axis crosses column 7, whose middles are not compared; with 16 it runs between
    // cells and none is left out.
    const bool acrossColumns = mirror == doc::Mirror::LeftRight || mirror == doc::Mirror::Both;
    const bool acrossRows = mirror == doc::Mirror::TopBottom || mirror == doc::Mirror::Both;
    const auto onAxis = [&](int16_t k, int16_t j) {
        return (acrossColumns && editor.getColumns() % 2 == 1 && k == editor.getColumns() / 2) ||
               (acrossRows && editor.getRows() % 2 == 1 && j == editor.getRows() / 2);
    };
    for (int16_t j = 0; j < editor.getRows(); ++j)
        for (int16_t k = 0; k < editor.getColumns(); ++k) {
            if ((k == editor.getCol() && j == editor.getRow()) || onAxis(k, j))
                continue;
            // With x1 at 20 and cells 8 wide, column 3 is sampled at 20 + 24 + 4 = 48.
            const auto x = static_cast<int16_t>(x1 + k * width + width / 2);
            const auto y = static_cast<int16_t>(y1 + j * height + height / 2);
            const uint8_t shown = state.screen[y * 320 + x];
            const std::size_t at = static_cast<std::size_t>(j * editor.getColumns() + k);
            const uint8_t held = frame[at];
            // Serves the message alone: it names the neighbours' colours under an empty cell and
            // has no part in the verdict.
            std::string under;
            for (const uint8_t* neighbour : onion)
                if (held == 0 && neighbour != nullptr && neighbour[at] != 0)
                    under += " over " + std::to_string(neighbour[at]);
            // faceColour is given the screen point as well as the cell, so it must be the very
            // point sampled above.
            const uint8_t expected = held != 0 ? held : editor.faceColour(k, j, x, y);
            if (shown != expected)
                throw SoakFailure("the pixel editor shows colour " + std::to_string(shown) + " in cell " +
                                  std::to_string(k) + "," + std::to_string(j) + " of the current sprite, which holds " +
                                  std::to_string(held) + under);
        }
}

void SoakWatch::checkSavedSheet(const shell::EditorState& state)
{
    ++m_counts.sheetsVerified;
    const doc::Document& document = *state.document;
    // Loading goes into a second document of the same size, so the one being edited stays
    // untouched and can serve as the measure.
    doc::Document copy(document.spriteCount(), document.spriteWidth(), document.spriteHeight());
    const std::string& name = document.fileName();
    if (copy.load(name) != files::PcxResult::Ok)
        throw SoakFailure("the sheet saved as " + name + " does not load");
    const std::size_t frameBytes = static_cast<std::size_t>(document.spriteWidth() * document.spriteHeight());
    for (int16_t i = 0; i < document.spriteCount(); ++i)
        if (std::memcmp(copy.sprites().frame(i), document.sprites().frame(i), frameBytes) != 0)
            throw SoakFailure("sprite " + std::to_string(i + 1) + " of the sheet saved as " + name +
                              " loads back otherwise");
    if (std::memcmp(copy.palette(), document.palette(), 768) != 0)
        throw SoakFailure("the palette of the sheet saved as " + name + " loads back otherwise");
}

void SoakWatch::checkSavedPalette(const shell::EditorState& state, const std::string& name)
{
    ++m_counts.palettesVerified;
    // Only the palette is read back, and it is held against the document's own, not against the
    // colour table on the screen.
    files::PcxImage image;
    if (image.loadPalette(name) != files::PcxResult::Ok)
        throw SoakFailure("the palette saved as " + name + " does not load");
    if (std::memcmp(image.palette(), state.document->palette(), 768) != 0)
        throw SoakFailure("the palette saved as " + name + " loads back otherwise");
}

}  // namespace bp::soak
