#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/EngineFiles.h"
#include "export/ExportOptions.h"
#include "export/OutputFiles.h"
#include "export/SpriteGrid.h"
#include "gfx/Palette.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::exporter {

// What every output format is made from: the options, the sprites cut from
// the sheet and its palette, and what the options were read into once the
// sprites were known.
struct ExportJob {
    const ExportOptions& options;
    const doc::SpriteSet& sprites;
    gfx::ConstPalette palette;
    int16_t count;
    // How long each frame of the GIF and of the JSON atlas shows (microseconds).
    uint32_t delay { 0 };
    // The GIF's sprites in the order they play (zero-based).
    std::vector<int16_t> sequence {};
    // The JSON atlas's animations.
    std::vector<AtlasTag> tags {};
    // The sheet picture, when one is asked for, and its sprites to a row.
    std::optional<SpriteGrid> grid {};
    int16_t columns { 0 };
};

// One kind of file the exporter writes: the option that says where, and what
// makes its bytes.
struct OutputFormat {
    std::string_view option;
    // Where the options keep the path the option names.
    std::string ExportOptions::*path;
    // Adds the format's files to `outputs`, made in memory; false when there
    // was not the memory to encode them.
    bool (*make)(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
    // The option of the file this one describes, if any: without it the
    // option is refused, and `why` says what it belongs to it for.
    std::string_view needs {};
    std::string_view why {};
};

// Every format, in the order their files are made and written.
std::span<const OutputFormat> outputFormats();

// The formats' makers, one file each.
bool makeFrames(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
bool makeSheet(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
bool makeJson(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
bool makeCHeader(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
bool makeGif(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);
bool makePalette(const ExportJob& job, const std::string& path, std::vector<Output>& outputs);

// An indexed PNG of `pixels` in the job's palette with colour 0 clear, added
// to `outputs` (`frame`: one of the frames folder's); false when it could not
// be encoded.
bool addPng(const ExportJob& job, const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
            bool frame, std::vector<Output>& outputs);

}  // namespace bp::exporter
