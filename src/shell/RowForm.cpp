/*
 * Builds a grid of entry fields inside a dialog and runs it until its rows are accepted or the
 * user leaves. The constructor lays the fields out row by row and lends the dialog plain pointers
 * to them, while the form goes on owning them. runRowForm then alternates between the dialog and
 * the caller's check on the same form object.
 */
#include "shell/RowForm.h"

#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "ui/Colours.h"
#include "ui/Dialog.h"

namespace bp::shell {

namespace {

constexpr int16_t kLabelY = 19;
constexpr int16_t kFirstRowY = 36;
constexpr int16_t kRowStep = 16;

}  // namespace

RowForm::RowForm(const EditorState& state, std::string_view caption, std::span<const FormColumn> columns,
                 std::size_t rows)
    : m_columns(columns.size())
{
    std::vector<ui::EntryField*> pointers;
    for (std::size_t row = 0; row < rows; ++row) {
        // Row 2, for example, stands at 36 + 16 * 2 = 68.
        const auto y = static_cast<int16_t>(kFirstRowY + kRowStep * static_cast<int16_t>(row));
        for (const FormColumn& column : columns) {
            m_fields.push_back(std::make_unique<ui::EntryField>(
                ui::kWidgetColours, ui::DrawContext { state.screen, &state.font },
                ui::Caption { row == 0 ? column.label : std::string_view {}, ui::kTextColour },
                ui::Point { column.x, kLabelY }, ui::Point { column.x, y }, ui::kEntryTextColour, column.maxLength));
            // Each field has its own allocation, so these pointers stay valid while m_fields
            // grows. m_dialog is declared after m_fields and so is destroyed before the fields it
            // points to.
            pointers.push_back(m_fields.back().get());
        }
    }
    m_dialog = std::make_unique<ui::FormDialog>(ui::Rect { 3, 5, 317, 195 }, ui::kWidgetColours, ui::kBevelWidth,
                                                ui::DrawContext { state.screen, &state.font },
                                                ui::Caption { caption, ui::kTextColour },
                                                ui::Button::OK | ui::Button::Cancel, 3, std::move(pointers));
}

std::string_view trimmedField(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  ab " the first kept index is 2 and the last is 3, which gives 3 - 2 + 1 = 2
    // characters. The result is a view into `text` and lives no longer than it.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

Outcome runRowForm(EditorState& state, RowForm& form, const TakeRows& take)
{
    for (;;) {
        input::mouse().show();
        if (const ui::DialogResult answer = form.dialog().run(); answer != ui::DialogResult::OK)
            return declined(answer);
        const std::optional<std::string> fault = take();
        if (!fault)
            return Outcome::Done;
        if (tellOk(state, *fault) == ui::DialogResult::Closed)
            return Outcome::Closed;
    }
}

}  // namespace bp::shell
