/*
 * Turns a picture decoded by the platform into the importer's PictureFile with a single frame.
 * When the file had a colour map, findIndexes works back from each pixel's colour to an entry of
 * it.
 */
#include "export/MachinePicture.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace bp::exporter {

namespace {

// Alpha is part of the key, so a half-clear pixel matches only an entry of the same alpha.
uint32_t key(const uint8_t* rgba)
{
    return static_cast<uint32_t>(rgba[0]) << 24 | static_cast<uint32_t>(rgba[1]) << 16
        | static_cast<uint32_t>(rgba[2]) << 8 | rgba[3];
}

// The indexes of the picture's pixels in its colour map; false when a pixel
// has a colour the map lacks.
bool findIndexes(Picture& picture)
{
    std::unordered_map<uint32_t, uint8_t> entries;
    int clear = -1;
    // Runs from the last entry down so that the lowest index wins: if entries 2 and 5 share a
    // colour, 5 is stored first and 2 then replaces it. `clear` likewise ends as the first clear
    // entry.
    for (std::size_t i = picture.colourMap.size(); i-- > 0;) {
        entries[key(picture.colourMap[i].data())] = static_cast<uint8_t>(i);
        if (picture.colourMap[i][3] == 0)
            clear = static_cast<int>(i);
    }
    picture.indexes.resize(picture.rgba.size() / 4);
    for (std::size_t p = 0; p < picture.indexes.size(); ++p) {
        const uint8_t* pixel = picture.rgba.data() + 4 * p;
        if (pixel[3] == 0) {
            picture.indexes[p] = static_cast<uint8_t>(clear >= 0 ? clear : 0);
            continue;
        }
        const auto found = entries.find(key(pixel));
        if (found == entries.end())
            return false;
        picture.indexes[p] = found->second;
    }
    return true;
}

}  // namespace

PictureFile pictureFileFrom(platform::DecodedPicture decoded)
{
    if (!decoded.problem.empty())
        return { PictureProblem::Damaged, std::move(decoded.problem), {} };
    Picture picture;
    picture.width = decoded.width;
    picture.height = decoded.height;
    picture.rgba = std::move(decoded.rgba);
    picture.colourMap.assign(decoded.colourMap.begin(), decoded.colourMap.end());
    if (picture.indexed() && !findIndexes(picture)) {
        // findIndexes stops at the first colour it cannot place, leaving the indexes half filled,
        // so they go together with the map.
        picture.indexes.clear();
        picture.colourMap.clear();
    }
    PictureFile file;
    file.frames.push_back(std::move(picture));
    file.frameCount = std::max<std::size_t>(decoded.frameCount, 1);
    return file;
}

}  // namespace bp::exporter
