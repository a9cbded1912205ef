#include "files/PcxCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "gfx/Surface.h"

namespace bp::files {

namespace {

constexpr uint8_t kCountFlag = 0xC0;
constexpr uint8_t kCountMask = 0x3F;
constexpr std::size_t kLongestRun = 63;
constexpr std::size_t kRunOfZeroCount = 256;

// The fast path works a word of input at a time and fills runs with a fixed
// 64-byte store: a variable-length fill costs more than the short runs of a
// sheet. It stores past the pixels it decodes (later pixels overwrite them),
// so it runs only while this much room is left.
constexpr std::size_t kWord = 8;
constexpr std::ptrdiff_t kFill = 64;
constexpr std::ptrdiff_t kFastRoom = kFill + static_cast<std::ptrdiff_t>(kWord);
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kTopBits = 0x8080808080808080ULL;

uint64_t loadWord(const uint8_t* from)
{
    uint64_t word;
    std::memcpy(&word, from, kWord);
    return word;
}

void storeWord(uint8_t* to, uint64_t word)
{
    std::memcpy(to, &word, kWord);
}

void fill64(uint8_t* to, uint8_t value)
{
    const uint64_t word = value * kEveryByte;
    for (std::ptrdiff_t i = 0; i < kFill; i += static_cast<std::ptrdiff_t>(kWord))
        storeWord(to + i, word);
}

// The top bit of every byte of the word that is a count byte (both top bits set).
uint64_t countBytes(uint64_t word)
{
    return word & (word << 1) & kTopBits;
}

// Where in memory the first marked byte of a nonzero countBytes() lies.
std::size_t firstMarked(uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
}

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
        while (filled - next > static_cast<std::ptrdiff_t>(kWord) && end - out >= kFastRoom) {
            if (*next >= kCountFlag) {
                const uint8_t count = next[0] & kCountMask;
                const uint8_t value = next[1];
                next += 2;
                if (count != 0) {
                    fill64(out, value);
                    out += count;
                } else {
                    const std::size_t run = std::min(kRunOfZeroCount, static_cast<std::size_t>(end - out));
                    std::memset(out, value, run);
                    out += run;
                }
                continue;
            }
            // Up to eight pixels written once, as far as the first count byte.
            const uint64_t word = loadWord(next);
            const uint64_t counts = countBytes(word);
            storeWord(out, word);
            const std::size_t literals = counts == 0 ? kWord : firstMarked(counts);
            next += literals;
            out += literals;
        }
        if (next == filled)
            continue;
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

DecodeEnd decodePicture(const ReadChunk& read, const PictureShape& shape, uint8_t* pixels)
{
    std::memset(pixels, 0, gfx::kSurfaceBytes);
    const uint32_t rows = std::min<uint32_t>(shape.height, gfx::kSurfaceHeight);
    const std::size_t shown = std::min<uint32_t>(shape.width, gfx::kSurfaceWidth);
    std::vector<uint8_t> line(shape.bytesPerLine);
    std::array<uint8_t, kReadChunkBytes> buffer;
    std::size_t next = 0;
    std::size_t filled = 0;
    std::size_t runLeft = 0;  // of a run that goes on into the next line
    uint8_t runValue = 0;

    // The next byte of the body; false at its end or on a read error.
    DecodeEnd end = DecodeEnd::Complete;
    auto take = [&](uint8_t& byte) {
        if (next == filled) {
            const std::ptrdiff_t got = read(buffer.data(), buffer.size());
            if (got <= 0) {
                end = got < 0 ? DecodeEnd::ReadError : DecodeEnd::ShortBody;
                return false;
            }
            next = 0;
            filled = std::min(static_cast<std::size_t>(got), buffer.size());
        }
        byte = buffer[next++];
        return true;
    };

    for (uint32_t row = 0; row < rows && end == DecodeEnd::Complete; ++row) {
        std::fill(line.begin(), line.end(), uint8_t { 0 });
        std::size_t at = 0;
        while (at < line.size()) {
            if (runLeft > 0) {
                const std::size_t run = std::min(runLeft, line.size() - at);
                std::memset(line.data() + at, runValue, run);
                at += run;
                runLeft -= run;
                continue;
            }
            uint8_t byte = 0;
            if (!take(byte))
                break;
            if (byte < kCountFlag) {
                line[at++] = byte;
                continue;
            }
            const uint8_t count = byte & kCountMask;
            if (!take(runValue))
                break;
            runLeft = count != 0 ? count : kRunOfZeroCount;
        }
        if (end == DecodeEnd::ReadError)
            break;
        std::memcpy(pixels + static_cast<std::size_t>(row) * gfx::kSurfaceWidth, line.data(), shown);
    }
    return end;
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
            if (q < limit && *q == value) {
                const uint64_t same = value * kEveryByte;
                while (limit - q >= static_cast<std::ptrdiff_t>(kWord) && loadWord(q) == same)
                    q += kWord;
                while (q < limit && *q == value)
                    ++q;
            }
            const auto length = static_cast<uint8_t>(q - p);
            // Without a branch: whether a lone pixel needs a count is as good
            // as random on a detailed sheet.
            const bool counted = length > 1 || value >= kCountFlag;
            out[0] = counted ? static_cast<uint8_t>(kCountFlag | length) : value;
            out[1] = value;
            out += 1 + static_cast<int>(counted);
            p = q;
        }
    }
    return static_cast<uint32_t>(out - start);
}

}  // namespace bp::files
