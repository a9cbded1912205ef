/*
 * Keeps a line of text in a fixed buffer and edits it in place, one key at a time. Drawing text
 * leaves the background alone, so a glyph goes away only when it is drawn again in the face colour
 * or the whole box is repainted. handleKey() therefore takes the cursor away, wipes the glyphs
 * about to change while the buffer still holds them, edits the buffer, then redraws text and
 * cursor. Between calls the cursor stays between 0 and the smaller of the text's length and
 * m_maxLength - 1.
 */
#include "ui/EntryField.h"

#include <algorithm>
#include <cstring>

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

// The box follows from the text's place: text at (100, 50), 10 characters and an 8 by 16 font give
// (97, 47)-(183, 68). The buffer has one place more than the text for the NUL and is never
// resized, so pointers from getText() stay good. A maxLength below 1 counts as 1 for the buffer
// and the cursor, which keeps m_maxLength - 1 from going negative.
EntryField::EntryField(const Colours& colours, const DrawContext& context, const Caption& label, Point labelAt,
                       Point textAt, int16_t entryColour, int16_t maxLength)
    : TextPanel(Rect { static_cast<int16_t>(textAt.x - 3), static_cast<int16_t>(textAt.y - 3),
                       static_cast<int16_t>(textAt.x + maxLength * context.font->glyphWidth + 3),
                       static_cast<int16_t>(textAt.y + context.font->glyphHeight + 2) },
                colours, 1, false, context, Caption { label.text, label.colour })
    , m_text(static_cast<std::size_t>(std::max<int16_t>(maxLength, 1)) + 1, '\0')
    , m_maxLength(std::max<int16_t>(maxLength, 1))
    , m_entryColour(entryColour)
    , m_labelX(labelAt.x)
    , m_labelY(labelAt.y)
    , m_textX(textAt.x)
    , m_textY(textAt.y)
{
}

int16_t EntryField::textLength() const { return static_cast<int16_t>(std::strlen(m_text.data())); }

void EntryField::show()
{
    if (!isVisible()) {
        {
            input::PointerSuspended hidden;
            gfx::drawText(*getFont(), m_labelX, static_cast<int16_t>(m_labelY + 3),
                          static_cast<uint8_t>(shown(getTextColour())), getCaption().c_str(), getSurface());
        }
        BevelPanel::show();
    }
    input::PointerSuspended hidden;
    // Nothing is wiped here: a caller that changed the text of a visible field must have erased
    // the old glyphs first, or old and new would overlap.
    gfx::drawText(*getFont(), m_textX, m_textY, static_cast<uint8_t>(shown(m_entryColour)), m_text.data(), getSurface());
}

void EntryField::focus()
{
    sink();
    drawCursor();
}

void EntryField::unfocus()
{
    raise();
    eraseCursor();
}

void EntryField::drawCursor() { drawCursorIn(m_entryColour); }

// Works only while m_cursor is still where the underline was drawn, so erase before moving it.
void EntryField::eraseCursor() { drawCursorIn(getColour()); }

void EntryField::drawCursorIn(int16_t colour)
{
    auto x = static_cast<int16_t>(m_textX + m_cursor * getFont()->glyphWidth);
    input::PointerSuspended hidden;
    gfx::drawHLine(x, static_cast<int16_t>(y2() - 2), static_cast<int16_t>(x + getFont()->glyphWidth),
                   shown(colour), getSurface());
}

void EntryField::eraseChar(int16_t i)
{
    // The glyph is read from the buffer, so this must run before character i is overwritten or
    // shifted.
    const char one[2] { m_text[static_cast<std::size_t>(i)], '\0' };
    input::PointerSuspended hidden;
    gfx::drawText(*getFont(), static_cast<int16_t>(m_textX + i * getFont()->glyphWidth), m_textY,
                  static_cast<uint8_t>(shown(getColour())), one, getSurface());
}

void EntryField::shiftLeftFrom(int16_t i)
{
    // Every character after i moves one place left, the terminator included.
    auto at = static_cast<std::size_t>(i);
    // The ranges overlap, hence memmove. i must be below the text's length; at the terminator the
    // copy would start beyond the text.
    std::memmove(&m_text[at], &m_text[at + 1], std::strlen(&m_text[at + 1]) + 1);
}

void EntryField::handleKey(uint16_t key)
{
    // The cursor goes first because the code below may move m_cursor; each way out draws it again.
    eraseCursor();
    const uint8_t typed = platform::keyCharacter(key);
    auto character = static_cast<char>(typed);
    if (typed >= 0x20 && typed <= 0x7E) {
        if (m_cursor != m_maxLength) {
            auto at = static_cast<std::size_t>(m_cursor);
            // Overtyping wipes the old glyph. At the end of the text the terminator moves on
            // instead, and the extra place in the buffer leaves room for it even after the last
            // character.
            if (m_text[at] != '\0')
                eraseChar(m_cursor);
            else
                m_text[at + 1] = '\0';
            m_text[at] = character;
            ++m_cursor;
        }
        // In a full field the cursor stays on the last place: with 8 places, typing at 7 makes it
        // 8, it returns to 7, and the next character replaces that one.
        if (m_cursor >= m_maxLength)
            m_cursor = static_cast<int16_t>(m_maxLength - 1);
        show();
        drawCursor();
        return;
    }
    switch (key) {
    case platform::key::Right:
        if (m_cursor < textLength())
            ++m_cursor;
        break;
    case platform::key::Left:
        if (m_cursor > 0)
            --m_cursor;
        break;
    case platform::key::Home: m_cursor = 0; break;
    case platform::key::End: m_cursor = textLength(); break;
    default: break;
    }
    if (m_cursor >= m_maxLength)
        m_cursor = static_cast<int16_t>(m_maxLength - 1);

    // The length before the edit, so that the loops below wipe the old text to its end. Backspace
    // at 3 in HELLO moves the cursor to 2, wipes L, L and O, and leaves HELO to be drawn.
    int16_t n = textLength();
    if (key == platform::key::Backspace) {
        if (m_cursor == 0) {
            drawCursor();
            return;
        }
        --m_cursor;
        for (int16_t i = m_cursor; i < n; ++i)
            eraseChar(i);
        shiftLeftFrom(m_cursor);
    } else if (key == platform::key::Delete && m_cursor != n) {
        for (int16_t i = m_cursor; i < n; ++i)
            eraseChar(i);
        shiftLeftFrom(m_cursor);
        // Deleting the last character would leave the cursor behind the text, so it steps back
        // onto the new last one: in ABC at 2, C goes and the cursor becomes 1.
        if (textLength() <= m_cursor && m_cursor > 0)
            --m_cursor;
    }
    show();
    drawCursor();
}

EventResult EntryField::handleEvent(const input::Event& event)
{
    if (!event.isKey())
        return EventResult::ignored();
    handleKey(event.keyCode());
    return EventResult::handled();
}

void EntryField::setText(std::string_view text)
{
    auto length = std::min(text.size(), static_cast<std::size_t>(m_maxLength));
    // Clearing the whole buffer also terminates the new text, whatever its length.
    std::fill(m_text.begin(), m_text.end(), '\0');
    std::copy_n(text.begin(), length, m_text.begin());
    m_cursor = static_cast<int16_t>(std::min<std::size_t>(length, static_cast<std::size_t>(m_maxLength - 1)));
    if (isVisible()) {
        // The old glyphs can no longer be wiped singly, as the buffer already holds the new text,
        // so the whole box is hidden and shown again.
        hideWith(getColour());
        show();
    }
}

}  // namespace bp::ui
