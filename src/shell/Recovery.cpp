/*
 * Keeps unsaved work across a crash by way of journal files in one folder. At start-up
 * startJournal names this run's journal, walks the leftovers through offerOne, then begins and
 * writes its own. Afterwards writeJournal adds records between events, and endJournal deletes the
 * file. beginJournal, writeJournal and endJournal do nothing while the state's journal pointer is
 * null.
 */
#include "shell/Recovery.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <new>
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

// One leftover journal: read while held, then offered, moved aside or removed.
Offer offerOne(EditorState& state, const platform::JournalFolder& folder, const std::filesystem::path& path,
            bool& damageTold)
{
    doc::journal::Contents contents;
    {
        // The hold ends with this block, before any question is asked; contents is declared
        // outside so that the set read outlives it.
        const platform::HeldJournal held(path);
        std::vector<uint8_t> bytes;
        if (!held.held() || !held.read(bytes))
            return Offer::Passed;
        try {
            contents = doc::journal::read(bytes, state.screen);
        } catch (const std::bad_alloc&) {
            return Offer::Passed;
        }
    }
    if (contents.document == nullptr) {
        // One message per start is enough: after the first, further corrupt journals are moved
        // aside silently. A move that fails is passed over without a message too.
        if (folder.moveAside(path).empty() || damageTold)
            return Offer::Passed;
        damageTold = true;
        return tellOk(state, "Journal is corrupt - moved aside") == ui::DialogResult::Closed ? Offer::Closed
                                                                                             : Offer::Passed;
    }
    input::mouse().show();
    const ui::DialogResult answer =
        tell(state, recoveryQuestion(contents.document->fileName()), ui::Button::Yes | ui::Button::No, ui::kTextColour);
    // A request to close is no answer: the journal stays for the next start.
    if (answer == ui::DialogResult::Closed)
        return Offer::Closed;
    if (answer != ui::DialogResult::Yes) {
        ::unlink(path.c_str());
        return Offer::Declined;
    }
    // The old file goes only once the recovered set is in a working journal of this run; deleted
    // earlier, a failure here would lose the unsaved work.
    if (!takeDocument(state, std::move(contents.document), true))
        return tellOk(state, "Not enough memory") == ui::DialogResult::Closed ? Offer::Closed : Offer::Passed;
    // The set is in this program's journal now.
    if (state.journal->working())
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
        const Offer answer = offerOne(state, folder, path, damageTold);
        if (CommandObserver* observer = commandObserver(); observer != nullptr && answer != Offer::Passed)
            observer->recoveryOffered(answer == Offer::Recovered, state);
        recovered = answer == Offer::Recovered;
        closed = answer == Offer::Closed;
        if (recovered || closed)
            break;
    }
    // takeDocument has already begun the journal for a recovered set, as changed; beginning it
    // again here would mark that set unchanged.
    if (!recovered)
        beginJournal(state, false);
    // The write stands first so that it still happens when a question was closed.
    return writeJournal(state) || closed;
}

void beginJournal(EditorState& state, bool changed)
{
    if (state.journal)
        state.journal->begin(*state.document, changed, now());
}

bool writeJournal(EditorState& state)
{
    // An open history step or a running drag is a half-made change; its records wait for a later
    // call.
    if (!state.journal || state.document->history().isOpen() || state.editor->isDragging())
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
