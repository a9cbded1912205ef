#include "shell/OpenNewCommands.h"

#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/Document.h"
#include "files/FieldParsing.h"
#include "files/PcxImage.h"
#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "input/Mouse.h"
#include "shell/ColourCycling.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/FileCommands.h"
#include "shell/MainScreen.h"
#include "shell/Preview.h"
#include "shell/Recovery.h"
#include "shell/SheetSettingsFile.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SheetView.h"
#include "sprite/SpriteList.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"
#include "ui/MenuBar.h"

namespace bp::shell {

namespace {

struct FieldPlace {
    std::string_view label;
    int16_t labelY;
    int16_t textX;
    int16_t textY;
    int16_t maxLength;
};

constexpr std::array<FieldPlace, 4> kOpenFields = { {
    { "Filename:", 45, 40, 60, 30 },
    { "Sprite Width:", 80, 185, 80, 2 },
    { "Sprite Height:", 95, 185, 95, 2 },
    { "Number of Bitmaps:", 110, 185, 110, 2 },
} };

constexpr std::array<FieldPlace, 3> kNewFields = { {
    { "Sprite Width:", 70, 185, 70, 2 },
    { "Sprite Height:", 85, 185, 85, 2 },
    { "Number of Bitmaps:", 100, 185, 100, 2 },
} };

// A form built for one use: its fields, then the dialog over them.
class OneUseForm {
public:
    template <std::size_t N>
    OneUseForm(const EditorState& state, const std::array<FieldPlace, N>& places, int16_t x1, int16_t y1,
               int16_t x2, int16_t y2, std::string_view caption)
    {
        std::vector<ui::EntryField*> pointers;
        for (const FieldPlace& p : places) {
            m_fields.push_back(std::make_unique<ui::EntryField>(
                ui::kWidgetColours, ui::DrawContext { state.screen, &state.font }, ui::Caption { p.label, ui::kTextColour },
                ui::Point { 35, p.labelY }, ui::Point { p.textX, p.textY }, ui::kEntryTextColour, p.maxLength));
            pointers.push_back(m_fields.back().get());
        }
        m_dialog = std::make_unique<ui::FormDialog>(ui::Rect { x1, y1, x2, y2 }, ui::kWidgetColours, ui::kBevelWidth,
                                                    ui::DrawContext { state.screen, &state.font },
                                                    ui::Caption { caption, ui::kTextColour },
                                                    ui::Button::OK | ui::Button::Cancel, 3, std::move(pointers));
    }
    OneUseForm(const OneUseForm&) = delete;
    OneUseForm& operator=(const OneUseForm&) = delete;

    ui::FormDialog& dialog() { return *m_dialog; }
    // The texts copied out, so they outlive the form.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const char* t : m_dialog->getTexts())
            out.emplace_back(t);
        return out;
    }

private:
    // The fields first, so that the dialog that points to them goes before them.
    std::vector<std::unique_ptr<ui::EntryField>> m_fields {};
    std::unique_ptr<ui::FormDialog> m_dialog {};
};

// The message for a refused size parse, and how the command ends after it;
// countMessage differs between the two forms.
Outcome tellParseFailure(const EditorState& state, files::ParseResult result, std::string_view countMessage)
{
    switch (result) {
    case files::ParseResult::CannotOpen: return declined(tellOk(state, "Can't open file"));
    case files::ParseResult::BadWidth:
    case files::ParseResult::BadHeight: return declined(tellOk(state, "Dimensions must be 2 - 64"));
    case files::ParseResult::BadCount: return declined(tellOk(state, countMessage));
    default: return Outcome::Withdrawn;
    }
}

// Tells the outcome of a size parse: a count reduced to what fits, or why the
// fields were refused. Done when the command goes on. A close request at
// the reduced count's message ends the command there: the set in place is
// the one "Save File?" asks about.
Outcome acceptSizes(const EditorState& state, files::ParseResult parsed, std::string_view countMessage)
{
    if (const int16_t reduced = files::reducedCount(parsed); reduced > 0) {
        if (tellOk(state, "Too many - Using " + std::to_string(reduced)) == ui::DialogResult::Closed)
            return Outcome::Closed;
    }
    if (!files::acceptedSizes(parsed))
        return tellParseFailure(state, parsed, countMessage);
    return Outcome::Done;
}

// The new document and the widgets built over it; nothing of it is on the
// screen until it takes the current document's place.
struct NewDocument {
    std::unique_ptr<doc::Document> document {};
    std::unique_ptr<sprite::PalettePicker> picker {};
    std::unique_ptr<sprite::PixelEditor> editor {};
    std::unique_ptr<sprite::SpriteList> spriteList {};
};

void buildWidgets(const EditorState& state, NewDocument& fresh)
{
    fresh.picker = makePicker(state, *fresh.document);
    fresh.editor = makeEditor(state, *fresh.document, *fresh.picker);
    fresh.spriteList = makeSpriteList(state, *fresh.document);
}

// Puts the new document in place of the current one, begins its journal and
// redraws the main screen with its palette.
void replaceDocument(EditorState& state, NewDocument fresh, bool changed)
{
    // The preview played the old set's sprites.
    stopPreview(state);
    state.spriteList.reset();
    state.editor.reset();
    state.picker.reset();
    // The old set stays until the journal follows the new one: the journal
    // lets go of the old set's history as it begins.
    const std::unique_ptr<doc::Document> old = std::exchange(state.document, std::move(fresh.document));
    state.picker = std::move(fresh.picker);
    state.editor = std::move(fresh.editor);
    state.spriteList = std::move(fresh.spriteList);
    beginJournal(state, changed);

    chooseInterfaceColours(state);
    state.menuBar->hide();
    input::mouse().hide();
    clearScreen(state);
    sprite::SheetView::applyPalette(*state.document);
    state.menuBar->show();
    state.picker->show();
    state.editor->show();
    state.spriteList->show();
    input::mouse().show();
}

// Reads (or, without a name, makes blank) the sheet, cuts the sprites and
// builds the widgets while the current document still stands. Ok, or the
// sheet's result (NoMemory for any allocation that failed).
files::PcxResult prepareDocument(EditorState& state, const std::string* fileName, int16_t count, int16_t width,
                                 int16_t height, NewDocument& fresh)
{
    try {
        fresh.document = std::make_unique<doc::Document>(count, width, height);
        const files::PcxResult result = fileName ? fresh.document->load(*fileName) : fresh.document->makeBlank();
        if (result != files::PcxResult::Ok)
            return result;
        if (fileName)
            fresh.document->setFileName(*fileName);
        buildWidgets(state, fresh);
    } catch (const std::bad_alloc&) {
        return files::PcxResult::NoMemory;
    }
    return files::PcxResult::Ok;
}

}  // namespace

bool takeDocument(EditorState& state, std::unique_ptr<doc::Document> document, bool changed)
{
    NewDocument fresh;
    fresh.document = std::move(document);
    try {
        buildWidgets(state, fresh);
    } catch (const std::bad_alloc&) {
        return false;
    }
    replaceDocument(state, std::move(fresh), changed);
    return true;
}

Outcome openCommand(EditorState& state)
{
    if (const Outcome kept = saveChangesFirst(state); kept != Outcome::Done)
        return kept;
    std::vector<std::string> texts;
    {
        OneUseForm form(state, kOpenFields, 25, 25, 295, 160, "Open File");
        ui::FormDialog& dialog = form.dialog();
        const doc::Document& current = *state.document;
        dialog.setFieldText(0, current.fileName());
        dialog.setFieldText(1, std::to_string(current.spriteWidth()));
        dialog.setFieldText(2, std::to_string(current.spriteHeight()));
        dialog.setFieldText(3, std::to_string(current.spriteCount()));
        // A name whose sheet has a settings file brings its sizes into the
        // fields: at the start, and as the name is left changed (Tab, a
        // click, or Enter, which opens it so cut at once).
        std::string filledFor = current.fileName();
        auto fillFromSettings = [&dialog](std::string_view name) {
            if (const auto settings = settingsOf(name)) {
                dialog.setFieldText(1, std::to_string(settings->width));
                dialog.setFieldText(2, std::to_string(settings->height));
                dialog.setFieldText(3, std::to_string(settings->count));
            }
        };
        fillFromSettings(filledFor);
        auto nameLeft = [&](int16_t field) {
            const std::string name = dialog.getTexts()[0];
            if (field != 0 || name == filledFor)
                return;
            filledFor = name;
            fillFromSettings(name);
        };
        dialog.onFieldLeft(nameLeft);
        if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
            return declined(answer);
        if (dialog.getCurrentField() == 0)
            nameLeft(0);
        texts = form.texts();
    }
    return openFromFields(state, texts[0], texts[1], texts[2], texts[3]);
}

Outcome openFromFields(EditorState& state, std::string_view nameText, std::string_view widthText,
                       std::string_view heightText, std::string_view countText)
{
    auto waitPanel = makeWaitPanel(state.screen, &state.font);
    std::string name;
    int16_t width = 0;
    int16_t height = 0;
    int16_t count = 0;
    const files::ParseResult parsed =
        files::parseOpenFile(nameText, widthText, heightText, countText, name, width, height, count);
    if (const Outcome sizes = acceptSizes(state, parsed, "Number of bitmaps must be 1 - 99"); sizes != Outcome::Done)
        return sizes;

    waitPanel->show();
    NewDocument fresh;
    const files::PcxResult prepared = prepareDocument(state, &name, count, width, height, fresh);
    waitPanel->hide();
    if (prepared == files::PcxResult::NoMemory)
        return declined(tellOk(state, "Not enough memory"));
    if (prepared != files::PcxResult::Ok)
        return declined(tellOk(state, "Can't open file"));
    replaceDocument(state, std::move(fresh), false);
    return takeSettings(state);
}

Outcome newCommand(EditorState& state)
{
    if (const Outcome kept = saveChangesFirst(state); kept != Outcome::Done)
        return kept;
    auto waitPanel = makeWaitPanel(state.screen, &state.font);
    std::vector<std::string> texts;
    {
        OneUseForm form(state, kNewFields, 25, 40, 295, 145, "New Sprite");
        if (const ui::DialogResult answer = form.dialog().run(); answer != ui::DialogResult::OK)
            return declined(answer);
        texts = form.texts();
    }

    int16_t width = 0;
    int16_t height = 0;
    int16_t count = 0;
    const files::ParseResult parsed = files::parseNewSprite(texts[0], texts[1], texts[2], width, height, count);
    if (const Outcome sizes = acceptSizes(state, parsed, "Number of sprites be 2 - 99"); sizes != Outcome::Done)
        return sizes;

    waitPanel->show();
    NewDocument fresh;
    const files::PcxResult prepared = prepareDocument(state, nullptr, count, width, height, fresh);
    waitPanel->hide();
    if (prepared == files::PcxResult::NoDefaultPalette)
        return declined(tellOk(state, "Can't open default palette"));
    if (prepared != files::PcxResult::Ok)
        return declined(tellOk(state, "Not enough memory"));
    replaceDocument(state, std::move(fresh), false);
    state.animations.clear();
    stopCycling(state);
    return Outcome::Done;
}

}  // namespace bp::shell
