#include "gfx/Primitives.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/Machine.h"

namespace bp::gfx {

namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(kSurfaceWidth);

// Offset of pixel (x, y): y * 320 formed as y * 256 + y * 64.
inline std::size_t offsetOf(int16_t x, int16_t y)
{
    auto row = static_cast<std::size_t>(static_cast<uint16_t>(y));
    return (row << 8) + (row << 6) + static_cast<uint16_t>(x);
}

// Corners are put in order comparing them as unsigned 16-bit values.
inline void order(int16_t& low, int16_t& high)
{
    if (static_cast<uint16_t>(high) < static_cast<uint16_t>(low))
        std::swap(low, high);
}

inline std::size_t span(int16_t low, int16_t high)
{
    return static_cast<std::size_t>(static_cast<uint16_t>(high - low + 1));
}

inline uint8_t lowByte(uint16_t colour) { return static_cast<uint8_t>(colour & 0xFF); }

inline std::size_t widthOf(int16_t w) { return static_cast<std::size_t>(static_cast<uint16_t>(w)); }

// `h` rows of `width` bytes, each passed to `copyRow(to, from, width)`; `to`
// and `from` step by their own row lengths (a surface's, or a packed buffer's).
template <typename CopyRow>
void copyRows(uint8_t* to, std::size_t toStride, const uint8_t* from, std::size_t fromStride, std::size_t width,
              int16_t h, CopyRow copyRow)
{
    for (int16_t row = 0; row < h; ++row) {
        copyRow(to, from, width);
        to += toStride;
        from += fromStride;
    }
}

inline void copyRow(uint8_t* to, const uint8_t* from, std::size_t width) { std::memcpy(to, from, width); }

// Eight pixels at a time in one 64-bit word; each byte is handled on its own
// (no carry crosses from one pixel into the next).
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kHigh1 = 0x8080808080808080ULL;
constexpr uint64_t kOnes = 0x0101010101010101ULL;

inline uint64_t load64(const uint8_t* p)
{
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void store64(uint8_t* p, uint64_t word) { std::memcpy(p, &word, sizeof word); }

// Two's-complement negation of every byte: ~p + 1 per byte.
inline uint64_t negateBytes(uint64_t word)
{
    uint64_t flipped = ~word;
    return ((flipped & kLow7) + kOnes) ^ (flipped & kHigh1);
}

// 0xFF in every byte that is not 0, 0x00 in every byte that is.
inline uint64_t nonZeroBytes(uint64_t word)
{
    uint64_t high = (((word & kLow7) + kLow7) | word) & kHigh1;
    return (high >> 7) * 0xFF;
}

void negateRow(uint8_t* row, std::size_t width)
{
    std::size_t column = 0;
    for (; column + 8 <= width; column += 8)
        store64(row + column, negateBytes(load64(row + column)));
    for (; column < width; ++column)
        row[column] = static_cast<uint8_t>(-row[column]);
}

// Sixteen bytes as one value: the compiler's vector extension, which becomes
// one register where the processor has 16-byte vectors and plain words
// elsewhere.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

void maskedRow(uint8_t* to, const uint8_t* from, std::size_t width)
{
    std::size_t column = 0;
    for (; column + 16 <= width; column += 16) {
        Bytes16 source;
        Bytes16 target;
        std::memcpy(&source, from + column, sizeof source);
        std::memcpy(&target, to + column, sizeof target);
        // All ones in every byte that is not 0: those bytes come from the buffer.
        const auto keep = reinterpret_cast<Bytes16>(source != 0);
        target = (source & keep) | (target & ~keep);
        std::memcpy(to + column, &target, sizeof target);
    }
    for (; column + 8 <= width; column += 8) {
        uint64_t source = load64(from + column);
        if (source == 0)
            continue;
        uint64_t keep = nonZeroBytes(source);
        store64(to + column, (source & keep) | (load64(to + column) & ~keep));
    }
    for (; column < width; ++column) {
        if (from[column] != 0)
            to[column] = from[column];
    }
}

}  // namespace

void clearSurface(Surface surface) { std::memset(surface, 0, kSurfaceBytes); }

void copySurface(Surface destination, const uint8_t* source) { std::memcpy(destination, source, kSurfaceBytes); }

void setVideoMode(uint16_t mode) { platform::machine().setVideoMode(static_cast<uint8_t>(mode & 0xFF)); }

void copyRectToBuffer(uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* surface)
{
    const std::size_t width = widthOf(w);
    copyRows(buffer, width, surface + offsetOf(x, y), kRowBytes, width, h, copyRow);
}

void copyBufferToRect(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, Surface surface)
{
    const std::size_t width = widthOf(w);
    copyRows(surface + offsetOf(x, y), kRowBytes, buffer, width, width, h, copyRow);
}

void copyBufferToRectMasked(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, Surface surface)
{
    // A buffer byte of 0 is transparent: the surface keeps its pixel.
    const std::size_t width = widthOf(w);
    copyRows(surface + offsetOf(x, y), kRowBytes, buffer, width, width, h, maskedRow);
}

void copyRect(int16_t dx, int16_t dy, Surface destination, int16_t sx, int16_t sy, const uint8_t* source, int16_t w,
              int16_t h)
{
    // memmove: harmless when the two surfaces differ, and still right if a
    // caller ever copies within one surface.
    copyRows(destination + offsetOf(dx, dy), kRowBytes, source + offsetOf(sx, sy), kRowBytes, widthOf(w), h,
             [](uint8_t* to, const uint8_t* from, std::size_t width) { std::memmove(to, from, width); });
}

void drawHLine(int16_t x1, int16_t y, int16_t x2, uint16_t colour, Surface surface)
{
    order(x1, x2);
    std::memset(surface + offsetOf(x1, y), lowByte(colour), span(x1, x2));
}

void drawVLine(int16_t x, int16_t y1, int16_t y2, uint16_t colour, Surface surface)
{
    order(y1, y2);
    uint8_t* to = surface + offsetOf(x, y1);
    uint8_t value = lowByte(colour);
    for (std::size_t count = span(y1, y2); count > 0; --count) {
        *to = value;
        to += kRowBytes;
    }
}

void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour, Surface surface)
{
    order(y1, y2);
    order(x1, x2);
    std::size_t width = span(x1, x2);
    uint8_t value = lowByte(colour);
    // Bottom row first, moving up.
    uint8_t* to = surface + offsetOf(x1, y2);
    for (std::size_t rows = span(y1, y2); rows > 0; --rows) {
        std::memset(to, value, width);
        to -= kRowBytes;
    }
}

void invertRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface surface)
{
    order(y1, y2);
    order(x1, x2);
    std::size_t width = span(x1, x2);
    uint8_t* to = surface + offsetOf(x1, y2);
    for (std::size_t rows = span(y1, y2); rows > 0; --rows) {
        negateRow(to, width);
        to -= kRowBytes;
    }
}

void mapRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* table, Surface surface)
{
    order(y1, y2);
    order(x1, x2);
    const std::size_t width = span(x1, x2);
    uint8_t* row = surface + offsetOf(x1, y1);
    for (std::size_t rows = span(y1, y2); rows > 0; --rows, row += kRowBytes)
        for (std::size_t column = 0; column < width; ++column)
            row[column] = table[row[column]];
}

}  // namespace bp::gfx
