#pragma once

// Helpers of the sheet file tests: bytes on disk, headers and bodies made by
// hand, and the kinds of picture a sheet holds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/PcxImage.h"
#include "support/FileBytes.h"

namespace bp::files::test {

using bp::test::Bytes;
using bp::test::readBytes;
using bp::test::writeBytes;

// The header of a new sheet, byte for byte as the file format lays it out.
inline Bytes blankHeaderBytes()
{
    Bytes header(kPcxHeaderBytes, 0);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    header[8] = 0x3F;  // 319
    header[9] = 0x01;
    header[10] = 199;
    header[12] = 0x40;  // 320
    header[13] = 0x01;
    header[14] = 200;
    header[65] = 1;
    header[66] = 0x40;  // 320
    header[67] = 0x01;
    return header;
}

// A header of the sheet's kind but for the window, the bytes per line, the
// bits per pixel and the planes.
inline Bytes pictureHeader(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t bytesPerLine,
                           uint8_t bits = 8, uint8_t planes = 1)
{
    Bytes header = blankHeaderBytes();
    auto put = [&](std::size_t at, uint16_t value) {
        header[at] = static_cast<uint8_t>(value & 0xFF);
        header[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(4, left);
    put(6, top);
    put(8, right);
    put(10, bottom);
    put(66, bytesPerLine);
    header[3] = bits;
    header[65] = planes;
    return header;
}

// The run-length code of a picture of `width` x `height` pixels in lines of
// `bytesPerLine` bytes, the bytes past the width being `padding`. Runs end
// with their line unless `acrossLines`.
inline Bytes encodeLines(const Bytes& picture, int width, int height, int bytesPerLine, bool acrossLines = false,
                         uint8_t padding = 0xEE)
{
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.insert(raw.end(), picture.begin() + y * width, picture.begin() + (y + 1) * width);
        raw.insert(raw.end(), static_cast<std::size_t>(bytesPerLine - width), padding);
    }
    Bytes body;
    const std::size_t line = static_cast<std::size_t>(bytesPerLine);
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t limit = acrossLines ? raw.size() : (at / line + 1) * line;
        std::size_t run = 1;
        while (run < 63 && at + run < limit && raw[at + run] == raw[at])
            ++run;
        if (run > 1 || raw[at] >= 0xC0)
            body.push_back(static_cast<uint8_t>(0xC0 | run));
        body.push_back(raw[at]);
        at += run;
    }
    return body;
}

// The sheet that holds a width x height picture at its top left, cut to
// 320x200, the rest 0.
inline Bytes atTopLeft(const Bytes& picture, int width, int height)
{
    Bytes sheet(static_cast<std::size_t>(gfx::kSurfaceBytes), 0);
    for (int y = 0; y < std::min(height, 200); ++y) {
        for (int x = 0; x < std::min(width, 320); ++x)
            sheet[static_cast<std::size_t>(y * 320 + x)] = picture[static_cast<std::size_t>(y * width + x)];
    }
    return sheet;
}

// Random pixels of every value, as many as a width x height picture has.
inline Bytes noisePicture(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes pixels(static_cast<std::size_t>(width * height));
    for (auto& p : pixels)
        p = static_cast<uint8_t>(random());
    return pixels;
}

// 0x0C and 768 bytes, entry i being (i, 255 - i, i * 7) with the low two bits
// clear, so that they survive the colour table's six bits.
inline Bytes paletteRecord()
{
    Bytes record { 0x0C };
    for (int i = 0; i < 256; ++i) {
        record.push_back(static_cast<uint8_t>(i & 0xFC));
        record.push_back(static_cast<uint8_t>((255 - i) & 0xFC));
        record.push_back(static_cast<uint8_t>((i * 7) & 0xFC));
    }
    return record;
}

// A sheet file from its parts: header, body as given, palette record.
inline Bytes sheetFile(const Bytes& body, const Bytes& header = blankHeaderBytes())
{
    Bytes file = header;
    file.insert(file.end(), body.begin(), body.end());
    Bytes record = paletteRecord();
    file.insert(file.end(), record.begin(), record.end());
    return file;
}

inline Bytes uniformPixels(uint8_t value)
{
    return Bytes(gfx::kSurfaceBytes, value);
}

inline Bytes noisePixels(uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes pixels(gfx::kSurfaceBytes);
    for (auto& p : pixels)
        p = static_cast<uint8_t>(random());
    return pixels;
}

// A typical sheet: 24x24 sprites with outlines, flat areas and a little
// shading, on the colour-0 background, 13 to a row.
inline Bytes spritePixels()
{
    Bytes pixels(gfx::kSurfaceBytes, 0);
    std::mt19937 random(7);
    for (int sprite = 0; sprite < 60; ++sprite) {
        int left = (sprite % 13) * 24;
        int top = (sprite / 13) * 24;
        auto body = static_cast<uint8_t>(32 + 16 * (sprite % 14) + 6);
        for (int y = 3; y < 21; ++y) {
            int half = 4 + (y < 12 ? y - 3 : 20 - y);
            for (int x = 12 - half; x < 12 + half; ++x) {
                uint8_t colour = (x == 12 - half || x == 11 + half) ? uint8_t { 16 } : body;
                if (colour == body && random() % 9 == 0)
                    colour = static_cast<uint8_t>(body + 3);
                pixels[static_cast<std::size_t>((top + y) * 320 + left + x)] = colour;
            }
        }
    }
    return pixels;
}

// Puts the pixels into the image's own buffer.
inline void setPixels(PcxImage& image, const Bytes& pixels)
{
    std::copy(pixels.begin(), pixels.end(), image.pixels());
}

inline Bytes pixelsOf(const PcxImage& image)
{
    return Bytes(image.pixels(), image.pixels() + gfx::kSurfaceBytes);
}

inline Bytes paletteOf(const PcxImage& image)
{
    return Bytes(image.palette(), image.palette() + gfx::kPaletteBytes);
}

}  // namespace bp::files::test
