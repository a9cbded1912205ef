#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bp::platform {

// A picture as the machine's own decoder gives it: the browser build has no
// PNG or GIF library, and the page decodes a picture with the browser's
// before the program reads it.
struct DecodedPicture {
    int width { 0 };
    int height { 0 };
    // Four bytes a pixel, row after row: red, green, blue, alpha.
    std::vector<uint8_t> rgba {};
    // The file's colour map, for an indexed picture (eight bits a component,
    // with each entry's alpha); empty otherwise.
    std::vector<std::array<uint8_t, 4>> colourMap {};
    // The frames the file holds (only the first is decoded).
    std::size_t frameCount { 0 };
    // Why it could not be decoded; empty when it was.
    std::string problem {};
};

// The picture of the file at `path` as the machine decoded it; false when
// the machine has none for that path.
bool machineDecodedPicture(const std::string& path, DecodedPicture& picture);

}  // namespace bp::platform
