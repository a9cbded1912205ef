#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/KeyCodes.h"

namespace bp::platform {

// Keys of a US keyboard by the characters they type, as scan codes (set 1):
// the letter keys a..z, and the digit and punctuation keys, each key's plain
// and shifted character at the same place in the two strings.
inline constexpr uint8_t kUsLetterScans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
inline constexpr std::string_view kUsPlain = "1234567890-=[];'`\\,./";
inline constexpr std::string_view kUsShifted = "!@#$%^&*()_+{}:\"~|<>?";
inline constexpr uint8_t kUsPunctuationScans[] = { 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                                   0x0D, 0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35 };
static_assert(kUsPlain.size() == kUsShifted.size() && kUsPlain.size() == std::size(kUsPunctuationScans));

// The code of the key that types `c` on a US keyboard (letters, digits,
// punctuation, blank, Enter, Backspace, Tab, Esc); 0 when no key does.
constexpr uint16_t usKeyCode(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        const int letter = c >= 'a' ? c - 'a' : c - 'A';
        return keyCode(kUsLetterScans[letter], static_cast<uint8_t>(c));
    }
    auto at = kUsPlain.find(c);
    if (at == std::string_view::npos)
        at = kUsShifted.find(c);
    if (at != std::string_view::npos)
        return keyCode(kUsPunctuationScans[at], static_cast<uint8_t>(c));
    switch (c) {
    case ' ': return key::Space;
    case '\r':
    case '\n': return key::Enter;
    case '\b': return key::Backspace;
    case '\t': return key::Tab;
    case '\x1b': return key::Esc;
    default: return 0;
    }
}

}  // namespace bp::platform
