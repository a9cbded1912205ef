#pragma once

// Names of parameterised test cases, made from what the case is about, so that
// one case can be picked by name (ctest -R, --gtest_filter). GoogleTest takes
// letters, digits and underscores only.
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace bp::test {

// A text as part of a name: letters and digits kept, every run of blanks and
// punctuation one underscore (none at either end), other bytes as xHH; an
// empty text is "Empty".
inline std::string namePart(std::string_view text)
{
    std::string part;
    bool gap = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alnum = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (!alnum && byte >= ' ' && byte < 0x7F) {
            gap = true;
            continue;
        }
        if (gap && !part.empty())
            part += '_';
        gap = false;
        if (alnum) {
            part += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", byte);
            part += hex;
        }
    }
    return part.empty() ? "Empty" : part;
}

inline std::string namePart(const char* text) { return namePart(std::string_view(text)); }
inline std::string namePart(const std::string& text) { return namePart(std::string_view(text)); }

// A number as part of a name: 12, or m3 for -3.
inline std::string namePart(std::integral auto number)
{
    const long long n = number;
    return n < 0 ? "m" + std::to_string(-n) : std::to_string(n);
}

// A code as part of a name in hexadecimal: x1E61.
inline std::string hexPart(unsigned long code)
{
    char hex[20];
    std::snprintf(hex, sizeof hex, "x%04lX", code);
    return hex;
}

// The parts joined with underscores: caseName("Hi", "at", 45, -3) is
// "Hi_at_45_m3". Text parts go through namePart; hexPart's are kept.
template <typename... Parts>
std::string caseName(const Parts&... parts)
{
    std::string name;
    ((name += (name.empty() ? "" : "_") + namePart(parts)), ...);
    return name;
}

}  // namespace bp::test
