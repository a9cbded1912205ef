/*
 * Fills gaps in the exporter's options from the settings file beside the sheet, and converts named
 * animations to and from the text of a tag. takeSheetSettings reads the file once, then takes
 * size, cycles, count and animations in that order, each under its own condition. Its animations
 * go through tagText, so they reach the options in the same form as tags typed by the user.
 * animationsFromTags goes the other way and checks each tag against the limits in SheetSettings.
 */
#include "export/SheetSettingsOptions.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "export/ExportOptions.h"
#include "export/OptionValues.h"

namespace bp::exporter {

bool takeSheetSettings(ExportOptions& options, bool sizeGiven, std::string& error)
{
    files::SheetSettings settings;
    // The result is kept rather than acted on at once, because a file that cannot be used is an
    // error only when the size has to come from it.
    const files::SettingsRead read = files::readSheetSettings(options.sheet, settings);
    if (!sizeGiven) {
        if (read != files::SettingsRead::Ok) {
            error = "no sprite size given (--size WxH)";
            if (read == files::SettingsRead::Damaged)
                error += ", and " + files::settingsFileName(options.sheet) + " is damaged";
            else if (read == files::SettingsRead::Newer)
                error += ", and " + files::settingsFileName(options.sheet) + " is of a later version";
            return false;
        }
        options.width = settings.width;
        options.height = settings.height;
    }
    // The cycles belong to the palette, whatever the cut.
    if (read == files::SettingsRead::Ok && !options.cyclesGiven)
        options.cycles = settings.cycles;
    // The count and the animations belong to the sheet cut as the file says.
    if (read != files::SettingsRead::Ok || options.width != settings.width || options.height != settings.height)
        return true;
    // A count of 0 stands for none given. When the size came from the file, the comparison above
    // always holds.
    if (options.count == 0)
        options.count = settings.count;
    // Tags are filled in only for JSON output, and a single tag given by the user keeps all of the
    // file's out.
    if (!options.jsonOut.empty() && options.tags.empty()) {
        for (const files::NamedAnimation& animation : settings.animations)
            options.tags.push_back(tagText(animation));
    }
    return true;
}

std::string tagText(const files::NamedAnimation& animation)
{
    std::string text = animation.name + "=" + animation.sequence;
    // Name "walk", sequence "1-4" and 120 milliseconds give "walk=1-4@120"; with 0 milliseconds
    // the text stops at "walk=1-4".
    if (animation.milliseconds != 0)
        text += "@" + std::to_string(animation.milliseconds);
    return text;
}

bool animationsFromTags(const std::vector<std::string>& tags, std::vector<files::NamedAnimation>& out,
                        std::string& error)
{
    out.clear();
    if (tags.size() > static_cast<std::size_t>(files::SheetSettings::kMaxAnimations)) {
        error = "at most " + std::to_string(files::SheetSettings::kMaxAnimations) + " tags";
        return false;
    }
    for (const std::string& tag : tags) {
        const std::size_t equals = tag.find('=');
        files::NamedAnimation animation;
        // Without a '=' this takes the whole tag, and the test below refuses it before `equals +
        // 1` is used.
        animation.name = tag.substr(0, equals);
        if (equals == std::string::npos || !files::validAnimationName(animation.name)) {
            error = "bad tag '" + tag + "': give NAME=SEQUENCE[@MS], the name 1 to 16 letters, digits, _ or -";
            return false;
        }
        animation.sequence = tag.substr(equals + 1);
        // The last '@' splits off the speed: "1-4@120" gives 120 and leaves "1-4".
        const std::size_t at = animation.sequence.rfind('@');
        if (at != std::string::npos) {
            const std::optional<uint32_t> ms = wholeNumber(std::string_view(animation.sequence).substr(at + 1));
            if (!ms || *ms > static_cast<uint32_t>(files::SheetSettings::kMaxMilliseconds)) {
                error = "bad tag '" + tag + "': give @0 to @" + std::to_string(files::SheetSettings::kMaxMilliseconds)
                    + " milliseconds";
                return false;
            }
            animation.milliseconds = static_cast<int32_t>(*ms);
            // Cut only after the number has been read, since the view given to wholeNumber points
            // into this string. The length test below then leaves out the speed.
            animation.sequence.resize(at);
        }
        const bool printable = std::all_of(animation.sequence.begin(), animation.sequence.end(),
                                           [](char c) { return c >= ' ' && c <= '~'; });
        if (animation.sequence.size() > files::SheetSettings::kMaxSequenceLength || !printable) {
            error = "bad tag '" + tag + "': a sequence of at most "
                + std::to_string(files::SheetSettings::kMaxSequenceLength) + " characters";
            return false;
        }
        // Names must match exactly to clash. On a failure `out` still holds the tags before the
        // bad one, so it is of use only when the result is true.
        for (const files::NamedAnimation& other : out) {
            if (other.name == animation.name) {
                error = "two tags named '" + animation.name + "'";
                return false;
            }
        }
        out.push_back(std::move(animation));
    }
    return true;
}

}  // namespace bp::exporter
