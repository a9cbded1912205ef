#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/ColourCycles.h"

namespace bp::exporter {

// What one run of the exporter is asked to do.
struct ExportOptions {
    std::string sheet {};
    int16_t width { 0 };
    int16_t height { 0 };
    // 0: every sprite that fits on the sheet, up to the editor's 99.
    int16_t count { 0 };

    std::string framesFolder {};
    std::string sheetOut {};
    // 0: as many to a row as the sheet itself holds.
    int16_t columns { 0 };
    int16_t spacing { 0 };
    // Pixels of colour 0 around the edge of the grid.
    int16_t margin { 0 };

    std::string gifOut {};
    // Empty: every sprite in order.
    std::string sequence {};
    uint32_t delay { 0 };  // microseconds
    bool delayGiven { false };

    // The sheet's palette, in the format its name asks for (as Save Palette).
    std::string paletteOut {};

    // The sheet picture's frames and animations as JSON, and NAME=SEQUENCE
    // or NAME=SEQUENCE@MS for each animation.
    std::string jsonOut {};
    std::vector<std::string> tags {};
    // The palette and sprites as a C header.
    std::string cOut {};

    // Colour cycle ranges: the settings file's, or those of --cycle, which
    // replace them. The GIF shows each frame's colours as cycled at its time;
    // --cycle-frames makes it that many frames long (the sequence over again).
    std::vector<gfx::CycleRange> cycles {};
    bool cyclesGiven { false };
    uint32_t cycleFrames { 0 };

    bool help { false };
};

// The longest GIF --cycle-frames asks for.
constexpr uint32_t kMaxCycleFrames = 10000;

// Reads the command line (program name first). False, with a message that
// names the fault, on anything it cannot take.
bool parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options, std::string& error);

// The usage text, for --help and after a command-line error.
std::string exportUsage();

// The fault of a command line that asks for no output: it names every
// format's option that needs no other.
inline constexpr std::string_view kNothingToWrite = "nothing to write: give --frames, --sheet, --gif, --palette or --c";

}  // namespace bp::exporter
