#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Dialog.h"
#include "ui/EntryField.h"

namespace bp::ui {

// A Dialog that also holds entry fields and moves the keyboard focus among
// them (mouse, Tab, Shift+Tab); other keys go to the focused field. The
// fields are not owned: they must outlive the form, and keep their texts from
// one run to the next.
class FormDialog : public Dialog {
public:
    // fields: the fields in focus order.
    FormDialog(const Rect& rect, const Colours& colours, int16_t bevelWidth, const DrawContext& context,
               const Caption& caption, Buttons buttons, int16_t margin, std::vector<EntryField*> fields);
    ~FormDialog() override;

    // The dialog, every field, then the focus on field 0; the machine is
    // told that an entry field has the focus until the form hides.
    void show() override;
    // The fields go with the form, then the dialog.
    void hideWith(int16_t colour) override;
    EventResult handleEvent(const input::Event& event) override;

    // out[i] = field i's text buffer, for every field.
    void getTexts(const char** out) const;
    std::vector<const char*> getTexts() const;
    void setFieldText(int16_t i, std::string_view text);

    // Called as the focus leaves a field (Tab, Shift+Tab or a click on
    // another field), with that field's index, before the next one takes it.
    using FieldLeft = std::function<void(int16_t field)>;
    void onFieldLeft(FieldLeft listener) { m_fieldLeft = std::move(listener); }

    int16_t getFieldCount() const { return static_cast<int16_t>(m_fields.size()); }
    int16_t getCurrentField() const { return m_currentField; }
    EntryField& getField(int16_t i) const { return *m_fields[static_cast<std::size_t>(i)]; }

private:
    void moveFocus(int16_t i);

    std::vector<EntryField*> m_fields {};
    int16_t m_currentField { 0 };
    FieldLeft m_fieldLeft {};
};

}  // namespace bp::ui
