#include "export/Exporter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "doc/SequenceParsing.h"
#include "export/EngineFiles.h"
#include "export/GifEncoder.h"
#include "export/OutputFiles.h"
#include "export/SheetCheck.h"
#include "export/SpriteGrid.h"
#include "files/FieldParsing.h"
#include "platform/PngWriter.h"

namespace bp::exporter {

namespace {

// The editor's largest sprite set.
constexpr int32_t kLargestCount = 99;

}  // namespace

std::string frameFileName(int16_t i)
{
    const std::string number = std::to_string(i + 1);
    return "sprite" + std::string(number.size() < 2 ? "0" : "") + number + ".png";
}

ExitCode runExport(const ExportOptions& options, std::ostream& errors)
{
    const std::string program = "bitpaint-export: ";
    std::string detail;
    switch (checkSheetFile(options.sheet, detail)) {
    case SheetProblem::None: break;
    case SheetProblem::Missing:
        errors << program << "cannot open the sheet " << options.sheet << ": " << detail << '\n';
        return ExitCode::BadSheet;
    case SheetProblem::Damaged:
        errors << program << "the sheet " << options.sheet << " is damaged: " << detail << '\n';
        return ExitCode::BadSheet;
    }

    const int32_t fit = files::spritesThatFit(options.width, options.height);
    if (options.count > fit) {
        errors << program << "bad count " << options.count << ": only " << fit << " sprites of " << options.width
               << 'x' << options.height << " fit on the sheet\n";
        return ExitCode::BadArguments;
    }
    const auto count = static_cast<int16_t>(options.count != 0 ? options.count : std::min(fit, kLargestCount));

    std::vector<uint8_t> screen(gfx::kSurfaceBytes);
    doc::Document document(count, options.width, options.height, screen.data());
    if (document.load(options.sheet) != files::PcxResult::Ok) {
        errors << program << "cannot read the sheet " << options.sheet << '\n';
        return ExitCode::BadSheet;
    }
    const doc::SpriteSet& sprites = document.sprites();

    doc::SequenceSet sequence;
    if (!options.gifOut.empty()) {
        const std::string text = options.sequence.empty() ? "1-" + std::to_string(count) : options.sequence;
        if (doc::parseQuickAnimate(text, sprites, sequence) != files::ParseResult::Accepted) {
            errors << program << "bad sequence '" << text << "': sprite numbers 1 to " << count
                   << " and ranges such as 1-8 or 8-1, separated by blanks or commas\n";
            return ExitCode::BadArguments;
        }
    }

    // Each frame of the JSON atlas shows as long as a frame of the GIF.
    const uint32_t frameMilliseconds = milliseconds(options.delayGiven ? options.delay : doc::kStartFrameDelay);
    std::vector<AtlasTag> tags;
    for (const std::string& text : options.tags) {
        std::optional<AtlasTag> tag = parseTag(text, sprites, frameMilliseconds);
        if (!tag) {
            errors << program << "bad tag '" << text << "': give NAME=SEQUENCE or NAME=SEQUENCE@MILLISECONDS, the "
                   << "sequence of sprite numbers 1 to " << count << " and ranges such as 1-8 or 8-1\n";
            return ExitCode::BadArguments;
        }
        for (const AtlasTag& before : tags) {
            if (before.name == tag->name) {
                errors << program << "the tag name '" << tag->name << "' is given twice: give each animation "
                       << "a name of its own\n";
                return ExitCode::BadArguments;
            }
        }
        tags.push_back(std::move(*tag));
    }

    // Everything in memory first: a fault found here writes nothing.
    std::vector<Output> outputs;
    auto png = [&](const std::filesystem::path& path, const uint8_t* pixels, int width, int height, bool frame) {
        std::vector<uint8_t> bytes
            = platform::encodeIndexedPng(pixels, width, height, document.palette(), /*transparentZero=*/true);
        if (bytes.empty())
            return false;
        outputs.push_back(Output { path, std::move(bytes), frame });
        return true;
    };
    bool encoded = true;
    if (!options.framesFolder.empty()) {
        for (int16_t i = 0; i < count && encoded; ++i)
            encoded = png(std::filesystem::path(options.framesFolder) / frameFileName(i), sprites.frame(i),
                          sprites.width(), sprites.height(), true);
    }
    if (encoded && !options.sheetOut.empty()) {
        const auto perRow = static_cast<int16_t>(320 / options.width);
        const int16_t columns = options.columns != 0 ? options.columns : std::min(perRow, count);
        const SpriteGrid grid(sprites, count, columns, options.spacing, options.margin);
        encoded = png(options.sheetOut, grid.pixels().data(), grid.width(), grid.height(), false);
        if (!options.jsonOut.empty()) {
            const AtlasLayout layout { pathFrom(options.jsonOut, options.sheetOut), grid.width(), grid.height(),
                                       sprites.width(), sprites.height(), count, columns, options.spacing,
                                       options.margin, frameMilliseconds };
            const std::string json = atlasJson(layout, tags);
            outputs.push_back(Output { options.jsonOut, std::vector<uint8_t>(json.begin(), json.end()) });
        }
    }
    if (!options.cOut.empty()) {
        const std::filesystem::path path(options.cOut);
        const std::string header = cHeader(sprites, count, document.palette(), path.stem().string(),
                                           std::filesystem::path(options.sheet).filename().string());
        outputs.push_back(Output { path, std::vector<uint8_t>(header.begin(), header.end()) });
    }
    if (encoded && !options.gifOut.empty()) {
        const uint32_t delay = options.delayGiven ? options.delay : doc::kStartFrameDelay;
        std::vector<uint8_t> bytes = encodeAnimatedGif(sprites, sequence.sequence(0), document.palette(), delay);
        encoded = !bytes.empty();
        if (encoded)
            outputs.push_back(Output { options.gifOut, std::move(bytes) });
    }
    if (encoded && !options.paletteOut.empty()) {
        const std::filesystem::path path(options.paletteOut);
        outputs.push_back(Output { path, files::paletteFileBytes(document.palette(), path.filename().string()) });
    }
    if (!encoded) {
        errors << program << "not enough memory to encode the pictures\n";
        return ExitCode::WriteFailed;
    }

    // The sheet read is never written over, nor one file twice.
    if (const std::string problem = sameFileProblem(options.sheet, outputs); !problem.empty()) {
        errors << program << problem << '\n';
        return ExitCode::BadArguments;
    }
    return writeOutputs(outputs, options.framesFolder, errors) ? ExitCode::Done : ExitCode::WriteFailed;
}

}  // namespace bp::exporter
