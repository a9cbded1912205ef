// The importer's picture reading on arbitrary bytes: no crash, no read out of
// bounds, and every picture read whole (its pixels, indexes and colour map
// agreeing with its size), also after mapping its colours.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "export/ColourMapping.h"
#include "export/PictureReader.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const bp::exporter::PictureFile file = bp::exporter::decodePicture(bytes, 8);
    if (file.problem != bp::exporter::PictureProblem::None) {
        check(file.frames.empty() && !file.detail.empty());
        return 0;
    }
    check(!file.frames.empty() && file.frames.size() <= 8 && file.frameCount >= file.frames.size());
    for (const bp::exporter::Picture& picture : file.frames) {
        const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        check(picture.rgba.size() == 4 * pixels);
        check(picture.indexed() ? picture.indexes.size() == pixels : picture.indexes.empty());
        check(picture.colourMap.size() <= 256);
    }
    // Small pictures: their colours onto one palette, and to the nearest of a grey ramp.
    const bp::exporter::Picture& first = file.frames.front();
    if (first.rgba.size() <= 4 * 4096) {
        for (const auto layout : { bp::exporter::OwnColours::AfterInterface, bp::exporter::OwnColours::WholePalette }) {
            const auto own = bp::exporter::mapColours({ first }, std::nullopt, false, layout);
            check(own.problem != bp::exporter::MappingProblem::None ||
                  own.sprites.front().size() == first.rgba.size() / 4);
        }
        bp::exporter::SheetPalette ramp {};
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<uint8_t>(i / 12);
        const auto nearest = bp::exporter::mapColours({ first }, ramp, true, bp::exporter::OwnColours::AfterInterface);
        check(nearest.problem == bp::exporter::MappingProblem::None);
    }
    return 0;
}
