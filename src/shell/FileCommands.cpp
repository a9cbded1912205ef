#include "shell/FileCommands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/Document.h"
#include "files/FieldParsing.h"
#include "files/PcxImage.h"
#include "input/Mouse.h"
#include "platform/FileNames.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "shell/Forms.h"
#include "shell/Recovery.h"
#include "shell/SheetSettingsFile.h"
#include "sprite/SheetView.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"
#include "ui/Modal.h"

namespace bp::shell {

namespace {

// Files the program itself needs, which no save may replace: the palette of
// every new sheet and the two start-up animations.
constexpr std::array<std::string_view, 3> kProtectedFiles = { "DEFAULT.PAL", "MELBAX.DAT", "VORLUNE.DAT" };

// When the typed name leads to a protected file (ignoring case), says so
// ("Cannot overwrite" and the file's name) and gives how the message ended;
// nothing when the name is free.
std::optional<ui::DialogResult> refusedAsProtected(const EditorState& state, std::string_view typed)
{
    for (std::string_view name : kProtectedFiles) {
        if (namesProtectedFile(typed, name))
            return tellOk(state, "Cannot overwrite " + std::string(name), ui::kTextColour);
    }
    return std::nullopt;
}

// Done for a sheet or palette written; otherwise the message for the failure
// and how the command ends after it.
Outcome tellWriteResult(const EditorState& state, files::PcxResult result)
{
    switch (result) {
    case files::PcxResult::Ok: return Outcome::Done;
    case files::PcxResult::CannotOpen: return declined(tellOk(state, "Can't open file"));
    case files::PcxResult::WriteFailed: return declined(tellOk(state, "Can't write file"));
    case files::PcxResult::NoMemory: return declined(tellOk(state, "Not enough memory"));
    default: return Outcome::Withdrawn;
    }
}

// Runs `write` with the wait panel up and returns its result. With
// suspendPointer the pointer is suspended meanwhile and shown again after.
template <typename Write>
files::PcxResult underWaitPanel(EditorState& state, bool suspendPointer, Write write)
{
    if (suspendPointer)
        input::mouse().suspend();
    state.waitPanel->show();
    const files::PcxResult result = write();
    state.waitPanel->hide();
    if (suspendPointer) {
        input::mouse().resume();
        input::mouse().show();
    }
    return result;
}

// Lays the sprites out and writes the sheet under the current name, with the
// wait panel up meanwhile, then its settings file beside it. The message for
// a failure comes after the panel has gone, so the pointer is back for it.
// Done when the sheet was written (Closed when a close request ended the
// message of a settings file that could not be written).
Outcome writeSheet(EditorState& state, bool suspendPointer)
{
    doc::Document& document = *state.document;
    const files::PcxResult result = underWaitPanel(state, suspendPointer, [&document] {
        document.layoutSheet();
        return document.sheet().save(document.fileName());
    });
    const Outcome outcome = tellWriteResult(state, result);
    if (outcome == Outcome::Done) {
        document.history().markSaved();
        // The journal starts again from the set as saved.
        beginJournal(state, false);
        return saveSettings(state);
    }
    return outcome;
}

// "Save File?" with Yes, No and Cancel.
ui::DialogResult askSaveFile(const EditorState& state, ui::OnClose onClose)
{
    input::mouse().show();
    return tell(state, "Save File?", ui::Button::Yes | ui::Button::No | ui::Button::Cancel, ui::kTextColour, onClose);
}

// "File exists - Overwrite?": Yes, No, or Closed.
ui::DialogResult askOverwrite(const EditorState& state)
{
    input::mouse().show();
    return tell(state, "File exists - Overwrite?", ui::Button::Yes | ui::Button::No, ui::kMessageColour);
}

// What Open Palette tells of a palette file it did not take.
std::string paletteRefusal(const std::optional<files::PaletteTextProblem>& problem)
{
    if (!problem)
        return "Can't open file";
    switch (problem->fault) {
    case files::PaletteTextProblem::Fault::NoColours: return "No colours in palette";
    case files::PaletteTextProblem::Fault::TooLarge: return "Palette file too large";
    case files::PaletteTextProblem::Fault::Line: break;
    }
    return "Bad palette - line " + std::to_string(problem->line);
}

}  // namespace

Outcome saveCommand(EditorState& state)
{
    const std::string& fileName = state.document->fileName();
    if (const auto refused = refusedAsProtected(state, fileName))
        return *refused == ui::DialogResult::Closed ? Outcome::Closed : saveAsCommand(state);
    if (platform::namesNothing(fileName))
        return saveAsCommand(state);
    return writeSheet(state, false);
}

Outcome saveAsCommand(EditorState& state)
{
    input::mouse().show();
    ui::FormDialog& dialog = state.forms->saveAs();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    const std::string text = dialog.getTexts()[0];
    if (const auto refused = refusedAsProtected(state, text))
        return declined(*refused);

    std::string name;
    if (files::parseSaveAs(text, name) == files::ParseResult::FileExists) {
        if (const ui::DialogResult answer = askOverwrite(state); answer != ui::DialogResult::Yes) {
            input::mouse().show();
            return declined(answer);
        }
    }
    // A failed write keeps the typed name, so a later Save tries that file
    // again rather than the one the user chose to leave alone.
    state.document->setFileName(name);
    return writeSheet(state, true);
}

Outcome exitCommand(EditorState& state)
{
    // The question is the answer to close requests too: more of them while
    // it is open are dropped.
    const ui::DialogResult answer = askSaveFile(state, ui::OnClose::Ignored);
    if (answer == ui::DialogResult::Cancel)
        return Outcome::Withdrawn;
    // Work the user asked to keep is never left unsaved: if the save did not
    // write, the program goes on (a close request during the save asks again).
    if (answer == ui::DialogResult::Yes) {
        if (const Outcome saved = saveCommand(state); saved != Outcome::Done)
            return saved == Outcome::Closed ? Outcome::Closed : Outcome::Withdrawn;
    }
    return Outcome::Quit;
}

Outcome saveChangesFirst(EditorState& state)
{
    if (!state.document->history().isModified())
        return Outcome::Done;
    // A close request ends this question as Cancel would: the one that
    // answers it is Exit's.
    const ui::DialogResult answer = askSaveFile(state, ui::OnClose::Ends);
    if (answer == ui::DialogResult::No)
        return Outcome::Done;
    if (answer == ui::DialogResult::Yes)
        return saveCommand(state);
    return declined(answer);
}

Outcome openPaletteCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->openPalette();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    return openPaletteNamed(state, dialog.getTexts()[0]);
}

Outcome openPaletteNamed(EditorState& state, const std::string& text)
{
    if (files::parseOpenPalette(text, state.paletteFileName) != files::ParseResult::Accepted)
        return declined(tellOk(state, "Can't open file"));
    files::PcxResult result = files::PcxResult::Ok;
    {
        input::PointerSuspended suspended;
        state.waitPanel->show();
        // The widgets hold palette indexes: the colour table loaded from the
        // new palette recolours them all, and the interface takes the entries
        // nearest to its colours.
        result = state.document->loadPalette(text);
        state.waitPanel->hide();
        if (result == files::PcxResult::Ok && chooseInterfaceColours(state))
            redrawMainScreen(state);
    }
    if (result != files::PcxResult::Ok)
        return declined(tellOk(state, paletteRefusal(state.document->sheet().paletteProblem())));
    // A palette of another tool may hold fewer colours than the picture's 256,
    // or more. The palette is in place already; a close request at the
    // message only asks "Save File?" next.
    const int16_t entries = state.document->sheet().paletteEntries();
    const std::size_t held = state.document->sheet().paletteEntriesHeld();
    std::string told;
    if (entries < 256)
        told = std::to_string(entries) + " colours read - rest black";
    else if (held > 256)
        told = std::to_string(held) + " colours - first 256 read";
    if (!told.empty() && tellOk(state, told) == ui::DialogResult::Closed)
        return Outcome::Closed;
    return Outcome::Done;
}

Outcome savePaletteCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->savePalette();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    const std::string text = dialog.getTexts()[0];
    const files::ParseResult parsed = files::parseSavePalette(text, state.paletteFileName);
    if (const auto refused = refusedAsProtected(state, text))
        return declined(*refused);
    if (parsed == files::ParseResult::FileExists) {
        if (const ui::DialogResult answer = askOverwrite(state); answer != ui::DialogResult::Yes) {
            input::mouse().show();
            return declined(answer);
        }
    }
    const files::PcxResult result =
        underWaitPanel(state, true, [&state, &text] { return state.document->sheet().savePalette(text); });
    if (result == files::PcxResult::Ok)
        state.paletteFileName = text;
    return tellWriteResult(state, result);
}

Outcome viewCommand(EditorState& state)
{
    state.document->layoutSheet();
    input::mouse().hide();
    if (state.sheetView->show(*state.document) != files::PcxResult::Ok)
        return declined(tellOk(state, "Not enough memory"));
    // A key, or a release of either button that comes alone (without a
    // movement in the same poll), ends the view.
    const ui::EventResult viewed = ui::runModal([](const input::Event& event) {
        const bool releasedAlone =
            event.isMouse()
            && (event.buttons() == input::mouse_bits::LeftReleased || event.buttons() == input::mouse_bits::RightReleased);
        return event.isKey() || releasedAlone ? ui::EventResult::ended() : ui::EventResult::ignored();
    });
    state.sheetView->restore();
    input::mouse().show();
    return viewed.closed() ? Outcome::Closed : Outcome::Done;
}

}  // namespace bp::shell
