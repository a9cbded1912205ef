#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "files/PcxData.h"

namespace bp::files {

using PcxHeader = std::array<uint8_t, kPcxHeaderBytes>;

// The size of a picture and of its lines in the body, as a header gives them.
struct PictureShape {
    uint32_t width { 0 };
    uint32_t height { 0 };
    uint32_t bytesPerLine { 0 };  // width or more: lines may be padded
};

// The header of a new sheet: PCX version 5, run-length encoded, 8 bits per
// pixel, one plane, window 0,0-319,199, 320x200 dots, 320 bytes per line.
PcxHeader blankHeader();

// The header as it goes into a saved sheet: the fields that describe the
// body and palette written (a PCX of version 5, run-length encoded, 8 bits,
// one plane, the window 0,0-319,199, 320 bytes per line) set, every other
// byte as it stands.
PcxHeader sheetHeader(const PcxHeader& header);

// The picture a header describes when its body is to be decoded by the
// header: 8 bits per pixel in one plane, a window of another size than
// 320x200, and lines that hold its width. Nothing otherwise: the body is
// then read as a 320x200 sheet whatever the header says.
std::optional<PictureShape> foreignPicture(const PcxHeader& header);

}  // namespace bp::files
