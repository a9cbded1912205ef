#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/window/KeyMapper.h"

namespace bp::platform {

// Pairs each key press with the text the window system makes of it: the scan
// code comes from the press, the character from the text, which follows the
// user's layout. The two usually arrive press first, text right after; either
// order is paired. A press whose text never comes (a dead key) gives nothing;
// text without a press (an input method) gives its character alone.
class KeyAssembler {
public:
    // How long one half waits for the other (milliseconds).
    static constexpr uint32_t kPairingMilliseconds = 30;

    void keyDown(const KeyStroke& key, uint32_t milliseconds);
    void text(std::string_view utf8, uint32_t milliseconds);
    // Finish the halves that have waited long enough.
    void settle(uint32_t milliseconds);
    // Forget half-assembled keys (the window lost the keyboard).
    void reset();

    bool hasCodes() const { return !m_codes.empty(); }
    // Half a key waits for its other half.
    bool waiting() const { return m_keyPending || m_textPending; }
    // The next finished key code, oldest first; 0 when none.
    uint16_t takeCode();

private:
    void complete(const KeyMapper::Decision& key, char32_t character);
    void emitLoneText(char32_t character);
    void push(uint16_t code);

    std::deque<uint16_t> m_codes {};
    bool m_keyPending { false };
    KeyMapper::Decision m_key {};
    uint32_t m_keySince { 0 };
    bool m_textPending { false };
    char32_t m_text { 0 };
    uint32_t m_textSince { 0 };
    // Text right after a press that made a complete code belongs to that press.
    bool m_swallowing { false };
    uint32_t m_swallowSince { 0 };
    // Until the window system has given any text, a press without text falls
    // back to the character of its key.
    bool m_textSeen { false };
};

}  // namespace bp::platform
