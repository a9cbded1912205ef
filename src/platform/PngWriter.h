#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bp::platform {

// Write an 8-bit indexed picture as a PNG, its palette given in 6-bit
// colour-table units (768 bytes, scaled to 8 bits on writing). Returns false
// on any failure, leaving no partial file behind.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourTable6Bit);

// The same indexed picture as the bytes of a PNG file, with colour 0 fully
// transparent (a tRNS entry) when `transparentZero`; the indexes are kept as
// they are. Empty on failure.
std::vector<uint8_t> encodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourTable6Bit,
                                      bool transparentZero);

// Write 24-bit RGB pixels (width * height * 3 bytes) as a PNG.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height);

}  // namespace bp::platform
