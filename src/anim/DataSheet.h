#pragma once

#include <cstdint>
#include <string_view>

#include "files/PcxImage.h"

namespace bp::anim {

// Loads a start-up data file into `image`. Only a whole sheet will do: a
// file whose body ends before its 64,000 pixels (a cut-off file that still
// passes the check) is refused like one that cannot be opened, since the
// animation would cut empty frames from it. 0, -2 or -8.
files::PcxResult loadDataSheet(files::PcxImage& image, std::string_view fileName);

}  // namespace bp::anim
