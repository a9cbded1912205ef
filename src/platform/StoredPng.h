#pragma once

#include <cstdint>
#include <vector>

namespace bp::platform {

// An 8-bit indexed PNG of `pixels` whose image data is kept uncompressed
// (stored deflate blocks), its palette given in 6-bit colour-table units and
// colour 0 fully transparent when `transparentZero`: the indexed PNGs of the
// browser build, which has no zlib (the page compresses them with the
// browser's own deflate before they are downloaded). Empty on failure.
std::vector<uint8_t> storedIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourTable6Bit,
                                      bool transparentZero);

}  // namespace bp::platform
