/*
 * Shows the document's colour cycle ranges as rows of text and reads them back into a new list.
 * takeRows parses each filled row column by column and gives the message for the first bad field;
 * the check against interface colours runs last, over the complete list. Only a list without a
 * fault reaches the document, as a single edit that replaces the old ranges.
 */
#include "shell/CyclesDialog.h"

#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "doc/Document.h"
#include "gfx/ColourCycles.h"
#include "shell/ColourCycling.h"
#include "shell/EditorState.h"
#include "shell/RowForm.h"

namespace bp::shell {

namespace {

// Follows the limit on cycle ranges, so the form grows or shrinks with it.
constexpr auto kRows = static_cast<std::size_t>(gfx::kMaxCycleRanges);

// The values index kColumns, so both must keep the same order.
enum ColumnIndex : std::size_t { From, To, Speed, Way, On };
constexpr std::array<FormColumn, 5> kColumns = { {
    { "From", 12, 3 },
    { "To", 60, 3 },
    { "Steps/s", 108, 7 },
    { "Way", 188, 8 },
    { "On", 268, 3 },
} };
// Accepts a whole number from 0 to 255 and nothing around it: "12x" leaves text unread, and "-1"
// and "256" parse but fail the range test.
std::optional<int> entryNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

// A field's text without the blanks around it.
std::string_view fieldText(const RowForm& form, std::size_t row, std::size_t column)
{
    return trimmedField(form.text(row, column));
}

// The ranges the form holds, or the message for the first row that is not
// right.
struct Taken {
    std::vector<gfx::CycleRange> cycles {};
    std::string fault {};
};

Taken takeRows(const RowForm& form)
{
    Taken taken;
    for (std::size_t row = 0; row < kRows; ++row) {
        bool blank = true;
        // A row counts as blank when all five fields are; one with just "yes" in it is a filled
        // row and fails on its missing entries.
        for (std::size_t column = 0; column < kColumns.size(); ++column)
            blank = blank && fieldText(form, row, column).empty();
        if (blank)
            continue;
        gfx::CycleRange range;
        const auto first = entryNumber(fieldText(form, row, From));
        const auto last = entryNumber(fieldText(form, row, To));
        // Equal ends pass here, while 20 to 10 is refused rather than swapped.
        if (!first || !last || *first > *last) {
            taken.fault = "Bad cycle entries";
            return taken;
        }
        range.first = *first;
        range.last = *last;
        const auto speed = gfx::parseCycleSpeed(fieldText(form, row, Speed));
        // Zero is refused even if it parses; a range is made to stand still through the On column.
        if (!speed || *speed == 0) {
            taken.fault = "Bad cycle speed";
            return taken;
        }
        range.speed = *speed;
        const std::string_view way = fieldText(form, row, Way);
        // Both arms become an optional, so an empty one can only mean a word that did not parse.
        const auto direction = way.empty() ? gfx::CycleDirection::Forward : gfx::parseCycleDirection(way);
        if (!direction) {
            taken.fault = "Bad cycle way";
            return taken;
        }
        range.direction = *direction;
        const std::string_view on = fieldText(form, row, On);
        // The match is exact, so "Yes" is refused; a blank field passes and turns the range on
        // below.
        if (!on.empty() && on != "yes" && on != "no") {
            taken.fault = "Bad cycle on";
            return taken;
        }
        range.on = on != "no";
        taken.cycles.push_back(range);
    }
    // Ranges that are off pass this check, so one over interface colours can be kept as long as
    // its On field says "no".
    if (const auto refusal = cyclingRefusal(taken.cycles))
        taken.fault = *refusal;
    return taken;
}

}  // namespace

Outcome cyclesCommand(EditorState& state)
{
    RowForm form(state, "Colour Cycles", kColumns, kRows);
    const std::vector<gfx::CycleRange>& cycles = state.document->cycles();
    for (std::size_t row = 0; row < kRows && row < cycles.size(); ++row) {
        const gfx::CycleRange& range = cycles[row];
        form.setText(row, From, std::to_string(range.first));
        form.setText(row, To, std::to_string(range.last));
        form.setText(row, Speed, gfx::formatCycleSpeed(range.speed));
        form.setText(row, Way, gfx::cycleDirectionName(range.direction));
        form.setText(row, On, range.on ? "yes" : "no");
    }
    // A returned message refuses the form; returning nothing accepts it. The document is edited
    // only on the accepting path, so Cancel needs no undoing.
    return runRowForm(state, form, [&]() -> std::optional<std::string> {
        Taken taken = takeRows(form);
        if (!taken.fault.empty())
            return taken.fault;
        // One step of the history, undone and redone like a palette change.
        state.document->editCycles(std::move(taken.cycles));
        return std::nullopt;
    });
}

}  // namespace bp::shell
