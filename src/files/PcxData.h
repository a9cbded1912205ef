#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/Palette.h"
#include "gfx/Surface.h"

namespace bp::files {

constexpr std::size_t kPcxHeaderBytes = 128;
// The encoded body of a sheet at its longest: every pixel a lone value of
// 0xC0 or more, written as two bytes.
constexpr std::size_t kMaxEncodedBytes = 2 * static_cast<std::size_t>(gfx::kSurfaceBytes);

// The picture of a sheet: the file's header as it stands in the file, the
// 320x200 pixels and the palette in the colour table's units (0-63).
struct PcxData {
    std::array<uint8_t, kPcxHeaderBytes> header {};
    std::vector<uint8_t> pixels = std::vector<uint8_t>(gfx::kSurfaceBytes);
    // The run-length encoded body; holds memory only while a file is written.
    std::vector<uint8_t> encoded {};
    std::array<uint8_t, gfx::kPaletteBytes> palette {};
    // Bytes of body produced by the last encoding.
    uint32_t encodedLength { 0 };
};

}  // namespace bp::files
