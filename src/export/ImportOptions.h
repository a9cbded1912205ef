#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bp::exporter {

// Where the sprites of an import come from.
enum class ImportSource : uint8_t {
    None,
    Sheet,   // one picture cut into a grid of sprites
    Frames,  // one picture a sprite
    Gif,     // one frame of an animated GIF a sprite
};

// What one run of the importer is asked to do.
struct ImportOptions {
    std::string sheetOut {};
    int16_t width { 0 };
    int16_t height { 0 };
    // 0: every sprite the pictures hold.
    int16_t count { 0 };

    ImportSource source { ImportSource::None };
    // The sheet or GIF, or the frames in order.
    std::vector<std::string> pictures {};
    // 0: as many to a row as the picture is wide.
    int16_t columns { 0 };
    int16_t spacing { 0 };
    // Pixels around the edge of the grid, left out.
    int16_t margin { 0 };

    std::string palette {};
    bool nearest { false };
    // A palette of the pictures' own colours from entry 1, instead of after
    // the interface's 16.
    bool wholePalette { false };

    // NAME=SEQUENCE[@MS] for each named animation the settings file beside
    // the sheet keeps (checked against the sprites once they are counted).
    std::vector<std::string> tags {};

    bool help { false };
};

// Reads the command line (program name first). False, with a message that
// names the fault, on anything it cannot take.
bool parseImportOptions(const std::vector<std::string>& arguments, ImportOptions& options, std::string& error);

// The usage text, for --help and after a command-line error.
std::string importUsage();

}  // namespace bp::exporter
