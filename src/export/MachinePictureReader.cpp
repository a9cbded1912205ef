// The browser build's pictures: the page decodes them with the browser's
// decoder before the importer reads them (the build has no PNG or GIF
// library). Only a GIF's first frame is decoded.
#include "export/MachinePicture.h"

namespace bp::exporter {

PictureFile readPictureFile(const std::string& path, std::size_t)
{
    platform::DecodedPicture decoded;
    if (!platform::machineDecodedPicture(path, decoded))
        return { PictureProblem::Missing, "no such file", {} };
    return pictureFileFrom(std::move(decoded));
}

}  // namespace bp::exporter
