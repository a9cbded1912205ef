#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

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

}  // namespace bp::platform
