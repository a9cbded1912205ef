/*
 * Turns the command line into ExportOptions and refuses combinations that make no sense. A table
 * of known options is built first, each entry with a way to store its value; readCommandLine then
 * works through the arguments with it. After that takeSheetSettings has its turn, and the checks
 * between options come last, when the values are complete. The first fault found ends the reading
 * with a message in `error`.
 */
#include "export/ExportOptions.h"

#include <algorithm>
#include <optional>

#include "export/OptionValues.h"
#include "export/OutputFormat.h"
#include "export/SheetSettingsOptions.h"

namespace bp::exporter {

namespace {

// Whether the output format of `option` was asked for.
bool given(const ExportOptions& options, std::string_view option)
{
    const auto formats = outputFormats();
    const auto format = std::find_if(formats.begin(), formats.end(),
                                     [&](const OutputFormat& f) { return f.option == option; });
    // The table holds a pointer to the path member of ExportOptions for each format, and a path
    // that is not empty means the format was asked for. An option missing from the table counts as
    // not given.
    return format != formats.end() && !(options.*format->path).empty();
}

}  // namespace

std::string exportUsage()
{
    // This text is written by hand while the output options are read from outputFormats(), so a
    // format added there needs its place here too.
    return "usage: bitpaint-export SHEET.PCX [--size WxH] [--count N]\n"
           "                       [--frames DIR] [--sheet OUT.png [--columns C] [--spacing S] [--margin M]]\n"
           "                       [--gif OUT.gif [--sequence SEQ] [--delay MICROSECONDS] [--cycle-frames N]]\n"
           "                       [--cycle FROM-TO@STEPS_PER_SECOND[:reverse|:pingpong]]...\n"
           "                       [--json OUT.json [--tag NAME=SEQ[@MS]]...] [--c OUT.h]\n"
           "                       [--palette OUT.PAL|OUT.gpl|OUT.hex]\n";
}

bool parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options, std::string& error)
{
    // Clears whatever an earlier call left, since the repeated options append to their lists.
    options = ExportOptions {};
    bool sizeGiven = false;
    std::vector<CommandOption> known = gridOptions({ options.width, options.height, sizeGiven, options.count,
                                                     options.columns, options.spacing, options.margin });
    // Each output format brings its own option, which stores the path in the member the format
    // names.
    for (const OutputFormat& format : outputFormats())
        known.push_back({ format.option, OptionTakes::Value, false, storeIn(options.*format.path) });
    known.push_back({ "--sequence", OptionTakes::Value, false, storeIn(options.sequence) });
    // The text is kept unread, because a sequence can be checked only against the sprites;
    // runExport does that once the sheet is loaded.
    known.push_back({ "--tag", OptionTakes::Value, true, [&](const std::string& value, std::string&) {
                         options.tags.push_back(value);
                         return true;
                     } });
    // A cycle needs nothing from the sheet, so it is parsed at once and its fault is reported with
    // the text as typed.
    known.push_back({ "--cycle", OptionTakes::Value, true, [&](const std::string& value, std::string& fault) {
                         const gfx::ParsedCycleRange parsed = gfx::parseCycleRange(value);
                         if (!parsed.range) {
                             fault = "bad cycle '" + value + "': " + parsed.fault;
                             return false;
                         }
                         // Tested before the push, so the list never grows past kMaxCycleRanges
                         // here.
                         if (options.cycles.size() >= static_cast<std::size_t>(gfx::kMaxCycleRanges)) {
                             fault = "at most " + std::to_string(gfx::kMaxCycleRanges) + " cycles";
                             return false;
                         }
                         options.cycles.push_back(*parsed.range);
                         options.cyclesGiven = true;
                         return true;
                     } });
    known.push_back({ "--cycle-frames", OptionTakes::Value, false, [&](const std::string& value, std::string& fault) {
                         const std::optional<uint32_t> frames = wholeNumber(value);
                         // Zero is refused because a cycleFrames of 0 stands for an option not
                         // given.
                         if (!frames || *frames < 1 || *frames > kMaxCycleFrames) {
                             fault = "bad cycle frames '" + value + "': give 1 to " + std::to_string(kMaxCycleFrames);
                             return false;
                         }
                         options.cycleFrames = *frames;
                         return true;
                     } });
    known.push_back({ "--delay", OptionTakes::Value, false, [&](const std::string& value, std::string& fault) {
                         // A GIF holds delays in hundredths of a second, up to 65,535 of them.
                         const std::optional<uint32_t> delay = wholeNumber(value);
                         // 65,535 hundredths of 10,000 microseconds each make 655350000.
                         if (!delay || *delay > 655350000U) {
                             fault = "bad delay '" + value + "': give 0 to 655350000 microseconds";
                             return false;
                         }
                         options.delay = *delay;
                         // Zero is a delay one may ask for, so a flag has to tell it from no delay
                         // at all.
                         options.delayGiven = true;
                         return true;
                     } });
    if (!readCommandLine(arguments, known, options.sheet, "sheet", options.help, error))
        return false;
    // Comes before the test for a sheet, so --help works on its own.
    if (options.help)
        return true;
    if (options.sheet.empty()) {
        error = "no sheet given";
        return false;
    }
    // Runs after the command line is read, and the checks below see the options as it leaves them.
    if (!takeSheetSettings(options, sizeGiven, error))
        return false;
    for (const OutputFormat& format : outputFormats()) {
        // Applies to a format that was asked for and depends on another one; the table supplies
        // both the option it needs and the reason shown to the user.
        if (!format.needs.empty() && !(options.*format.path).empty() && !given(options, format.needs)) {
            error = std::string(format.option) + " belongs to " + std::string(format.needs) + ": "
                + std::string(format.why);
            return false;
        }
    }
    // Tested before the search for any output, so a lone --tag is told what it lacks and not that
    // there is nothing to write.
    if (options.jsonOut.empty() && !options.tags.empty()) {
        error = "--tag belongs to --json";
        return false;
    }
    if (std::none_of(outputFormats().begin(), outputFormats().end(),
                     [&](const OutputFormat& format) { return !(options.*format.path).empty(); })) {
        error = kNothingToWrite;
        return false;
    }
    if (options.gifOut.empty() && options.cycleFrames != 0) {
        error = "--cycle-frames belongs to --gif";
        return false;
    }
    if (options.gifOut.empty() && !options.sequence.empty()) {
        error = "--sequence belongs to --gif";
        return false;
    }
    // The delay serves the JSON atlas as well, where it becomes the duration of the frames. The
    // flag is tested, so even --delay 0 is refused without either output.
    if (options.gifOut.empty() && options.jsonOut.empty() && options.delayGiven) {
        error = "--delay belongs to --gif or --json";
        return false;
    }
    // Zero is the unset value of these three, so a nonzero one is what shows that an option was
    // used.
    if (options.sheetOut.empty() && (options.columns != 0 || options.spacing != 0 || options.margin != 0)) {
        error = "--columns, --spacing and --margin belong to --sheet";
        return false;
    }
    return true;
}

}  // namespace bp::exporter
