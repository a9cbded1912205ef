/*
 * Runs a dialog with entry fields by letting Dialog see each event first and passing on to the
 * fields what did not end the step. While the form is visible and has fields, m_currentField names
 * the one with the sunken border and cursor, and moveFocus() is the way it changes. Showing and
 * hiding also switch the machine's text-entry state on and off, so the two must stay paired.
 */
#include "ui/FormDialog.h"

#include <utility>

#include "platform/KeyCodes.h"
#include "platform/Machine.h"

namespace bp::ui {

FormDialog::FormDialog(const Rect& rect, const Colours& colours, int16_t bevelWidth, const DrawContext& context,
                       const Caption& caption, Buttons buttons, int16_t margin, std::vector<EntryField*> fields)
    : Dialog(rect, colours, bevelWidth, context, caption, buttons, margin)
    , m_fields(std::move(fields))
{
}

FormDialog::~FormDialog()
{
    // This must happen here: once Dialog's destructor runs, this class's hideWith() is out of
    // reach, and the fields and the text-entry state would be left as they were. The fields must
    // still exist.
    if (isVisible())
        FormDialog::hideWith(0);
}

void FormDialog::show()
{
    if (isVisible())
        return;
    Dialog::show();
    for (EntryField* field : m_fields)
        field->show();
    m_currentField = 0;
    if (!m_fields.empty()) {
        m_fields[0]->focus();
        platform::machine().setTextEntryActive(true);
    }
}

void FormDialog::hideWith(int16_t colour)
{
    if (!isVisible())
        return;
    if (!m_fields.empty())
        platform::machine().setTextEntryActive(false);
    // The fields lie on the form, so they are wiped in its face colour; `colour` is for the
    // dialog's own area.
    for (EntryField* field : m_fields)
        field->hideWith(getColour());
    Dialog::hideWith(colour);
}

void FormDialog::moveFocus(int16_t i)
{
    // The listener runs while m_currentField is still the old field, so it can read that field's
    // text or replace it.
    if (m_fieldLeft)
        m_fieldLeft(m_currentField);
    m_fields[static_cast<std::size_t>(m_currentField)]->unfocus();
    m_currentField = i;
    m_fields[static_cast<std::size_t>(m_currentField)]->focus();
}

EventResult FormDialog::handleEvent(const input::Event& event)
{
    // A key that the dialog merely handled still goes on to the fields; a result that ends the
    // step does not.
    const EventResult result = Dialog::handleEvent(event);
    if (result.ends() || m_fields.empty())
        return result;
    auto count = static_cast<int16_t>(m_fields.size());
    if (event.isMouse() && event.leftButton()) {
        for (int16_t i = 0; i < count; ++i) {
            if (i != m_currentField && m_fields[static_cast<std::size_t>(i)]->contains(event.x(), event.y()))
                moveFocus(i);
        }
        return EventResult::handled();
    }
    if (event.isKey()) {
        // Both directions wrap: with 3 fields Tab goes from 2 to 0 and Shift+Tab from 0 to 2. With
        // a single field the focus leaves and returns to it, and the listener is still called.
        if (event.keyCode() == platform::key::Tab)
            moveFocus(static_cast<int16_t>((m_currentField + 1) % count));
        else if (event.keyCode() == platform::key::ShiftTab)
            moveFocus(static_cast<int16_t>(m_currentField == 0 ? count - 1 : m_currentField - 1));
        else
            return m_fields[static_cast<std::size_t>(m_currentField)]->handleEvent(event);
        return EventResult::handled();
    }
    return result;
}

void FormDialog::getTexts(const char** out) const
{
    // `out` needs room for getFieldCount() pointers. They point at the live buffers, so later
    // edits show through them.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        out[i] = m_fields[i]->getText();
}

std::vector<const char*> FormDialog::getTexts() const
{
    std::vector<const char*> texts(m_fields.size());
    getTexts(texts.data());
    return texts;
}

void FormDialog::setFieldText(int16_t i, std::string_view text) { m_fields[static_cast<std::size_t>(i)]->setText(text); }

}  // namespace bp::ui
