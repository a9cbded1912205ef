/*
 * Turns other tools' text palettes into the 256-entry table of six-bit components, and writes such
 * a table out as GIMP or hex text. Reading takes two passes: formatBegun picks a format from the
 * opening lines, then a fresh Lines starts again at the top and the reader for that format goes
 * through the text line by line. The readers hand their colours to a Collector, which scales them
 * to 64 levels and builds the result. The first line that does not fit ends the read with a
 * problem naming that line, and the colours gathered so far are dropped.
 */
#include "files/PaletteFormats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/ColourTable.h"

namespace bp::files {

namespace {

// The lines of a text one at a time, without their line ends ("\n", "\r\n"
// or "\r"), numbered from 1.
class Lines {
public:
    // Keeps a view, not a copy, so the text must outlive the object and the lines it hands out.
    explicit Lines(std::string_view text)
        : m_text(text)
    {
    }

    // False at the end of the text, with `line` and the number left as they were. A line end that
    // closes the text does not start another line: "a\n" gives one line, not two.
    bool next(std::string_view& line)
    {
        if (m_at >= m_text.size())
            return false;
        // With no further line end, find_first_of gives npos, which the min cuts to the end of the
        // text, so an unended last line is still handed out.
        const std::size_t end = std::min(m_text.find_first_of("\r\n", m_at), m_text.size());
        line = m_text.substr(m_at, end - m_at);
        // "\r\n" has to count as one line end, or a blank line would appear after each line and
        // the numbers in messages would double. For a last line without a line end this moves one
        // past the size, which the >= test above allows for.
        m_at = end + (m_text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++m_number;
        return true;
    }
    std::size_t number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_at { 0 };
    // Number of the line last handed out, 0 before the first.
    std::size_t m_number { 0 };
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Text holds no byte below the blank but the tab (the line ends are gone).
bool isText(std::string_view line)
{
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
    // otherwise be negative and fail as control characters.
    return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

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
    // The number must end at a blank or at the end of the line, so "12abc" is refused rather than
    // read as 12. A value too large for int is refused as well, and so is a leading '+', which
    // from_chars does not take.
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
    // Without `rest`, a fourth number or a name after the colour makes the line invalid.
    if (!rest && !trimmed(line).empty())
        return std::nullopt;
    return colour;
}

std::optional<uint32_t> hexNumber(std::string_view text, std::size_t digits)
{
    // The exact length tells RRGGBB from AARRGGBB, and keeps short numbers such as "fff" from
    // passing as colours.
    if (text.size() != digits)
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Stopping early means a character that is no hex digit: "0x12ab" has six characters but
    // parsing ends at the 'x'.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<uint32_t> paintNetColour(std::string_view line) { return hexNumber(line, 8); }

std::optional<uint32_t> hexColour(std::string_view line)
{
    if (line.starts_with('#'))
        line.remove_prefix(1);
    return hexNumber(line, 6);
}

bool isComment(std::string_view line) { return line.starts_with(';'); }

// Lowers the case of `text` alone, so `start` must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size()
        && std::equal(start.begin(), start.end(), text.begin(), [](char s, char t) {
               return s == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    // The mark would otherwise sit before "GIMP Palette" and the first line would match no format.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// The format a text begins as, from its first lines; Program for none.
PaletteFormat formatBegun(std::string_view text)
{
    Lines lines(withoutByteOrderMark(text));
    std::string_view line;
    if (!lines.next(line) || !isText(line))
        return PaletteFormat::Program;
    const std::string_view first = trimmed(line);
    if (first == "GIMP Palette")
        return PaletteFormat::Gimp;
    if (first == "JASC-PAL")
        return PaletteFormat::Jasc;
    // This line settles the format even when no colour follows; hexLines then reports a palette
    // without colours instead of the text passing as Program.
    if (startsWithIgnoringCase(first, "; paint.net"))
        return PaletteFormat::PaintNet;
    // Otherwise the first line that is not blank decides: ';' comments before
    // an AARRGGBB line, or an RRGGBB line.
    bool comments = false;
    // The first line is already read, so the test comes last; `continue` jumps to that test and so
    // fetches the next line.
    do {
        if (!isText(line))
            return PaletteFormat::Program;
        line = trimmed(line);
        if (line.empty())
            continue;
        if (isComment(line)) {
            comments = true;
            continue;
        }
        if (paintNetColour(line))
            return PaletteFormat::PaintNet;
        // Six digits after ';' comments are not taken as Hex, since hexLines allows no comments in
        // that format.
        return !comments && hexColour(line) ? PaletteFormat::Hex : PaletteFormat::Program;
    } while (lines.next(line));
    return PaletteFormat::Program;
}

class Collector {
public:
    explicit Collector(PaletteFormat format) { m_text.format = format; }

    void add(const std::array<uint8_t, 3>& colour)
    {
        // Counted before the limit is tested, so a file of 300 colours gives held 300 and entries
        // 256.
        ++m_text.held;
        if (m_text.entries >= 256)
            return;
        // Entry n takes bytes 3n to 3n + 2, in the order red, green, blue. sixBit rounds: 128
        // becomes (128 * 63 + 127) / 255 = 32, and 255 becomes 63.
        for (std::size_t k = 0; k < 3; ++k)
            m_text.palette[3 * static_cast<std::size_t>(m_text.entries) + k] = sixBit(colour[k]);
        ++m_text.entries;
    }
    void add(uint32_t rgb)
    {
        // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
        add({ static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb) });
    }

    // The palette read, or refused when it holds no colour.
    PaletteTextRead read() const
    {
        if (m_text.held == 0)
            return { std::nullopt,
                     PaletteTextProblem { PaletteTextProblem::Fault::NoColours, 0, "holds no colours" } };
        return { m_text, std::nullopt };
    }

private:
    PaletteText m_text {};
};

PaletteTextRead refused(std::size_t line, std::string reason)
{
    return { std::nullopt, PaletteTextProblem { PaletteTextProblem::Fault::Line, line, std::move(reason) } };
}

constexpr std::string_view kNotText = "is not text";

PaletteTextRead gimp(Lines& lines)
{
    Collector collector(PaletteFormat::Gimp);
    std::string_view line;
    while (lines.next(line)) {
        if (!isText(line))
            return refused(lines.number(), std::string(kNotText));
        line = trimmed(line);
        // These header lines are skipped wherever they stand, not just at the top.
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:"))
            continue;
        const std::optional<std::array<uint8_t, 3>> colour = decimalColour(line, true);
        if (!colour)
            return refused(lines.number(), "is not a colour: three numbers of 0 to 255, then a name");
        collector.add(*colour);
    }
    return collector.read();
}

PaletteTextRead jasc(Lines& lines)
{
    std::string_view line;
    if (!lines.next(line) || trimmed(line) != "0100")
        return refused(2, "is not the version 0100");
    if (!lines.next(line))
        return refused(3, "is not a count of colours");
    const std::optional<int> count = leadingNumber(line);
    if (!count || *count < 0 || !trimmed(line).empty())
        return refused(3, "is not a count of colours");
    Collector collector(PaletteFormat::Jasc);
    for (int i = 0; i < *count; ++i) {
        if (!lines.next(line))
            return refused(lines.number() + 1, "is missing: the count says " + std::to_string(*count)
                                                   + " colours, the file holds " + std::to_string(i));
        if (!isText(line))
            return refused(lines.number(), std::string(kNotText));
        // A blank line among the counted colours is refused here, while the loop below lets blank
        // lines follow the last colour.
        const std::optional<std::array<uint8_t, 3>> colour = decimalColour(line, false);
        if (!colour)
            return refused(lines.number(), "is not a colour: three numbers of 0 to 255");
        collector.add(*colour);
    }
    while (lines.next(line)) {
        if (!trimmed(line).empty())
            return refused(lines.number(), "is past the " + std::to_string(*count) + " colours the count says");
    }
    // A count of 0 gets this far and is refused as holding no colours.
    return collector.read();
}

// Paint.NET's AARRGGBB lines with ';' comments, or hex RRGGBB lines (a '#'
// before them allowed, no comments): every line that is not blank must be one.
PaletteTextRead hexLines(Lines& lines, PaletteFormat format)
{
    Collector collector(format);
    std::string_view line;
    while (lines.next(line)) {
        if (!isText(line))
            return refused(lines.number(), std::string(kNotText));
        line = trimmed(line);
        if (line.empty())
            continue;
        if (format == PaletteFormat::PaintNet) {
            if (isComment(line))
                continue;
            const std::optional<uint32_t> argb = paintNetColour(line);
            if (!argb)
                return refused(lines.number(), "is not a colour in hex, AARRGGBB");
            // Drops the alpha byte: 80FF0010 is kept as FF0010.
            collector.add(*argb & 0xFFFFFFU);
        } else {
            const std::optional<uint32_t> rgb = hexColour(line);
            if (!rgb)
                return refused(lines.number(), "is not a colour in hex, RRGGBB");
            collector.add(*rgb);
        }
    }
    return collector.read();
}

// Lowers the case of `name` alone, so `ending` must be given in lower case.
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

PaletteTextRead readPaletteText(std::string_view text)
{
    const PaletteFormat format = formatBegun(text);
    if (format == PaletteFormat::Program)
        return {};
    Lines lines(withoutByteOrderMark(text));
    std::string_view first;
    // The signature line was checked by formatBegun and is no colour. The hex formats have no such
    // line, so their first line must stay for hexLines, as it may be a colour. Skipping it through
    // the same Lines keeps the numbering from the top of the file.
    if (format == PaletteFormat::Gimp || format == PaletteFormat::Jasc)
        lines.next(first);
    switch (format) {
    case PaletteFormat::Gimp: return gimp(lines);
    case PaletteFormat::Jasc: return jasc(lines);
    default: return hexLines(lines, format);
    }
}

std::optional<PaletteText> parsePaletteText(std::string_view text) { return readPaletteText(text).palette; }

bool beginsAsTextPalette(std::string_view start) { return formatBegun(start) != PaletteFormat::Program; }

std::string problemText(const PaletteTextProblem& problem)
{
    return problem.fault != PaletteTextProblem::Fault::Line ? problem.reason : "line " + std::to_string(problem.line) + " " + problem.reason;
}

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
    // The header lines and the "Index" names are ones gimp() skips or allows, so this text can be
    // read back.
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
        // Six hex digits, the line end and the closing null fill the eight bytes exactly; a longer
        // line would be cut by snprintf.
        char line[8];
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", c[0], c[1], c[2]);
        text += line;
    }
    return text;
}

}  // namespace bp::files
