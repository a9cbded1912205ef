#pragma once

#include <cstdint>
#include <string>

namespace bp::platform {

// Write an 8-bit indexed picture as a PNG, its palette given in 6-bit
// colour-table units (768 bytes, scaled to 8 bits on writing). Returns false
// on any failure, leaving no partial file behind.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourTable6Bit);

// Write 24-bit RGB pixels (width * height * 3 bytes) as a PNG.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height);

}  // namespace bp::platform
