#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/ColourCycles.h"

namespace bp::files {

// One named animation of a sheet: a sequence in the Quick Animate syntax and
// how long each frame shows (0: the player's own speed).
struct NamedAnimation {
    std::string name {};
    std::string sequence {};
    int32_t milliseconds { 0 };

    bool operator==(const NamedAnimation&) const = default;
};

// What a sheet keeps in its settings file beside it: the sprite size and
// count it is cut into, and its named animations. The PCX sheet stays a plain
// picture that every reader opens; this is the rest.
//
// The settings file is text, one setting a line, in sections:
//
//     # Bitpaint sheet settings
//     [bitpaint]
//     version = 1
//
//     [sprites]
//     width = 24
//     height = 24
//     count = 10
//
//     [animation]
//     name = walk
//     sequence = 1-4
//     milliseconds = 120
//
//     [quick animate]
//     sequence = walk
//
//     [full animate]
//     left = 1-4
//     right = 5-8
//     up = 9
//     down = 10
//     stop = 1
//
//     [cycle]
//     range = 16-31@2.5:pingpong
//     on = yes
//
// The two players' sections hold what their fields held when the sheet was
// saved, so they start with the sequences last used for it; each is left
// out when all its fields are empty. Each [cycle] section is one colour cycle
// range (gfx/ColourCycles.h: FROM-TO@STEPS_PER_SECOND[:reverse|:pingpong]), in
// order, at most eight; "on = no" keeps it without cycling it. Blank lines and lines starting with '#' or ';' are comments; blanks around
// names and values are dropped. Each [animation] section is one animation,
// in order. A file of a later version than this program knows is refused;
// unknown sections and keys of a known version are passed over, so a version
// may grow without breaking older readers.
struct SheetSettings {
    static constexpr int kVersion = 1;
    static constexpr int kMaxAnimations = 16;
    static constexpr std::size_t kMaxNameLength = 16;
    static constexpr std::size_t kMaxSequenceLength = 60;
    static constexpr int32_t kMaxMilliseconds = 60000;
    // Larger files are no settings file of ours.
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    int16_t width { 0 };
    int16_t height { 0 };
    int16_t count { 0 };
    std::vector<NamedAnimation> animations {};
    // Quick Animate's field, and Full Animate's five: left, right, up, down,
    // stop.
    std::string quickSequence {};
    std::array<std::string, 5> fullSequences {};
    std::vector<gfx::CycleRange> cycles {};

    bool operator==(const SheetSettings&) const = default;
};

enum class SettingsRead : uint8_t {
    Ok,
    // No settings file: nothing to tell.
    Missing,
    // Not a settings file of ours, or one with a value out of range.
    Damaged,
    // A settings file of a later version.
    Newer,
};

// The name of the settings file of the sheet `sheetName`, in the same folder:
// the sheet's whole name with ".bitpaint" after it ("HERO.PCX.bitpaint").
std::string settingsFileName(std::string_view sheetName);

// The file's text for these settings.
std::string formatSheetSettings(const SheetSettings& settings);
// Reads settings from a file's text; `out` is set only on Ok.
SettingsRead parseSheetSettings(std::string_view text, SheetSettings& out);
// True for a name an animation may have: 1 to 16 letters, digits, '_' or '-'.
bool validAnimationName(std::string_view name);

// Reads the settings file of the sheet the user typed as `sheetName` (any
// case matches, as for the sheet itself).
SettingsRead readSheetSettings(std::string_view sheetName, SheetSettings& out);
// Writes the settings file of the sheet `sheetName`, all or nothing: on
// failure the file there before is left as it was. True when written.
bool writeSheetSettings(std::string_view sheetName, const SheetSettings& settings);

}  // namespace bp::files
