#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bp::exporter {

// One picture (or one frame of an animation) as read from a file.
struct Picture {
    int width { 0 };
    int height { 0 };
    // Four bytes a pixel, row after row: red, green, blue, alpha.
    std::vector<uint8_t> rgba {};
    // For an indexed picture, one index a pixel and its colour map (eight
    // bits a component, with each entry's alpha); empty otherwise.
    std::vector<uint8_t> indexes {};
    std::vector<std::array<uint8_t, 4>> colourMap {};

    bool indexed() const { return !colourMap.empty(); }
};

enum class PictureProblem : uint8_t {
    None,
    Missing,  // no such file, or it cannot be read
    Damaged,  // no PNG or GIF, or one that cannot be decoded
};

struct PictureFile {
    PictureProblem problem { PictureProblem::None };
    // What went wrong, for the message; empty when nothing did.
    std::string detail {};
    // One for a PNG; a GIF's frames as they show, one after the other.
    std::vector<Picture> frames {};
    // Every frame the file holds, also those past the ones kept.
    std::size_t frameCount { 0 };
};

// Reads a PNG or GIF, told apart by their first bytes. Indexed PNGs (of any
// bit depth) and GIFs keep their indexes and colour maps; other PNGs come as
// eight-bit RGBA only. A GIF's frames are composed as a viewer shows them:
// each frame drawn over what the one before left (its transparent pixels
// showing that), then cleared or put back as the frame's disposal says. Only
// the first `keepFrames` frames are composed; the rest are only counted.
PictureFile readPictureFile(const std::string& path, std::size_t keepFrames);

// The same from the bytes of a file.
PictureFile decodePicture(const std::vector<uint8_t>& bytes, std::size_t keepFrames);

}  // namespace bp::exporter
