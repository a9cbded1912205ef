#pragma once

#include <string>

#include "export/ColourMapping.h"

namespace bp::exporter {

// Reads the palette of --palette FILE as Open Palette does: a palette file
// of another tool, or the last 768 bytes of any other file. False, with
// `palette` untouched and `detail` saying why, when the file cannot be read
// or holds no palette; true with `detail` a note for the user (that only the
// first 256 of more colours were taken) or empty.
bool readPaletteInput(const std::string& path, SheetPalette& palette, std::string& detail);

}  // namespace bp::exporter
