// PNG files for the data generators of the browser build: they run under
// Node.js and have no PNG library, so Node.js's zlib compresses the rows and
// the chunks are framed here.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/PngWriter.h"
#include "platform/Crc32.h"

// Compresses `size` bytes as a zlib stream; the length of the result, whose
// bytes node_take_deflated then copies out.
EM_JS(int, node_deflate, (const uint8_t* bytes, int size), {
    Module.deflated = require("zlib").deflateSync(HEAPU8.subarray(bytes, bytes + size), { level: 9 });
    return Module.deflated.length;
});

EM_JS(void, node_take_deflated, (uint8_t* into), {
    HEAPU8.set(Module.deflated, into);
    Module.deflated = null;
});

namespace bp::platform {

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: its length, type, data and the CRC-32 of type and data.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(0, out.data() + start, out.size() - start));
}

}  // namespace

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourTable6Bit)
{
    std::vector<uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), { 8, 3, 0, 0, 0 });  // 8-bit indexed, no interlace
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = ColourTable::eightBit(colourTable6Bit[i]);
    putChunk(png, "PLTE", palette);
    // Each row after a filter byte of 0 (none).
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        rows.insert(rows.end(), row, row + width);
    }
    const int size = node_deflate(rows.data(), static_cast<int>(rows.size()));
    if (size <= 0)
        return false;
    std::vector<uint8_t> deflated(static_cast<std::size_t>(size));
    node_take_deflated(deflated.data());
    putChunk(png, "IDAT", deflated);
    putChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace bp::platform
