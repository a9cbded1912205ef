#include "shell/CyclesDialog.h"

#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "doc/Document.h"
#include "gfx/ColourCycles.h"
#include "input/Mouse.h"
#include "shell/ColourCycling.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/SheetSettingsFile.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"

namespace bp::shell {

namespace {

constexpr auto kRows = static_cast<std::size_t>(gfx::kMaxCycleRanges);

struct Column {
    std::string_view label;
    int16_t x;
    int16_t maxLength;
};
enum ColumnIndex : std::size_t { From, To, Speed, Way, On };
constexpr std::array<Column, 5> kColumns = { {
    { "From", 12, 3 },
    { "To", 60, 3 },
    { "Steps/s", 108, 7 },
    { "Way", 188, 8 },
    { "On", 268, 3 },
} };
constexpr int16_t kLabelY = 19;
constexpr int16_t kFirstRowY = 36;
constexpr int16_t kRowStep = 16;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> entryNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

// The eight rows of five fields, row after row, then the form over them.
class CyclesForm {
public:
    explicit CyclesForm(const EditorState& state)
    {
        std::vector<ui::EntryField*> pointers;
        for (std::size_t row = 0; row < kRows; ++row) {
            const auto y = static_cast<int16_t>(kFirstRowY + kRowStep * static_cast<int16_t>(row));
            for (const Column& column : kColumns) {
                m_fields.push_back(std::make_unique<ui::EntryField>(
                    ui::kWidgetColours, ui::DrawContext { state.screen, &state.font },
                    ui::Caption { row == 0 ? column.label : std::string_view {}, ui::kTextColour },
                    ui::Point { column.x, kLabelY }, ui::Point { column.x, y }, ui::kEntryTextColour, column.maxLength));
                pointers.push_back(m_fields.back().get());
            }
        }
        m_dialog = std::make_unique<ui::FormDialog>(ui::Rect { 3, 5, 317, 195 }, ui::kWidgetColours, ui::kBevelWidth,
                                                    ui::DrawContext { state.screen, &state.font },
                                                    ui::Caption { "Colour Cycles", ui::kTextColour },
                                                    ui::Button::OK | ui::Button::Cancel, 3, std::move(pointers));
    }

    ui::FormDialog& dialog() { return *m_dialog; }
    std::string_view text(std::size_t row, std::size_t column) const
    {
        return trimmed(m_fields[row * kColumns.size() + column]->getText());
    }
    void setText(std::size_t row, std::size_t column, std::string_view text)
    {
        m_fields[row * kColumns.size() + column]->setText(text);
    }

private:
    std::vector<std::unique_ptr<ui::EntryField>> m_fields {};
    std::unique_ptr<ui::FormDialog> m_dialog {};
};

// The ranges the form holds, or the message for the first row that is not
// right.
struct Taken {
    std::vector<gfx::CycleRange> cycles {};
    std::string fault {};
};

Taken takeRows(const CyclesForm& form)
{
    Taken taken;
    for (std::size_t row = 0; row < kRows; ++row) {
        bool blank = true;
        for (std::size_t column = 0; column < kColumns.size(); ++column)
            blank = blank && form.text(row, column).empty();
        if (blank)
            continue;
        gfx::CycleRange range;
        const auto first = entryNumber(form.text(row, From));
        const auto last = entryNumber(form.text(row, To));
        if (!first || !last || *first > *last) {
            taken.fault = "Bad cycle entries";
            return taken;
        }
        range.first = *first;
        range.last = *last;
        const auto speed = gfx::parseCycleSpeed(form.text(row, Speed));
        if (!speed || *speed == 0) {
            taken.fault = "Bad cycle speed";
            return taken;
        }
        range.speed = *speed;
        const std::string_view way = form.text(row, Way);
        const auto direction = way.empty() ? gfx::CycleDirection::Forward : gfx::parseCycleDirection(way);
        if (!direction) {
            taken.fault = "Bad cycle way";
            return taken;
        }
        range.direction = *direction;
        const std::string_view on = form.text(row, On);
        if (!on.empty() && on != "yes" && on != "no") {
            taken.fault = "Bad cycle on";
            return taken;
        }
        range.on = on != "no";
        taken.cycles.push_back(range);
    }
    if (const auto refusal = cyclingRefusal(taken.cycles))
        taken.fault = *refusal;
    return taken;
}

}  // namespace

Outcome cyclesCommand(EditorState& state)
{
    CyclesForm form(state);
    for (std::size_t row = 0; row < kRows && row < state.cycles.size(); ++row) {
        const gfx::CycleRange& range = state.cycles[row];
        form.setText(row, From, std::to_string(range.first));
        form.setText(row, To, std::to_string(range.last));
        form.setText(row, Speed, gfx::formatCycleSpeed(range.speed));
        form.setText(row, Way, gfx::cycleDirectionName(range.direction));
        form.setText(row, On, range.on ? "yes" : "no");
    }
    for (;;) {
        input::mouse().show();
        if (const ui::DialogResult answer = form.dialog().run(); answer != ui::DialogResult::OK)
            return declined(answer);
        Taken taken = takeRows(form);
        if (taken.fault.empty()) {
            if (taken.cycles == state.cycles)
                return Outcome::Done;
            state.cycles = std::move(taken.cycles);
            // Unsaved work now: the set asks to be saved, and the journal
            // keeps the ranges meanwhile.
            state.document->history().markUnsaved();
            journalSettings(state);
            return Outcome::Done;
        }
        if (tellOk(state, taken.fault) == ui::DialogResult::Closed)
            return Outcome::Closed;
    }
}

}  // namespace bp::shell
