#include "shell/Recovery.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "doc/Document.h"
#include "doc/JournalFormat.h"
#include "doc/JournalWriter.h"
#include "input/Mouse.h"
#include "platform/JournalFiles.h"
#include "platform/Machine.h"
#include "shell/CommandObserver.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/OpenNewCommands.h"
#include "shell/SheetSettingsFile.h"
#include "sprite/PixelEditor.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"

namespace bp::shell {

namespace {

constexpr std::string_view kQuestion = "Recover unsaved work? ";
constexpr std::string_view kUnnamed = "(unnamed)";
// What a message box shows of one line.
constexpr std::size_t kLineLength = 34;

uint64_t now() { return platform::machine().microsecondsNow(); }

enum class Offer : uint8_t { Recovered, Declined, Passed, Closed };

// Takes a journal whose end is damaged out of the offers, and says so. Closed
// when a close request ended the message.
Offer setAside(EditorState& state, const platform::JournalFolder& folder, const std::filesystem::path& path,
               Offer offer)
{
    if (folder.moveAside(path).empty())
        return offer;
    return tellOk(state, "Journal end damaged - moved aside") == ui::DialogResult::Closed ? Offer::Closed : offer;
}

// One leftover journal: read while held, then offered, moved aside or removed.
// `closedAfter` when a close request ended a message after the set was
// recovered.
Offer offerOne(EditorState& state, const platform::JournalFolder& folder, const std::filesystem::path& path,
               bool& damageTold, bool& closedAfter)
{
    doc::journal::Contents contents;
    {
        platform::HeldJournal held(path);
        if (!held.held())
            return Offer::Passed;
        // Far longer than any journal this program writes: never read.
        if (held.size() > doc::journal::kLongestJournal) {
            contents.problem = "longer than any journal";
        } else {
            try {
                contents = doc::journal::read([&held](std::span<uint8_t> into) { return held.readSome(into); });
            } catch (const std::bad_alloc&) {
                return Offer::Passed;
            }
            if (held.failed())
                return Offer::Passed;
        }
    }
    if (contents.document == nullptr) {
        if (folder.moveAside(path).empty() || damageTold)
            return Offer::Passed;
        damageTold = true;
        return tellOk(state, "Journal is corrupt - moved aside") == ui::DialogResult::Closed ? Offer::Closed
                                                                                             : Offer::Passed;
    }
    // The set as far as the journal is whole is offered; the rest of it is
    // kept aside whatever the answer.
    const bool damagedEnd = !contents.problem.empty();
    input::mouse().show();
    const ui::DialogResult answer =
        tell(state, recoveryQuestion(contents.document->fileName()), ui::Button::Yes | ui::Button::No, ui::kTextColour);
    // A request to close is no answer: the journal stays for the next start.
    if (answer == ui::DialogResult::Closed)
        return Offer::Closed;
    if (answer != ui::DialogResult::Yes) {
        if (damagedEnd)
            return setAside(state, folder, path, Offer::Declined);
        ::unlink(path.c_str());
        return Offer::Declined;
    }
    // Its colour cycle ranges are the document's, as the journal's steps left
    // them (an earlier version's journal keeps them in its settings alone).
    std::optional<std::vector<gfx::CycleRange>> cycles;
    if (contents.cycles)
        cycles = contents.document->cycles();
    if (!takeDocument(state, std::move(contents.document), true))
        return tellOk(state, "Not enough memory") == ui::DialogResult::Closed ? Offer::Closed : Offer::Passed;
    // Its named animations and players' fields: as the journal last had
    // them, or else from its settings file as last saved; the new journal
    // keeps those of the old.
    files::SheetSettings journalled;
    if (!contents.settings.empty()
        && files::parseSheetSettings(contents.settings, journalled) == files::SettingsRead::Ok) {
        useSettings(state, journalled);
        journalSettings(state);
    } else if (const auto settings = settingsOf(state.document->fileName())) {
        useSettings(state, *settings);
    }
    if (cycles)
        state.document->cycles() = std::move(*cycles);
    // The set is in this program's journal now.
    if (damagedEnd)
        closedAfter = setAside(state, folder, path, Offer::Recovered) == Offer::Closed;
    else if (state.journal->working())
        ::unlink(path.c_str());
    return Offer::Recovered;
}

}  // namespace

std::string recoveryQuestion(std::string_view fileName)
{
    std::string name = fileName.empty() ? std::string(kUnnamed) : std::filesystem::path(fileName).filename().string();
    // The question takes 22 of the 34 characters, leaving 12. A longer name keeps its last 9
    // behind three dots: spritesheet.dat becomes ...sheet.dat.
    const std::size_t room = kLineLength - kQuestion.size();
    if (name.size() > room)
        name = "..." + name.substr(name.size() - (room - 3));
    return std::string(kQuestion) + name;
}

bool startJournal(EditorState& state, bool offer)
{
    const platform::JournalFolder folder;
    folder.removeLeftoverTemporaries();
    state.journal = std::make_unique<doc::JournalWriter>(folder.freshName());
    bool damageTold = false;
    bool recovered = false;
    bool closed = false;
    for (const std::filesystem::path& path : offer ? folder.leftovers() : std::vector<std::filesystem::path> {}) {
        bool closedAfter = false;
        const Offer answer = offerOne(state, folder, path, damageTold, closedAfter);
        if (CommandObserver* observer = commandObserver(); observer != nullptr && answer != Offer::Passed)
            observer->recoveryOffered(answer == Offer::Recovered, state);
        recovered = answer == Offer::Recovered;
        closed = answer == Offer::Closed || closedAfter;
        if (recovered || closed)
            break;
    }
    if (!recovered)
        beginJournal(state, false);
    return writeJournal(state) || closed;
}

void beginJournal(EditorState& state, bool changed)
{
    if (state.journal)
        state.journal->begin(*state.document, changed, now());
}

bool writeJournal(EditorState& state)
{
    if (!state.journal)
        return false;
    if (state.document->history().isOpen()) {
        // The stroke so far; a pause in the drag wakes the loop for it.
        if (const std::optional<uint64_t> due = state.journal->writeStroke(now()))
            platform::machine().wakeWithin(*due);
        return false;
    }
    if (state.editor->isDragging())
        return false;
    state.journal->write(now());
    return state.journal->takeFailure() && tellOk(state, "Can't write journal") == ui::DialogResult::Closed;
}

void endJournal(EditorState& state)
{
    if (!state.journal)
        return;
    state.journal->remove();
    platform::JournalFolder().removeIfEmpty();
}

}  // namespace bp::shell
