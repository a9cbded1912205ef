#include "shell/FileCommands.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "doc/Document.h"
#include "files/FieldParsing.h"
#include "files/PcxImage.h"
#include "input/Input.h"
#include "input/Mouse.h"
#include "platform/FileNames.h"
#include "shell/CommandSupport.h"
#include "shell/EditRecorder.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"
#include "ui/Modal.h"

namespace bp::shell {

namespace {

// Files the program itself needs, which no save may replace: the palette of
// every new sheet and the two start-up animations.
constexpr std::array<std::string_view, 3> kProtectedFiles = { "DEFAULT.PAL", "MELBAX.DAT", "VORLUNE.DAT" };

// When the typed name leads to a protected file (ignoring case), says so
// ("Cannot overwrite" and the file's name) and returns true.
bool refusedAsProtected(const EditorState& state, std::string_view typed)
{
    for (std::string_view name : kProtectedFiles) {
        if (namesProtectedFile(typed, name)) {
            tellOk(state, "Cannot overwrite " + std::string(name), ui::kTextColour);
            return true;
        }
    }
    return false;
}

// The message for a failed sheet or palette write; nothing for success.
void tellWriteResult(const EditorState& state, files::PcxResult result)
{
    switch (result) {
    case files::PcxResult::CannotOpen:
        tellOk(state, "Can't open file");
        break;
    case files::PcxResult::WriteFailed:
        tellOk(state, "Can't write file");
        break;
    case files::PcxResult::NoMemory:
        tellOk(state, "Not enough memory");
        break;
    default:
        break;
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
// wait panel up meanwhile. The message for a failure comes after the panel
// has gone, so the pointer is back for it. Done when the sheet was written.
Outcome writeSheet(EditorState& state, bool suspendPointer)
{
    doc::Document& document = *state.document;
    const files::PcxResult result = underWaitPanel(state, suspendPointer, [&document] {
        document.layoutSheet();
        return document.sheet().save(document.fileName());
    });
    tellWriteResult(state, result);
    if (result != files::PcxResult::Ok)
        return Outcome::Withdrawn;
    document.history().markSaved();
    return Outcome::Done;
}

bool askOverwrite(const EditorState& state)
{
    input::mouse().show();
    return tell(state, "File exists - Overwrite?", ui::Button::Yes | ui::Button::No, ui::kMessageColour) ==
           ui::DialogResult::Yes;
}

}  // namespace

Outcome saveCommand(EditorState& state)
{
    const std::string& fileName = state.document->fileName();
    if (refusedAsProtected(state, fileName))
        return saveAsCommand(state);
    if (platform::namesNothing(fileName))
        return saveAsCommand(state);
    return writeSheet(state, false);
}

Outcome saveAsCommand(EditorState& state)
{
    input::mouse().show();
    ui::FormDialog& dialog = state.forms->saveAs();
    if (dialog.run() != ui::DialogResult::OK)
        return Outcome::Withdrawn;
    const std::string text = dialog.getTexts()[0];
    if (refusedAsProtected(state, text))
        return Outcome::Withdrawn;

    std::string name;
    if (files::parseSaveAs(text, name) == files::ParseResult::FileExists) {
        if (!askOverwrite(state)) {
            input::mouse().show();
            return Outcome::Withdrawn;
        }
    }
    // A failed write keeps the typed name, so a later Save tries that file
    // again rather than the one the user chose to leave alone.
    state.document->setFileName(name);
    return writeSheet(state, true);
}

Outcome exitCommand(EditorState& state)
{
    input::mouse().show();
    ui::DialogResult answer = ui::DialogResult::Cancel;
    {
        const input::AskingToClose asking(input::devices());
        answer = tell(state, "Save File?", ui::Button::Yes | ui::Button::No | ui::Button::Cancel, ui::kTextColour);
    }
    if (answer == ui::DialogResult::Cancel)
        return Outcome::Withdrawn;
    // Work the user asked to keep is never left unsaved: if the save did not
    // write, the program goes on.
    if (answer == ui::DialogResult::Yes && saveCommand(state) != Outcome::Done)
        return Outcome::Withdrawn;
    return Outcome::Quit;
}

Outcome openPaletteCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->openPalette();
    if (dialog.run() != ui::DialogResult::OK)
        return Outcome::Withdrawn;
    return openPaletteNamed(state, dialog.getTexts()[0]);
}

Outcome openPaletteNamed(EditorState& state, const std::string& text)
{
    if (files::parseOpenPalette(text, state.paletteFileName) != files::ParseResult::Accepted) {
        tellOk(state, "Can't open file");
        return Outcome::Withdrawn;
    }
    files::PcxResult result = files::PcxResult::Ok;
    {
        input::PointerSuspended suspended;
        state.waitPanel->show();
        // One step of the history too, so that undoing an older colour edit
        // never brings back colours from before the load.
        EditRecorder recorder(state);
        recorder.keepPalette();
        result = state.document->sheet().loadPalette(text);
        recorder.finish();
        state.waitPanel->hide();
        if (result == files::PcxResult::Ok) {
            // The widgets hold palette indexes: loading the colour table
            // recolours them all.
            state.document->applyPalette();
        }
    }
    if (result != files::PcxResult::Ok) {
        tellOk(state, "Can't open file");
        return Outcome::Withdrawn;
    }
    // A palette of another tool may hold fewer colours than the picture's 256.
    const int16_t entries = state.document->sheet().paletteEntries();
    if (entries < 256)
        tellOk(state, std::to_string(entries) + " colours read - rest black");
    return Outcome::Done;
}

Outcome savePaletteCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->savePalette();
    if (dialog.run() != ui::DialogResult::OK)
        return Outcome::Withdrawn;
    const std::string text = dialog.getTexts()[0];
    const files::ParseResult parsed = files::parseSavePalette(text, state.paletteFileName);
    if (refusedAsProtected(state, text))
        return Outcome::Withdrawn;
    if (parsed == files::ParseResult::FileExists && !askOverwrite(state)) {
        input::mouse().show();
        return Outcome::Withdrawn;
    }
    const files::PcxResult result =
        underWaitPanel(state, true, [&state, &text] { return state.document->sheet().savePalette(text); });
    if (result == files::PcxResult::Ok)
        state.paletteFileName = text;
    tellWriteResult(state, result);
    return result == files::PcxResult::Ok ? Outcome::Done : Outcome::Withdrawn;
}

Outcome viewCommand(EditorState& state)
{
    state.document->layoutSheet();
    input::mouse().hide();
    if (state.document->sheet().show() != files::PcxResult::Ok) {
        tellOk(state, "Not enough memory");
        return Outcome::Withdrawn;
    }
    // A key, or a release of either button that comes alone (without a
    // movement in the same poll), ends the view.
    ui::runModal([](const input::Event& event) {
        const bool releasedAlone =
            event.isMouse()
            && (event.buttons() == input::mouse_bits::LeftReleased || event.buttons() == input::mouse_bits::RightReleased);
        return event.isKey() || releasedAlone ? ui::EventResult::ended() : ui::EventResult::ignored();
    });
    state.document->sheet().restore();
    input::mouse().show();
    return Outcome::Done;
}

}  // namespace bp::shell
