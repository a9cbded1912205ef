/*
 * Turns the settings kept beside a sheet into text of sections and "key = value" lines, and back.
 * Reading finds the file next to the sheet, takes it whole into a string and gathers its lines in
 * a Reading, where a bad value raises a flag that ends the loop. The Reading is then checked as a
 * whole before anything is moved out, so the caller's settings change only on Ok. Writing formats
 * the same layout and commits it through a SafeFile. Section names and keys in the formatter and
 * the parser must stay in step, or saved values are skipped or refused when read.
 */
#include "files/SheetSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "files/ReadHandle.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"

namespace bp::files {

namespace {

constexpr std::string_view kSuffix = ".bitpaint";
// Full Animate's fields as the file names them, in their order.
constexpr std::array<std::string_view, 5> kFullKeys = { "left", "right", "up", "down", "stop" };

// The result is a view into the text given and lives no longer than it does. Stripping '\r' lets
// files with CRLF line ends read the same, as lines are cut at '\n' alone.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A whole decimal number in [low, high], or nothing.
std::optional<int32_t> numberIn(std::string_view text, int32_t low, int32_t high)
{
    int32_t value = 0;
    // from_chars skips no blanks and takes no plus sign, and it reports overflow as an error.
    // Requiring `end` at the end of the text refuses trailing matter: "12x" parses as 12 but stops
    // one character early. Empty text is an error too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Space to tilde in ASCII. Tabs and bytes of 0x80 and up fail whether char is signed or not: a
// signed one is below ' ', an unsigned one above '~'.
bool printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// None holds until the first section line, and a setting there makes the file damaged. Other is a
// section of unknown name, whose settings are passed over.
enum class Section : uint8_t { None, Header, Sprites, Animation, Quick, Full, Cycle, Other };

// The settings as the lines are read, checked once the whole file is.
struct Reading {
    // 0 stands for no version read; the parser accepts 1 and up, so a file cannot supply it.
    int version { 0 };
    std::optional<int32_t> width {};
    std::optional<int32_t> height {};
    std::optional<int32_t> count {};
    std::vector<NamedAnimation> animations {};
    std::string quickSequence {};
    std::array<std::string, 5> fullSequences {};
    std::vector<gfx::CycleRange> cycles {};
    // Each cycle section's range line was there.
    std::vector<bool> cycleRead {};
    // Once set it stays set, so a later good value for the same key does not mend an earlier bad
    // one.
    bool bad { false };
};

// An empty value passes, which the full animate fields need: the formatter writes all five even
// when some are empty.
bool fieldText(std::string_view value)
{
    return value.size() <= SheetSettings::kMaxSequenceLength && printable(value);
}

// Stores one setting in the part of `reading` its section names. Unknown keys are ignored, and a
// repeated key overwrites the earlier value. For Animation and Cycle the parser must already have
// added an entry on the section line, since back() is used here.
void takeSetting(Reading& reading, Section section, std::string_view key, std::string_view value)
{
    switch (section) {
    case Section::Header:
        if (key == "version") {
            const auto version = numberIn(value, 1, std::numeric_limits<int32_t>::max());
            reading.bad = reading.bad || !version;
            reading.version = version.value_or(0);
        }
        break;
    case Section::Sprites: {
        // Out of range is as damaged as unreadable: the editor never wrote it.
        std::optional<int32_t>* slot = key == "width" ? &reading.width
            : key == "height"                          ? &reading.height
            : key == "count"                           ? &reading.count
                                                       : nullptr;
        // With "width = 65" the number is above 64, so the slot becomes empty and the reading bad;
        // an unknown key leaves `slot` null and changes nothing.
        if (slot) {
            *slot = key == "count" ? numberIn(value, 1, 99) : numberIn(value, 2, 64);
            reading.bad = reading.bad || !*slot;
        }
        break;
    }
    case Section::Animation: {
        NamedAnimation& animation = reading.animations.back();
        if (key == "name") {
            animation.name = value;
            reading.bad = reading.bad || !validAnimationName(value);
        } else if (key == "sequence") {
            animation.sequence = value;
            reading.bad = reading.bad || !fieldText(value);
        } else if (key == "milliseconds") {
            const auto ms = numberIn(value, 0, SheetSettings::kMaxMilliseconds);
            reading.bad = reading.bad || !ms;
            animation.milliseconds = ms.value_or(0);
        }
        break;
    }
    case Section::Quick:
        if (key == "sequence") {
            reading.quickSequence = value;
            reading.bad = reading.bad || !fieldText(value);
        }
        break;
    case Section::Full:
        for (std::size_t i = 0; i < kFullKeys.size(); ++i) {
            if (key == kFullKeys[i]) {
                reading.fullSequences[i] = value;
                reading.bad = reading.bad || !fieldText(value);
            }
        }
        break;
    case Section::Cycle:
        if (key == "range") {
            const gfx::ParsedCycleRange parsed = gfx::parseCycleRange(value);
            reading.bad = reading.bad || !parsed.range;
            // The parsed range replaces the whole entry, its `on` included. Keeping the flag aside
            // makes the order of the two keys irrelevant: "on = no" ahead of "range" still holds.
            const bool on = reading.cycles.back().on;
            reading.cycles.back() = parsed.range.value_or(gfx::CycleRange {});
            reading.cycles.back().on = on;
            reading.cycleRead.back() = true;
        } else if (key == "on") {
            // The match is exact, so "Yes" or "1" makes the file damaged.
            reading.bad = reading.bad || (value != "yes" && value != "no");
            reading.cycles.back().on = value == "yes";
        }
        break;
    case Section::None:
    case Section::Other: break;
    }
}

}  // namespace

// The suffix follows the full name, extension and all: "cat.pcx" gives "cat.pcx.bitpaint".
std::string settingsFileName(std::string_view sheetName) { return std::string(sheetName) + std::string(kSuffix); }

bool validAnimationName(std::string_view name)
{
    // ASCII ranges are spelled out so that the locale has no say. Blanks, '=' and brackets are all
    // refused.
    return !name.empty() && name.size() <= SheetSettings::kMaxNameLength
        && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                   || c == '-';
           });
}

// Values go out unchecked. To be read back they must already meet the parser's limits, such as a
// count of 1 to 99 and sequences of printable characters on one line.
std::string formatSheetSettings(const SheetSettings& settings)
{
    std::string text = "# Bitpaint sheet settings: the sprites the sheet beside it is cut into\n";
    text += "[bitpaint]\nversion = " + std::to_string(SheetSettings::kVersion) + "\n";
    text += "\n[sprites]\n";
    text += "width = " + std::to_string(settings.width) + "\n";
    text += "height = " + std::to_string(settings.height) + "\n";
    text += "count = " + std::to_string(settings.count) + "\n";
    for (const NamedAnimation& animation : settings.animations) {
        text += "\n[animation]\n";
        text += "name = " + animation.name + "\n";
        text += "sequence = " + animation.sequence + "\n";
        text += "milliseconds = " + std::to_string(animation.milliseconds) + "\n";
    }
    // An empty sequence gets no section; on reading, a missing section leaves the string empty, so
    // the result is the same.
    if (!settings.quickSequence.empty())
        text += "\n[quick animate]\nsequence = " + settings.quickSequence + "\n";
    // One filled field brings out all five lines. An empty one is written as "left = " and reads
    // back as empty.
    if (std::any_of(settings.fullSequences.begin(), settings.fullSequences.end(),
                    [](const std::string& field) { return !field.empty(); })) {
        text += "\n[full animate]\n";
        for (std::size_t i = 0; i < kFullKeys.size(); ++i)
            text += std::string(kFullKeys[i]) + " = " + settings.fullSequences[i] + "\n";
    }
    for (const gfx::CycleRange& range : settings.cycles) {
        text += "\n[cycle]\nrange = " + gfx::formatCycleRange(range) + "\n";
        text += std::string("on = ") + (range.on ? "yes" : "no") + "\n";
    }
    return text;
}

// Returns Newer for a well-formed file of a later version and Damaged for anything it cannot take
// whole. `out` is written just before Ok and not touched on other results.
SettingsRead parseSheetSettings(std::string_view text, SheetSettings& out)
{
    if (text.size() > SheetSettings::kMaxFileSize || text.find('\0') != std::string_view::npos)
        return SettingsRead::Damaged;
    Reading reading;
    Section section = Section::None;
    bool headerSeen = false;
    while (!text.empty() && !reading.bad) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without '\n' is taken whole, and emptying `text` then ends the loop.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            // This also refuses a lone "[", so the line has at least two characters when the
            // brackets are cut off below.
            if (line.back() != ']')
                return SettingsRead::Damaged;
            const std::string_view name = trimmed(line.substr(1, line.size() - 2));
            // The header comes first: anything else is some other file.
            if (!headerSeen && name != "bitpaint")
                return SettingsRead::Damaged;
            headerSeen = true;
            // A section name may appear again: "animation" and "cycle" then add an entry, while
            // the others go on filling the same fields.
            section = name == "bitpaint" ? Section::Header
                : name == "sprites"      ? Section::Sprites
                : name == "animation"    ? Section::Animation
                : name == "quick animate" ? Section::Quick
                : name == "full animate"  ? Section::Full
                : name == "cycle"         ? Section::Cycle
                                          : Section::Other;
            if (section == Section::Animation) {
                if (reading.animations.size() >= static_cast<std::size_t>(SheetSettings::kMaxAnimations))
                    return SettingsRead::Damaged;
                reading.animations.emplace_back();
            }
            if (section == Section::Cycle) {
                if (reading.cycles.size() >= static_cast<std::size_t>(gfx::kMaxCycleRanges))
                    return SettingsRead::Damaged;
                // `cycles` and `cycleRead` grow together, so that their last elements belong to
                // the same section.
                reading.cycles.emplace_back();
                reading.cycleRead.push_back(false);
            }
            continue;
        }
        // The split is at the first '=', so a value may itself contain one.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || section == Section::None)
            return SettingsRead::Damaged;
        takeSetting(reading, section, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    if (reading.bad || reading.version == 0)
        return SettingsRead::Damaged;
    // The version is judged before the required fields, so a later format that drops or renames
    // "width" is reported as Newer, not Damaged. A bad value under a known key still counts as
    // damage first.
    if (reading.version > SheetSettings::kVersion)
        return SettingsRead::Newer;
    if (!reading.width || !reading.height || !reading.count)
        return SettingsRead::Damaged;
    // An animation section without a name or with an empty sequence spoils the whole file; missing
    // milliseconds do not.
    const bool unnamed = std::any_of(reading.animations.begin(), reading.animations.end(),
                                     [](const NamedAnimation& a) { return a.name.empty() || a.sequence.empty(); });
    if (unnamed || std::find(reading.cycleRead.begin(), reading.cycleRead.end(), false) != reading.cycleRead.end())
        return SettingsRead::Damaged;
    // The casts lose nothing: sizes are at most 64 and the count at most 99.
    out.width = static_cast<int16_t>(*reading.width);
    out.height = static_cast<int16_t>(*reading.height);
    out.count = static_cast<int16_t>(*reading.count);
    out.animations = std::move(reading.animations);
    out.quickSequence = std::move(reading.quickSequence);
    out.fullSequences = std::move(reading.fullSequences);
    out.cycles = std::move(reading.cycles);
    return SettingsRead::Ok;
}

SettingsRead readSheetSettings(std::string_view sheetName, SheetSettings& out)
{
    if (platform::namesNothing(sheetName))
        return SettingsRead::Missing;
    // The sheet's name is resolved first, so the settings name is built on the spelling the sheet
    // has on the disk.
    const std::filesystem::path sheet = platform::resolveFileName(sheetName);
    const std::string name = settingsFileName(sheet.string());
    std::error_code error;
    // symlink_status does not follow links, so a link to nothing counts as present and ends as
    // Damaged when opening fails, not as Missing. Passing `error` keeps a failed lookup from
    // throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(platform::resolveFileName(name), error)))
        return SettingsRead::Missing;
    ReadHandle handle(name);
    // Something under the name that cannot be read as a file is no settings
    // file of ours either.
    if (!handle.isOpen() || handle.size() > static_cast<off_t>(SheetSettings::kMaxFileSize))
        return SettingsRead::Damaged;
    std::string text(static_cast<std::size_t>(handle.size()), '\0');
    const std::ptrdiff_t read =
        ReadHandle::readFully(handle.fd(), reinterpret_cast<uint8_t*>(text.data()), text.size());
    if (read < 0)
        return SettingsRead::Damaged;
    // If the file shrank after it was opened, fewer bytes arrive; cutting the string drops the NUL
    // filler, which the parser would refuse.
    text.resize(static_cast<std::size_t>(read));
    return parseSheetSettings(text, out);
}

bool writeSheetSettings(std::string_view sheetName, const SheetSettings& settings)
{
    if (platform::namesNothing(sheetName))
        return false;
    const std::filesystem::path sheet = platform::resolveFileName(sheetName);
    platform::SafeFile file(platform::resolveFileName(settingsFileName(sheet.string())));
    const std::string text = formatSheetSettings(settings);
    // The order matters: commit runs only after the whole text was written, so a failed write does
    // not put a partial file in place of the old one.
    return file.isOpen() && file.write(text.data(), text.size()) && file.commit();
}

}  // namespace bp::files
