/*
 * Reads palettes in other tools' text formats and writes two of those formats. parsePaletteText
 * turns away text with control bytes, splits the rest into lines and lets the first line choose
 * the reader: gimp, jasc, or hexLines when neither heading is there. The readers pass colours
 * through a Collector, which scales them to 0-63, and they give nothing when a line does not fit,
 * so the caller can fall back to another reading of the file. Writing goes the other way through
 * eightBitEntry, once paletteFormatForName has picked the format.
 */
#include "files/PaletteFormats.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/ColourTable.h"

namespace bp::files {

namespace {

// The lines of a text, without their line ends ("\n", "\r\n" or "\r").
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last character so that a final line without a line end is still
    // collected. A closing line end adds nothing more: "a\r\nb\n" gives "a" and "b", and an empty
    // text gives no lines. The results are views into `text`, which must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i < text.size() || i > start)
                lines.push_back(text.substr(start, i - start));
            // Takes "\r\n" as one line end. Counted as two, it would add an empty line, and jasc,
            // which finds its fields by line index, would look in the wrong place.
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

// A decimal number at the start of `line`, which moves past it.
std::optional<int> leadingNumber(std::string_view& line)
{
    line = trimmed(line);
    int value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The number must end at a blank or at the end of the line: "12 x" gives 12, "12x" gives
    // nothing. A value too large for an int fails too.
    if (error != std::errc() || (end != line.data() + line.size() && !isBlank(*end)))
        return std::nullopt;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    return value;
}

// "R G B" of 0-255 at the start of a line; with `rest`, anything may follow.
std::optional<std::array<uint8_t, 3>> decimalColour(std::string_view line, bool rest)
{
    std::array<uint8_t, 3> colour {};
    for (uint8_t& component : colour) {
        const std::optional<int> value = leadingNumber(line);
        if (!value || *value < 0 || *value > 255)
            return std::nullopt;
        component = static_cast<uint8_t>(*value);
    }
    if (!rest && !trimmed(line).empty())
        return std::nullopt;
    return colour;
}

// Wants exactly `digits` hex digits, at most 8 so that the value fits. For an unsigned value
// from_chars takes neither a sign nor "0x", so both are refused.
std::optional<uint32_t> hexNumber(std::string_view text, std::size_t digits)
{
    if (text.size() != digits)
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

class Collector {
public:
    explicit Collector(PaletteFormat format) { m_text.format = format; }

    void add(const std::array<uint8_t, 3>& colour)
    {
        // Colours past the 256th are dropped without failing the file; the check also keeps the
        // writes below inside the palette.
        if (m_text.entries >= 256)
            return;
        for (std::size_t k = 0; k < 3; ++k)
            m_text.palette[3 * static_cast<std::size_t>(m_text.entries) + k] = sixBit(colour[k]);
        ++m_text.entries;
    }
    void add(uint32_t rgb)
    {
        // Each cast keeps the low eight bits: 0xFF8000 becomes 255, 128, 0, which is stored as 63,
        // 32, 0.
        add({ static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb) });
    }

    const PaletteText& text() const { return m_text; }

private:
    PaletteText m_text {};
};

std::optional<PaletteText> gimp(const std::vector<std::string_view>& lines)
{
    Collector collector(PaletteFormat::Gimp);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:"))
            continue;
        const std::optional<std::array<uint8_t, 3>> colour = decimalColour(line, true);
        if (!colour)
            return std::nullopt;
        collector.add(*colour);
    }
    return collector.text();
}

std::optional<PaletteText> jasc(const std::vector<std::string_view>& lines)
{
    if (lines.size() < 3 || trimmed(lines[1]) != "0100")
        return std::nullopt;
    std::string_view countLine = lines[2];
    const std::optional<int> count = leadingNumber(countLine);
    // A negative count has to be refused before the cast, which would turn it into a huge one. The
    // size test keeps the loop below within the lines: a count of 16 needs at least 19.
    if (!count || *count < 0 || !trimmed(countLine).empty() || lines.size() < 3 + static_cast<std::size_t>(*count))
        return std::nullopt;
    Collector collector(PaletteFormat::Jasc);
    for (std::size_t i = 3; i < 3 + static_cast<std::size_t>(*count); ++i) {
        const std::optional<std::array<uint8_t, 3>> colour = decimalColour(lines[i], false);
        if (!colour)
            return std::nullopt;
        collector.add(*colour);
    }
    // Only blank lines may follow the counted colours; one colour too many refuses the whole text.
    for (std::size_t i = 3 + static_cast<std::size_t>(*count); i < lines.size(); ++i) {
        if (!trimmed(lines[i]).empty())
            return std::nullopt;
    }
    return collector.text();
}

// Paint.NET's AARRGGBB lines with ';' comments, or hex RRGGBB lines (a '#'
// before them allowed): every line that is not blank must be one.
std::optional<PaletteText> hexLines(const std::vector<std::string_view>& lines)
{
    // Both readings are collected side by side, since the format is known only after the last
    // line. A line cannot have both 8 and 6 digits, so a mix of the two leaves neither flag set.
    Collector paintNet(PaletteFormat::PaintNet);
    Collector hex(PaletteFormat::Hex);
    bool paintNetLines = true;
    bool hexOnly = true;
    bool comments = false;
    bool any = false;
    for (std::string_view line : lines) {
        line = trimmed(line);
        if (line.empty())
            continue;
        if (line.front() == ';') {
            comments = true;
            continue;
        }
        any = true;
        const std::optional<uint32_t> argb = hexNumber(line, 8);
        paintNetLines = paintNetLines && argb.has_value();
        if (argb)
            paintNet.add(*argb & 0xFFFFFFU);
        // Done after the eight-digit attempt, so '#' is accepted only before six digits.
        if (line.front() == '#')
            line.remove_prefix(1);
        const std::optional<uint32_t> rgb = hexNumber(line, 6);
        hexOnly = hexOnly && rgb.has_value();
        if (rgb)
            hex.add(*rgb);
    }
    if (!any)
        return std::nullopt;
    if (paintNetLines)
        return paintNet.text();
    // A ';' line rules out plain hex, even when every colour line has six digits.
    if (hexOnly && !comments)
        return hex.text();
    return std::nullopt;
}

// Only the name is lowered, and only A-Z, so `ending` must be given in lower case.
bool endsWithIgnoringCase(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size())
        return false;
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != ending[i])
            return false;
    }
    return true;
}

std::array<int, 3> eightBitEntry(gfx::ConstPalette palette, std::size_t i)
{
    return { platform::ColourTable::eightBit(palette[3 * i]), platform::ColourTable::eightBit(palette[3 * i + 1]),
             platform::ColourTable::eightBit(palette[3 * i + 2]) };
}

}  // namespace

std::optional<PaletteText> parsePaletteText(std::string_view text)
{
    // Text files only: a byte below the blank other than a line end or tab
    // (as most palettes of the program's own hold) is none of these.
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below;
        // names in UTF-8 hold such bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t')
            return std::nullopt;
    }
    // The UTF-8 byte order mark goes first, as trimmed() would leave it and no heading would
    // match.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty())
        return std::nullopt;
    const std::string_view first = trimmed(lines.front());
    if (first == "GIMP Palette")
        return gimp(lines);
    if (first == "JASC-PAL")
        return jasc(lines);
    return hexLines(lines);
}

// Never gives Jasc or PaintNet, which are only read. paletteFileBytes relies on Gimp meaning a
// four-character ending, which it cuts off the name.
PaletteFormat paletteFormatForName(std::string_view name)
{
    if (endsWithIgnoringCase(name, ".gpl"))
        return PaletteFormat::Gimp;
    if (endsWithIgnoringCase(name, ".hex"))
        return PaletteFormat::Hex;
    return PaletteFormat::Program;
}

std::string gimpPaletteText(gfx::ConstPalette palette, std::string_view name)
{
    std::string text = "GIMP Palette\nName: " + std::string(name) + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < 256; ++i) {
        const std::array<int, 3> c = eightBitEntry(palette, i);
        char line[40];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", c[0], c[1], c[2], i);
        text += line;
    }
    return text;
}

std::string hexPaletteText(gfx::ConstPalette palette)
{
    std::string text;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::array<int, 3> c = eightBitEntry(palette, i);
        // Six digits, the line end and the closing zero fill the 8 bytes exactly, so a component
        // must not need a third digit.
        char line[8];
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", c[0], c[1], c[2]);
        text += line;
    }
    return text;
}

}  // namespace bp::files
