/*
 * Builds a whole PNG in memory without a compressor. The pixel rows go into one buffer, that
 * buffer is wrapped as a zlib stream of stored blocks, and each part is framed as a chunk at the
 * end of one growing vector. storedIndexedPng sets the chunk order, which the format depends on:
 * header, palette, transparency if wanted, image data, end.
 */
#include "platform/StoredPng.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/ColourTable.h"
#include "platform/Crc32.h"

namespace bp::platform {

namespace {

// The most a stored deflate block holds.
constexpr std::size_t kLargestBlock = 65535;

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    // Shifts of 24, 16, 8 and 0 send the highest byte first: 320 goes out as 00 00 01 40.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(0, out.data() + start, out.size() - start));
}

// The zlib stream of `raw` in stored blocks, with its Adler-32.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out { 0x78, 0x01 };
    out.reserve(raw.size() + raw.size() / kLargestBlock * 5 + 16);
    std::size_t at = 0;
    // The body runs before the test, so that even empty input gives one final block.
    do {
        const std::size_t length = std::min(kLargestBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 64200 (hex FAC8) is stored
        // as C8 FA 37 05.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : raw) {
        // Reducing at each step keeps both sums below 65521, so they fit the two 16-bit halves
        // joined below.
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<uint8_t> storedIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourTable6Bit,
                                      bool transparentZero)
{
    if (pixels == nullptr || colourTable6Bit == nullptr || width <= 0 || height <= 0)
        return {};
    static constexpr std::array<uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> png(kSignature.begin(), kSignature.end());

    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // Eight bits a pixel, indexed colour, deflate, adaptive filters, no interlace.
    header.insert(header.end(), { 8, 3, 0, 0, 0 });
    putChunk(png, "IHDR", header);

    std::vector<uint8_t> palette(768);
    // Reads 768 bytes, 256 colours of three components, so the caller's table must be that long.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = ColourTable::eightBit(colourTable6Bit[i]);
    putChunk(png, "PLTE", palette);
    // The single entry covers colour 0; colours past the end of tRNS count as opaque.
    if (transparentZero)
        putChunk(png, "tRNS", { 0 });

    // Each row after its filter byte (none).
    const auto w = static_cast<std::size_t>(width);
    std::vector<uint8_t> raw;
    raw.reserve((w + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * w;
        raw.insert(raw.end(), row, row + w);
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace bp::platform
