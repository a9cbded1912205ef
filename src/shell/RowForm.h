#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Command.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"

namespace bp::shell {

struct EditorState;

// A column of a form of rows: its heading (the label of its first row), where
// it stands and how many characters its fields take.
struct FormColumn {
    std::string_view label;
    int16_t x;
    int16_t maxLength;
};

// A form of rows of entry fields under column headings, with OK and Cancel:
// its fields row after row, then the form over them.
class RowForm {
public:
    RowForm(const EditorState& state, std::string_view caption, std::span<const FormColumn> columns, std::size_t rows);

    ui::FormDialog& dialog() { return *m_dialog; }
    std::string_view text(std::size_t row, std::size_t column) const
    {
        return m_fields[row * m_columns + column]->getText();
    }
    void setText(std::size_t row, std::size_t column, std::string_view text)
    {
        m_fields[row * m_columns + column]->setText(text);
    }

private:
    std::size_t m_columns;
    std::vector<std::unique_ptr<ui::EntryField>> m_fields {};
    std::unique_ptr<ui::FormDialog> m_dialog {};
};

// `text` without the blanks around it.
std::string_view trimmedField(std::string_view text);

// Reads the rows of a form when OK is chosen: keeps them and gives nothing,
// or gives the message for the first row that is not right.
using TakeRows = std::function<std::optional<std::string>()>;

// Shows `form` until Cancel, a close request, or OK with rows that `take`
// keeps; a fault is told and the form comes back as typed. Done once the
// rows were taken, Withdrawn for Cancel, Closed when a close request ended
// the form or a message.
Outcome runRowForm(EditorState& state, RowForm& form, const TakeRows& take);

}  // namespace bp::shell
