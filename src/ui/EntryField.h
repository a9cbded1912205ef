#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/TextPanel.h"

namespace bp::ui {

// A one-line text box of at most maxLength characters with a label beside
// it, edited in overtype mode with an underline cursor. The focus shows as a
// sunken border. The box is (textX - 3, textY - 3)-(textX + maxLength * gw + 3,
// textY + gh + 2); the label, at (labelX, labelY + 3), lies outside it, so
// hiding the field leaves the label to the dialog that holds it.
class EntryField : public TextPanel {
public:
    // The label's text and colour, where the label and the text stand, the
    // text's colour and the most characters it holds.
    EntryField(const Colours& colours, const DrawContext& context, const Caption& label, Point labelAt, Point textAt,
               int16_t entryColour, int16_t maxLength);

    // Hidden: label, box with a raised border, text. Visible: the text only,
    // drawn over what is there.
    void show() override;

    // Sunken border and cursor / raised border and no cursor.
    void focus();
    void unfocus();
    void drawCursor();
    void eraseCursor();
    // Wipe character i from the face by drawing it in the face colour.
    void eraseChar(int16_t i);
    // Apply one key code (scan code * 256 + character code) to the text.
    void handleKey(uint16_t key);
    // A key event goes to handleKey; other events are not the field's.
    EventResult handleEvent(const input::Event& event) override;
    // Replace the text (at most maxLength characters are kept); the cursor
    // goes after it, or onto the last place when the text is full. A visible
    // field is redrawn unfocused.
    void setText(std::string_view text);

    const std::string& getLabel() const { return getCaption(); }
    // The text buffer itself, NUL-terminated; valid for the field's life.
    const char* getText() const { return m_text.data(); }
    int16_t textLength() const;
    int16_t getCursor() const { return m_cursor; }
    int16_t getMaxLength() const { return m_maxLength; }

private:
    // The underline under the cursor's place, in `colour`.
    void drawCursorIn(int16_t colour);
    void shiftLeftFrom(int16_t i);

    std::vector<char> m_text {};
    int16_t m_maxLength { 1 };
    int16_t m_entryColour { 2 };
    int16_t m_labelX { 0 };
    int16_t m_labelY { 0 };
    int16_t m_textX { 0 };
    int16_t m_textY { 0 };
    int16_t m_cursor { 0 };
};

}  // namespace bp::ui
