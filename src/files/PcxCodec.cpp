#include "files/PcxCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/Surface.h"

namespace bp::files {

namespace {

constexpr uint8_t kCountFlag = 0xC0;
constexpr uint8_t kCountMask = 0x3F;
constexpr std::size_t kLongestRun = 63;
constexpr std::size_t kRunOfZeroCount = 256;

}  // namespace

DecodeEnd decodeBody(const ReadChunk& read, uint8_t* pixels)
{
    std::array<uint8_t, kReadChunkBytes> buffer;
    const uint8_t* next = buffer.data();
    const uint8_t* filled = buffer.data();
    uint8_t* out = pixels;
    uint8_t* const end = pixels + gfx::kSurfaceBytes;
    std::size_t pendingRun = 0;  // a count byte was the last of its chunk

    while (out < end) {
        if (next == filled) {
            std::ptrdiff_t got = read(buffer.data(), buffer.size());
            if (got < 0)
                return DecodeEnd::ReadError;
            if (got == 0) {
                std::memset(out, 0, static_cast<std::size_t>(end - out));
                return DecodeEnd::ShortBody;
            }
            next = buffer.data();
            filled = next + std::min(static_cast<std::size_t>(got), buffer.size());
        }
        if (pendingRun != 0) {
            std::size_t run = std::min(pendingRun, static_cast<std::size_t>(end - out));
            std::memset(out, *next++, run);
            out += run;
            pendingRun = 0;
            continue;
        }
        // Pixels written once: one input byte each, so one bound serves both
        // the chunk and the picture.
        const uint8_t* stop = next + std::min(filled - next, end - out);
        while (next < stop && *next < kCountFlag)
            *out++ = *next++;
        if (next == stop)
            continue;
        uint8_t count = *next++ & kCountMask;
        std::size_t length = count != 0 ? count : kRunOfZeroCount;
        if (next == filled) {
            pendingRun = length;
            continue;
        }
        std::size_t run = std::min(length, static_cast<std::size_t>(end - out));
        std::memset(out, *next++, run);
        out += run;
    }
    return DecodeEnd::Complete;
}

uint32_t encodeBody(const uint8_t* pixels, uint8_t* out)
{
    uint8_t* const start = out;
    for (int row = 0; row < gfx::kSurfaceHeight; ++row) {
        const uint8_t* p = pixels + static_cast<std::ptrdiff_t>(row) * gfx::kSurfaceWidth;
        const uint8_t* const rowEnd = p + gfx::kSurfaceWidth;
        while (p < rowEnd) {
            const uint8_t value = *p;
            const uint8_t* const limit = p + std::min<std::ptrdiff_t>(kLongestRun, rowEnd - p);
            const uint8_t* q = p + 1;
            while (q < limit && *q == value)
                ++q;
            const auto length = static_cast<uint8_t>(q - p);
            if (length == 1 && value < kCountFlag) {
                *out++ = value;
            } else {
                *out++ = static_cast<uint8_t>(kCountFlag | length);
                *out++ = value;
            }
            p = q;
        }
    }
    return static_cast<uint32_t>(out - start);
}

}  // namespace bp::files
