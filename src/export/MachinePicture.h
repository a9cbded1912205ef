#pragma once

#include "export/PictureReader.h"
#include "platform/PictureDecoder.h"

namespace bp::exporter {

// The importer's picture of one the machine decoded (the browser's decoder
// gives colours only): for an indexed picture each pixel takes the first
// entry of the file's colour map that has its colour (a transparent pixel
// the first clear entry, else entry 0), so that a map without repeated
// colours keeps its indexes as the PNG and GIF libraries read them. A pixel
// of a colour the map lacks leaves the picture one of colours alone.
PictureFile pictureFileFrom(platform::DecodedPicture decoded);

}  // namespace bp::exporter
