/*
 * Eleven entry fields are built from a table of labels and places, and six dialogs are then laid
 * over them. buildEntryFields has to run before buildDialogs, which takes plain pointers out of
 * m_fields. Each dialog covers an unbroken run of fields, so the table, the Field enumeration and
 * the runs must keep the same order.
 */
#include "shell/Forms.h"

#include <string_view>
#include <utility>
#include <vector>

#include "shell/CommandSupport.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"

namespace bp::shell {

namespace {

constexpr int16_t kMargin = 3;
constexpr ui::Buttons kOkCancel = ui::Button::OK | ui::Button::Cancel;

struct FieldDefinition {
    std::string_view label;
    int16_t labelX;
    int16_t labelY;
    int16_t textX;
    int16_t textY;
    int16_t maxLength;
};

// Rows belong to fields by position alone: row 4, "Left Sequence:", is LeftSequence. Places use
// the same coordinates as the dialogs' rectangles, so moving a dialog means moving its rows here
// too.
constexpr std::array<FieldDefinition, Forms::kFieldCount> kFieldDefinitions = { {
    { "Filename:", 35, 45, 40, 60, 30 },
    { "Filename:", 35, 45, 40, 60, 30 },
    { "Filename:", 35, 45, 40, 60, 30 },
    { "Sequence:", 35, 45, 40, 60, 30 },
    { "Left Sequence:", 35, 25, 40, 40, 30 },
    { "Right Sequence:", 35, 55, 40, 70, 30 },
    { "Up Sequence:", 35, 85, 40, 100, 30 },
    { "Down Sequence:", 35, 115, 40, 130, 30 },
    { "Stop Sprite:", 35, 145, 140, 145, 2 },
    { "From:", 115, 70, 165, 70, 2 },
    { "To:", 115, 85, 165, 85, 2 },
} };

}  // namespace

Forms::~Forms() = default;

void Forms::buildEntryFields(gfx::Surface surface, const gfx::Font* font, int16_t labelColour, int16_t entryColour)
{
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldDefinition& d = kFieldDefinitions[i];
        m_fields[i] = std::make_unique<ui::EntryField>(
            ui::kWidgetColours, ui::DrawContext { surface, font }, ui::Caption { d.label, labelColour },
            ui::Point { d.labelX, d.labelY }, ui::Point { d.textX, d.textY }, entryColour, d.maxLength);
    }
}

void Forms::buildDialogs(gfx::Surface surface, const gfx::Font* font, int16_t textColour)
{
    // The fields taken are `count` neighbours starting at `first`: LeftSequence with 5 takes
    // indices 4 to 8, which ends at StopSprite. The dialog gets pointers only, so building the
    // fields again would leave it pointing at destroyed ones.
    auto make = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption, Field first,
                    int16_t count) {
        std::vector<ui::EntryField*> fields;
        for (int16_t i = 0; i < count; ++i)
            fields.push_back(m_fields[first + static_cast<std::size_t>(i)].get());
        return std::make_unique<ui::FormDialog>(ui::Rect { x1, y1, x2, y2 }, ui::kWidgetColours, ui::kBevelWidth,
                                                ui::DrawContext { surface, font }, ui::Caption { caption, textColour },
                                                kOkCancel, kMargin, std::move(fields));
    };
    // The three file name dialogs share one rectangle but have a field each, so a name typed in
    // one does not turn up in another.
    m_saveAs = make(25, 25, 295, 110, "Save As", SaveAsName, 1);
    m_openPalette = make(25, 25, 295, 110, "Open Palette", OpenPaletteName, 1);
    m_savePalette = make(25, 25, 295, 110, "Save Palette", SavePaletteName, 1);
    m_quickAnimate = make(25, 25, 295, 110, "Quick Animate", QuickSequence, 1);
    m_fullAnimate = make(25, 5, 295, 185, "Full Animate", LeftSequence, 5);
    m_copySprite = make(75, 45, 245, 130, "Copy Sprite", CopyFrom, 2);
}

}  // namespace bp::shell
