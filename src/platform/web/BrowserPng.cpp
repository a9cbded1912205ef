// The browser edition's PNG files: the browser encodes the pictures (the
// build has no PNG library), and they are written as every file is. The
// exporter's indexed PNGs are written uncompressed, and the page compresses
// them before they are downloaded.
#include <emscripten.h>

#include <cstddef>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/PngWriter.h"
#include "platform/SafeFile.h"
#include "platform/StoredPng.h"

// Encode `width` x `height` RGBA pixels as PNG; the size of the file, whose
// bytes page_take_png then copies out. 0 when the browser could not.
EM_JS(int, page_encode_png, (const uint8_t* rgba, int width, int height), {
    return BitpaintPage.encodePng(HEAPU8, rgba, width, height);
});

EM_JS(void, page_take_png, (uint8_t* into), {
    BitpaintPage.takePng(HEAPU8, into);
});

namespace bp::platform {

namespace {

bool writeRgba(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    const int size = page_encode_png(rgba.data(), width, height);
    if (size <= 0)
        return false;
    std::vector<uint8_t> png(static_cast<std::size_t>(size));
    page_take_png(png.data());
    SafeFile file(path);
    return file.write(png.data(), png.size()) && file.commit();
}

}  // namespace

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourTable6Bit)
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const uint8_t* entry = colourTable6Bit + 3 * static_cast<std::size_t>(pixels[i]);
        rgba[i * 4] = ColourTable::eightBit(entry[0]);
        rgba[i * 4 + 1] = ColourTable::eightBit(entry[1]);
        rgba[i * 4 + 2] = ColourTable::eightBit(entry[2]);
        rgba[i * 4 + 3] = 0xFF;
    }
    return writeRgba(path, rgba, width, height);
}

std::vector<uint8_t> encodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourTable6Bit,
                                      bool transparentZero)
{
    return storedIndexedPng(pixels, width, height, colourTable6Bit, transparentZero);
}

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height)
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 0xFF;
    }
    return writeRgba(path, rgba, width, height);
}

}  // namespace bp::platform
