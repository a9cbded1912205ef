#pragma once

#include <cstdint>
#include <string_view>

#include "files/PcxImage.h"

namespace bp::anim {

// How loading a start-up data file ended, with the start-up's codes.
enum class [[nodiscard]] DataSheetResult : int16_t {
    Ok = 0,
    Corrupt = -1,     // larger than a sheet can be, or its body ends early
    CannotOpen = -2,  // no plain file there, or it cannot be read
    NoMemory = -8,
};

// Loads a start-up data file into `image`. Only a whole sheet will do: a
// file whose body ends before its 64,000 pixels (a cut-off file that still
// passes the check) is corrupt, since the animation would cut empty frames
// from it; so is one larger than any sheet (kLargestDataFile), which is
// refused before it is read.
DataSheetResult loadDataSheet(files::PcxImage& image, std::string_view fileName);

}  // namespace bp::anim
