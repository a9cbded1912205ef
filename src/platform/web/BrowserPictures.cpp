// The pictures the page decoded with the browser's decoder, for the
// importer (the build has no PNG or GIF library).
#include <emscripten.h>

#include <array>

#include "platform/PictureDecoder.h"

// The decoded picture of `path` into `fields` (width, height, colour map
// entries, frames); the length of its problem's text; -1 when the page has
// none for that path.
EM_JS(int, page_decoded_size, (const char* path, int* fields), {
    const picture = BitpaintExchange.decoded(UTF8ToString(path));
    if (!picture)
        return -1;
    HEAP32[fields >> 2] = picture.width;
    HEAP32[(fields >> 2) + 1] = picture.height;
    HEAP32[(fields >> 2) + 2] = picture.colourMap ? picture.colourMap.length / 4 : 0;
    HEAP32[(fields >> 2) + 3] = picture.frameCount;
    return lengthBytesUTF8(picture.problem || "");
});

EM_JS(void, page_decoded_take, (const char* path, uint8_t* rgba, uint8_t* colourMap, char* problem, int problemSize), {
    const picture = BitpaintExchange.decoded(UTF8ToString(path));
    if (picture.rgba)
        HEAPU8.set(picture.rgba, rgba);
    if (picture.colourMap)
        HEAPU8.set(picture.colourMap, colourMap);
    stringToUTF8(picture.problem || "", problem, problemSize);
});

namespace bp::platform {

bool machineDecodedPicture(const std::string& path, DecodedPicture& picture)
{
    std::array<int, 4> fields {};
    const int problemLength = page_decoded_size(path.c_str(), fields.data());
    if (problemLength < 0)
        return false;
    picture = DecodedPicture {};
    std::string problem(static_cast<std::size_t>(problemLength) + 1, '\0');
    if (problemLength == 0) {
        picture.width = fields[0];
        picture.height = fields[1];
        picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
        picture.colourMap.resize(static_cast<std::size_t>(fields[2]));
        picture.frameCount = static_cast<std::size_t>(fields[3]);
    }
    page_decoded_take(path.c_str(), picture.rgba.data(), reinterpret_cast<uint8_t*>(picture.colourMap.data()),
                      problem.data(), static_cast<int>(problem.size()));
    problem.resize(static_cast<std::size_t>(problemLength));
    picture.problem = problem;
    return true;
}

}  // namespace bp::platform
