/*
 * Carries out one export from the sheet on disk to the finished files. runExport checks and loads
 * the sheet, settles the sprite count and the delay, and gathers them in a job that the output
 * formats share. readAnimations adds the GIF's sequence and the atlas's tags to that job. The
 * formats then encode into a list in memory, which is written in the last step. Faults are told on
 * the `errors` stream, and the exit code says what kind they were.
 */
#include "export/Exporter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "doc/SequenceParsing.h"
#include "export/GifEncoder.h"
#include "export/OutputFormat.h"
#include "export/SheetCheck.h"
#include "files/FieldParsing.h"

namespace bp::exporter {

// Counts from one in the name, as sequences do: index 0 gives sprite01.png and 98 gives
// sprite99.png. The leading zero keeps the names in order when sorted, up to 99.
std::string frameFileName(int16_t i)
{
    const std::string number = std::to_string(i + 1);
    return "sprite" + std::string(number.size() < 2 ? "0" : "") + number + ".png";
}

namespace {

const char* const kProgram = "bitpaint-export: ";
// The editor's largest sprite set.
constexpr int32_t kLargestCount = 99;

// The sheet is there and whole; false after saying what is wrong with it.
bool sheetReadable(const std::string& sheet, std::ostream& errors)
{
    std::string detail;
    switch (checkSheetFile(sheet, detail)) {
    case SheetProblem::None: return true;
    case SheetProblem::Missing:
        errors << kProgram << "cannot open the sheet " << sheet << ": " << detail << '\n';
        return false;
    case SheetProblem::Damaged:
        errors << kProgram << "the sheet " << sheet << " is damaged: " << detail << '\n';
        return false;
    }
    // Reached by a value outside the cases above, which counts as unreadable.
    return false;
}

// The GIF's sequence and the JSON atlas's tags, read against the sprites;
// false after saying which is wrong.
bool readAnimations(ExportJob& job, std::ostream& errors)
{
    const ExportOptions& options = job.options;
    if (!options.gifOut.empty()) {
        // With no sequence given, 12 sprites make the text "1-12", which goes through the same
        // parser as a typed one.
        const std::string text = options.sequence.empty() ? "1-" + std::to_string(job.count) : options.sequence;
        doc::SequenceSet sequence;
        if (doc::parseQuickAnimate(text, job.sprites, sequence) != files::ParseResult::Accepted) {
            errors << kProgram << "bad sequence '" << text << "': sprite numbers 1 to " << job.count
                   << " and ranges such as 1-8 or 8-1, separated by blanks or commas\n";
            return false;
        }
        job.sequence = sequence.sequence(0);
    }
    // Each frame of the JSON atlas shows as long as a frame of the GIF.
    for (const std::string& text : options.tags) {
        // The job's delay is in microseconds and a tag's in milliseconds: 54900 becomes 55400 /
        // 1000 = 55. A delay within the tag's own text takes its place.
        std::optional<AtlasTag> tag = parseTag(text, job.sprites, milliseconds(job.delay));
        if (!tag) {
            errors << kProgram << "bad tag '" << text << "': give NAME=SEQUENCE or NAME=SEQUENCE@MILLISECONDS, the "
                   << "sequence of sprite numbers 1 to " << job.count << " and ranges such as 1-8 or 8-1\n";
            return false;
        }
        for (const AtlasTag& before : job.tags) {
            // Names must differ because atlasJson uses them as the keys of its "animations"
            // object, where a repeated key would leave one animation hidden to many readers.
            if (before.name == tag->name) {
                errors << kProgram << "the tag name '" << tag->name << "' is given twice: give each animation "
                       << "a name of its own\n";
                return false;
            }
        }
        // Moved last, as the checks above still read the tag's name.
        job.tags.push_back(std::move(*tag));
    }
    return true;
}

}  // namespace

ExitCode runExport(const ExportOptions& options, std::ostream& errors)
{
    // Comes ahead of the load so that a missing sheet and a damaged one get messages of their own.
    if (!sheetReadable(options.sheet, errors))
        return ExitCode::BadSheet;
    const int32_t fit = files::spritesThatFit(options.width, options.height);
    if (options.count > fit) {
        errors << kProgram << "bad count " << options.count << ": only " << fit << " sprites of " << options.width
               << 'x' << options.height << " fit on the sheet\n";
        return ExitCode::BadArguments;
    }
    // A count that was given has just been checked against the fit and is taken as it is.
    // Otherwise the fit is capped: if 240 sprites fit, 99 are exported, which also keeps the value
    // within int16_t.
    const auto count = static_cast<int16_t>(options.count != 0 ? options.count : std::min(fit, kLargestCount));

    doc::Document document(count, options.width, options.height);
    if (document.load(options.sheet) != files::PcxResult::Ok) {
        errors << kProgram << "cannot read the sheet " << options.sheet << '\n';
        return ExitCode::BadSheet;
    }

    ExportJob job { options, document.sprites(), document.palette(), count };
    // Must be set before readAnimations, which uses it as the duration of tags without one of
    // their own. The flag decides, so a delay of 0 is kept and not replaced by the default.
    job.delay = options.delayGiven ? options.delay : doc::kStartFrameDelay;
    if (!readAnimations(job, errors))
        return ExitCode::BadArguments;
    // A notice and not a fault: the export goes on. The test is on the GIF alone, since the JSON
    // atlas keeps durations in milliseconds.
    if (!options.gifOut.empty() && job.delay < kGifDelayUnit / 2)
        errors << kProgram << "a GIF holds delays in hundredths of a second, and " << job.delay
               << " microseconds is under half of one: each frame of " << options.gifOut << " shows for "
               << kGifDelayUnit << " microseconds\n";
    if (!options.sheetOut.empty()) {
        // The sheet is 320 pixels wide, so sprites 24 wide go 13 to a row. With just 5 sprites the
        // default is 5 columns, which leaves no empty cells at the end of the row.
        const auto perRow = static_cast<int16_t>(320 / options.width);
        job.columns = options.columns != 0 ? options.columns : std::min(perRow, count);
        // The grid is made when a sheet picture is asked for, and before the formats run, as they
        // receive the finished job.
        job.grid.emplace(job.sprites, count, job.columns, options.spacing, options.margin);
    }

    // Everything in memory first: a fault found here writes nothing.
    std::vector<Output> outputs;
    for (const OutputFormat& format : outputFormats()) {
        const std::string& path = options.*format.path;
        // The formats append to one shared list, and the first that fails ends the export before a
        // file is written.
        if (!path.empty() && !format.make(job, path, outputs)) {
            errors << kProgram << "not enough memory to encode the pictures\n";
            return ExitCode::WriteFailed;
        }
    }
    // The sheet read is never written over, nor one file twice.
    if (const std::string problem = sameFileProblem(options.sheet, outputs); !problem.empty()) {
        errors << kProgram << problem << '\n';
        return ExitCode::BadArguments;
    }
    // The frames folder is handed over apart from the outputs, and a failure to write has the same
    // exit code as a failure to encode.
    return writeOutputs(outputs, options.framesFolder, errors) ? ExitCode::Done : ExitCode::WriteFailed;
}

}  // namespace bp::exporter
