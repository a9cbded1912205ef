/*
 * Turns indexed or RGB pixels into PNG through libpng's simplified API, as a file or as bytes in
 * memory. The entry points turn down null pixels and sizes below 1, widen a 6-bit colour table
 * where there is one, and describe the picture in a png_image. Both file writers then share one
 * routine that writes beside the target and renames, while the in-memory encoder asks for the size
 * before it encodes.
 */
#include "platform/PngWriter.h"

#include <png.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/ColourTable.h"

namespace bp::platform {

namespace {

png_image imageOf(int width, int height, png_uint_32 format)
{
    png_image image;
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    return image;
}

// Writes through the image to a temporary file beside `path`, then renames it
// into place, so a failed write never leaves a partial picture.
bool writeImage(const std::string& path, png_image& image, const void* pixels, const void* colourMap)
{
    std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // The process id keeps two programs that write the same path out of each other's temporary
    // file; staying in the target's folder lets the rename replace the target in one step.
    temporary += ".part" + std::to_string(::getpid());
    int ok = png_image_write_to_file(&image, temporary.c_str(), 0, pixels, 0, colourMap);
    png_image_free(&image);
    std::error_code error;
    if (ok == 0) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourTable6Bit)
{
    if (pixels == nullptr || colourTable6Bit == nullptr || width <= 0 || height <= 0)
        return false;
    std::array<uint8_t, 768> colourMap {};
    for (std::size_t i = 0; i < colourMap.size(); ++i)
        colourMap[i] = ColourTable::eightBit(colourTable6Bit[i]);

    png_image image = imageOf(width, height, PNG_FORMAT_RGB_COLORMAP);
    image.colormap_entries = 256;
    return writeImage(path, image, pixels, colourMap.data());
}

std::vector<uint8_t> encodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourTable6Bit,
                                      bool transparentZero)
{
    if (pixels == nullptr || colourTable6Bit == nullptr || width <= 0 || height <= 0)
        return {};
    // Four bytes an entry; every entry opaque but, when asked, colour 0.
    std::array<uint8_t, 256 * 4> colourMap {};
    // Entry i fills bytes 4i to 4i+3 from source bytes 3i to 3i+2: entry 2 reads 6 to 8, fills 8
    // to 10 and has its alpha at 11.
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            colourMap[4 * i + k] = ColourTable::eightBit(colourTable6Bit[3 * i + k]);
        colourMap[4 * i + 3] = (transparentZero && i == 0) ? 0 : 255;
    }
    png_image image = imageOf(width, height, PNG_FORMAT_RGBA_COLORMAP);
    image.colormap_entries = 256;
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    // This pass only finds the size; the next one stores the bytes and sets size to what it used,
    // to which the vector is then cut.
    if (png_image_write_get_memory_size(image, size, 0, pixels, 0, colourMap.data()) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap.data()) != 0)
            bytes.resize(size);
        else
            bytes.clear();
    }
    png_image_free(&image);
    return bytes;
}

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height)
{
    if (rgb == nullptr || width <= 0 || height <= 0)
        return false;
    png_image image = imageOf(width, height, PNG_FORMAT_RGB);
    return writeImage(path, image, rgb, nullptr);
}

}  // namespace bp::platform
