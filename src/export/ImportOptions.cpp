/*
 * Turns the importer's command line into ImportOptions, or into a message about the first fault
 * found. A table of known options is built whose handlers store straight into the options,
 * readCommandLine runs the arguments through it, and the checks after it refuse combinations that
 * no single handler can judge. The handlers hold references to the options and to local flags, so
 * the table must not outlive the call.
 */
#include "export/ImportOptions.h"

#include <optional>
#include <string_view>

#include "export/OptionValues.h"
#include "export/SheetSettingsOptions.h"

namespace bp::exporter {

std::string importUsage()
{
    return "usage: bitpaint-import OUT.PCX --size WxH [--count N]\n"
           "                       (--sheet IN.png [--columns C] [--spacing S] [--margin M] |\n"
           "                        --frames F1.png F2.png ... | --gif IN.gif)\n"
           "                       [--palette FILE [--nearest] | --whole-palette] [--tag NAME=SEQ[@MS]]...\n";
}

// On false the options may be partly filled and are not for use. On true the caller must look at
// help first, as the other fields are then unchecked.
bool parseImportOptions(const std::vector<std::string>& arguments, ImportOptions& options, std::string& error)
{
    // Clears what an earlier call left, before the handlers below take references to the fields.
    options = ImportOptions {};
    bool sizeGiven = false;
    std::vector<CommandOption> known = gridOptions({ options.width, options.height, sizeGiven, options.count,
                                                     options.columns, options.spacing, options.margin });
    // One source of sprites: a sheet, frames or a GIF.
    auto source = [&](ImportSource kind, std::string_view name) {
        // Accepts a further value of the same kind, which lets --frames gather many pictures in
        // order, and refuses one of another kind. The name is a view of a string literal, so
        // keeping it in the handler is sound.
        return [&options, kind, name](const std::string& value, std::string& fault) {
            if (options.source != ImportSource::None && options.source != kind) {
                fault = "one of --sheet, --frames and --gif only: " + std::string(name) + " is a second";
                return false;
            }
            options.source = kind;
            options.pictures.push_back(value);
            return true;
        };
    };
    known.push_back({ "--sheet", OptionTakes::Value, false, source(ImportSource::Sheet, "--sheet") });
    known.push_back({ "--gif", OptionTakes::Value, false, source(ImportSource::Gif, "--gif") });
    known.push_back({ "--frames", OptionTakes::Names, false, source(ImportSource::Frames, "--frames"), "picture" });
    known.push_back({ "--palette", OptionTakes::Value, false, storeIn(options.palette) });
    known.push_back({ "--nearest", OptionTakes::Nothing, false, [&](const std::string&, std::string&) {
                         options.nearest = true;
                         return true;
                     } });
    known.push_back({ "--whole-palette", OptionTakes::Nothing, false, [&](const std::string&, std::string&) {
                         options.wholePalette = true;
                         return true;
                     } });
    known.push_back({ "--tag", OptionTakes::Value, true, [&](const std::string& value, std::string&) {
                         options.tags.push_back(value);
                         return true;
                     } });
    if (!readCommandLine(arguments, known, options.sheetOut, "sheet to write", options.help, error))
        return false;
    // Comes before the checks for what is missing, so that --help works on its own.
    if (options.help)
        return true;
    if (options.sheetOut.empty()) {
        error = "no sheet to write given";
        return false;
    }
    if (!sizeGiven) {
        error = "no sprite size given (--size WxH)";
        return false;
    }
    if (options.source == ImportSource::None) {
        error = "nothing to read: give --sheet, --frames or --gif";
        return false;
    }
    // 0 is the default of all three, so another value shows that the option was given.
    if (options.source != ImportSource::Sheet && (options.columns != 0 || options.spacing != 0 || options.margin != 0)) {
        error = "--columns, --spacing and --margin belong to --sheet";
        return false;
    }
    if (options.nearest && options.palette.empty()) {
        error = "--nearest belongs to --palette";
        return false;
    }
    if (options.wholePalette && !options.palette.empty()) {
        error = "--whole-palette is for the pictures' own colours, not --palette";
        return false;
    }
    // Parsed here for the faults alone and then dropped, so that a bad tag is refused before any
    // picture is read. The import parses the tags again once it knows the number of sprites.
    std::vector<files::NamedAnimation> animations;
    return animationsFromTags(options.tags, animations, error);
}

}  // namespace bp::exporter
