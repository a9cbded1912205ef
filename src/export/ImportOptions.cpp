/*
 * Turns the importer's command line into an ImportOptions and checks that the options go together.
 * One pass takes the flags, the list after --frames and the sheet's name directly; the rest goes
 * through optionValue and readGridOption, which writes grid numbers straight into the options.
 * Checks that involve several options wait until the pass is over, so that --spacing may come
 * before --sheet. After a false return the options may be partly filled.
 */
#include "export/ImportOptions.h"

#include <optional>
#include <string_view>

#include "export/OptionValues.h"

namespace bp::exporter {

std::string importUsage()
{
    return "usage: bitpaint-import OUT.PCX --size WxH [--count N]\n"
           "                       (--sheet IN.png [--columns C] [--spacing S] | --frames F1.png F2.png ... |\n"
           "                        --gif IN.gif) [--palette FILE [--nearest]]\n";
}

bool parseImportOptions(const std::vector<std::string>& arguments, ImportOptions& options, std::string& error)
{
    options = ImportOptions {};
    bool sizeGiven = false;
    // Giving the same source option twice is refused too, as the first one has already set the
    // source.
    auto setSource = [&](ImportSource source, const std::string& name) {
        if (options.source != ImportSource::None) {
            error = "one of --sheet, --frames and --gif only: " + name + " is a second";
            return false;
        }
        options.source = source;
        return true;
    };
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Returns before the checks at the end, so the size, source and sheet name may all be
            // unset when `help` is true.
            options.help = true;
            return true;
        }
        if (argument == "--nearest") {
            options.nearest = true;
            continue;
        }
        // A sheet name straight after the pictures would count as one more picture: it has to come
        // before --frames or after another option's value.
        if (argument == "--frames") {
            if (!setSource(ImportSource::Frames, "--frames"))
                return false;
            // Every name up to the next option is a frame.
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                options.pictures.push_back(arguments[++i]);
            if (options.pictures.empty()) {
                error = "--frames needs at least one picture";
                return false;
            }
            continue;
        }
        if (!argument.starts_with("--")) {
            if (!options.sheetOut.empty()) {
                error = "one sheet to write only: '" + std::string(argument) + "' is a second";
                return false;
            }
            options.sheetOut = argument;
            continue;
        }
        std::string name;
        std::string value;
        if (!optionValue(arguments, i, name, value)) {
            error = name + " needs a value";
            return false;
        }

        // The struct is const, but its members are references, so reading an option changes
        // `options` and `sizeGiven`.
        const GridFields grid { options.width,   options.height,  sizeGiven,
                                options.count,   options.columns, options.spacing };
        // Nothing means the name is no grid option and the search goes on; a held false means a
        // bad value, with `error` already set.
        if (const std::optional<bool> read = readGridOption(name, value, grid, error)) {
            if (!*read)
                return false;
        } else if (name == "--sheet" || name == "--gif") {
            if (!setSource(name == "--sheet" ? ImportSource::Sheet : ImportSource::Gif, name))
                return false;
            options.pictures = { value };
        } else if (name == "--palette") {
            options.palette = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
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
    // Zero stands for "not given", so an explicit --spacing 0 passes with every source.
    if (options.source != ImportSource::Sheet && (options.columns != 0 || options.spacing != 0)) {
        error = "--columns and --spacing belong to --sheet";
        return false;
    }
    if (options.nearest && options.palette.empty()) {
        error = "--nearest belongs to --palette";
        return false;
    }
    return true;
}

}  // namespace bp::exporter
