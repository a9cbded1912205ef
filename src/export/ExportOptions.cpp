/*
 * Turns the command line into an ExportOptions, or into one message about the first fault found. A
 * loop first reads the arguments one by one, checking values by themselves; the tests after it
 * look at how the options fit together, which cannot be known until all are read. No file is
 * opened here.
 */
#include "export/ExportOptions.h"

#include <optional>
#include <string_view>

#include "export/OptionValues.h"

namespace bp::exporter {

std::string exportUsage()
{
    return "usage: bitpaint-export SHEET.PCX --size WxH [--count N]\n"
           "                       [--frames DIR] [--sheet OUT.png [--columns C] [--spacing S]]\n"
           "                       [--gif OUT.gif [--sequence SEQ] [--delay MICROSECONDS]]\n"
           "                       [--json OUT.json [--tag NAME=SEQ[@MS]]...] [--c OUT.h]\n"
           "                       [--palette OUT.PAL|OUT.gpl|OUT.hex]\n";
}

bool parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options, std::string& error)
{
    // Starting from defaults keeps the values of an earlier call out of this one.
    options = ExportOptions {};
    bool sizeGiven = false;
    // Argument 0 is the program's name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // Returns before the tests on combinations, so help needs no sheet or size. A fault in an
        // earlier argument is still reported first.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return true;
        }
        // Anything without two leading dashes is taken as the sheet, including text with a single
        // dash other than -h.
        if (!argument.starts_with("--")) {
            if (!options.sheet.empty()) {
                error = "one sheet only: '" + std::string(argument) + "' is a second";
                return false;
            }
            options.sheet = argument;
            continue;
        }
        std::string name;
        std::string value;
        if (!optionValue(arguments, i, name, value)) {
            error = name + " needs a value";
            return false;
        }

        const GridFields grid { options.width,   options.height,  sizeGiven,
                                options.count,   options.columns, options.spacing };
        // There are three outcomes: no value means the option is not one of the grid's and the
        // chain below goes on, false means its value was bad, and true means it has been dealt
        // with.
        if (const std::optional<bool> read = readGridOption(name, value, grid, error)) {
            if (!*read)
                return false;
        } else if (name == "--frames") {
            options.framesFolder = value;
        } else if (name == "--sheet") {
            options.sheetOut = value;
        } else if (name == "--gif") {
            options.gifOut = value;
        } else if (name == "--palette") {
            options.paletteOut = value;
        } else if (name == "--json") {
            options.jsonOut = value;
        } else if (name == "--tag") {
            // Tags are kept as text, since reading their sequences needs the sprites, which are
            // not loaded yet.
            options.tags.push_back(value);
        } else if (name == "--c") {
            options.cOut = value;
        } else if (name == "--sequence") {
            options.sequence = value;
        } else if (name == "--delay") {
            // A GIF holds delays in hundredths of a second, up to 65,535 of them.
            const std::optional<uint32_t> delay = wholeNumber(value);
            // 655350000 microseconds are 65,535 hundredths of a second; more would not fit the
            // 16-bit delay of a GIF frame.
            if (!delay || *delay > 655350000U) {
                error = "bad delay '" + value + "': give 0 to 655350000 microseconds";
                return false;
            }
            options.delay = *delay;
            // Keeps a delay of 0 that was asked for apart from no delay at all.
            options.delayGiven = true;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (options.sheet.empty()) {
        error = "no sheet given";
        return false;
    }
    if (!sizeGiven) {
        error = "no sprite size given (--size WxH)";
        return false;
    }
    if (!options.jsonOut.empty() && options.sheetOut.empty()) {
        error = "--json belongs to --sheet: it tells where the sprites lie in that picture";
        return false;
    }
    if (options.jsonOut.empty() && !options.tags.empty()) {
        error = "--tag belongs to --json";
        return false;
    }
    // --json is absent from this list because the test above has already refused it without
    // --sheet.
    if (options.framesFolder.empty() && options.sheetOut.empty() && options.gifOut.empty()
        && options.paletteOut.empty() && options.cOut.empty()) {
        error = "nothing to write: give --frames, --sheet, --gif, --palette or --c";
        return false;
    }
    if (options.gifOut.empty() && !options.sequence.empty()) {
        error = "--sequence belongs to --gif";
        return false;
    }
    // The delay also sets the frame durations in the JSON, so either output justifies it.
    if (options.gifOut.empty() && options.jsonOut.empty() && options.delayGiven) {
        error = "--delay belongs to --gif or --json";
        return false;
    }
    // Zero is the default of both fields and counts as not given here.
    if (options.sheetOut.empty() && (options.columns != 0 || options.spacing != 0)) {
        error = "--columns and --spacing belong to --sheet";
        return false;
    }
    return true;
}

}  // namespace bp::exporter
