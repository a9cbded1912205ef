#include "export/GifWriter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "doc/SpriteSet.h"
#include "export/GifEncoder.h"
#include "platform/ColourTable.h"

namespace bp::exporter {

namespace {

constexpr int kLiteralBits = 8;
constexpr uint32_t kClear = 1U << kLiteralBits;
constexpr uint32_t kEnd = kClear + 1;
// Codes are at most 12 bits; at the last one the table starts again.
constexpr uint32_t kLastCode = (1U << 12) - 1;
// The table of strings: (prefix code, next byte) to code, by open addressing.
constexpr std::size_t kSlots = 1U << 13;
constexpr uint32_t kFree = 0xFFFFFFFFU;

class LzwCoder {
public:
    explicit LzwCoder(std::vector<uint8_t>& out)
        : m_out(out)
    {
        clearTable();
    }

    void code(std::span<const uint8_t> pixels)
    {
        put(kClear);
        if (pixels.empty()) {
            put(kEnd);
            flush();
            return;
        }
        uint32_t prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const uint8_t next = pixels[i];
            const uint32_t key = (prefix << kLiteralBits) | next;
            std::size_t slot = hash(key);
            while (m_keys[slot] != kFree && m_keys[slot] != key)
                slot = (slot + 1) & (kSlots - 1);
            if (m_keys[slot] == key) {
                prefix = m_codes[slot];
                continue;
            }
            put(prefix);
            prefix = next;
            if (nextCode())
                continue;
            m_keys[slot] = key;
            m_codes[slot] = static_cast<uint16_t>(m_highest);
        }
        put(prefix);
        nextCode();
        put(kEnd);
        flush();
    }

private:
    static std::size_t hash(uint32_t key) { return ((key * 2654435761U) >> 19) & (kSlots - 1); }

    void clearTable()
    {
        m_keys.fill(kFree);
        m_width = kLiteralBits + 1;
        m_highest = kEnd;
        m_overflow = kClear << 1;
    }

    // One more code is taken (the string just written and the byte after
    // it): wider codes from the first that needs the next bit; at the last
    // code a clear code, and the table starts again (true then).
    bool nextCode()
    {
        ++m_highest;
        if (m_highest == m_overflow) {
            ++m_width;
            m_overflow <<= 1;
        }
        if (m_highest != kLastCode)
            return false;
        put(kClear);
        clearTable();
        return true;
    }

    void put(uint32_t code)
    {
        m_bits |= code << m_count;
        m_count += m_width;
        while (m_count >= 8) {
            m_out.push_back(static_cast<uint8_t>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void flush()
    {
        if (m_count > 0)
            m_out.push_back(static_cast<uint8_t>(m_bits));
        m_bits = 0;
        m_count = 0;
    }

    std::vector<uint8_t>& m_out;
    std::array<uint32_t, kSlots> m_keys {};
    std::array<uint16_t, kSlots> m_codes {};
    uint32_t m_width { 0 };
    uint32_t m_highest { 0 };
    uint32_t m_overflow { 0 };
    uint32_t m_bits { 0 };
    uint32_t m_count { 0 };
};

void putWord(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// 256 entries of red, green and blue, eight bits each.
void putColourTable(std::vector<uint8_t>& out, gfx::ConstPalette palette)
{
    for (std::size_t i = 0; i < gfx::kPaletteBytes; ++i)
        out.push_back(platform::ColourTable::eightBit(palette[i]));
}

}  // namespace

uint16_t gifDelay(uint32_t microseconds)
{
    return static_cast<uint16_t>(std::max<uint32_t>((microseconds + kGifDelayUnit / 2) / kGifDelayUnit, 1));
}

std::vector<uint8_t> gifRaster(std::span<const uint8_t> pixels)
{
    std::vector<uint8_t> coded;
    // The coder's string table (48 KiB) lives on the heap, not the stack.
    auto coder = std::make_unique<LzwCoder>(coded);
    coder->code(pixels);
    std::vector<uint8_t> out { kLiteralBits };
    for (std::size_t at = 0; at < coded.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, coded.size() - at);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), coded.begin() + static_cast<std::ptrdiff_t>(at),
                   coded.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
    return out;
}

std::vector<uint8_t> writeAnimatedGif(const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
                                      gfx::ConstPalette palette, uint32_t microseconds,
                                      std::span<const gfx::CycleRange> cycles)
{
    if (frames.empty())
        return {};
    const bool cycling = std::any_of(cycles.begin(), cycles.end(), [](const gfx::CycleRange& r) { return r.on; });
    const unsigned width = static_cast<unsigned>(sprites.width());
    const unsigned height = static_cast<unsigned>(sprites.height());
    const uint16_t delay = gifDelay(microseconds);
    // A table of 256 entries (the size field 7), colour resolution 8 bits.
    constexpr uint8_t kTableOf256 = 0x80 | (7 << 4) | 7;

    std::vector<uint8_t> out;
    static constexpr std::string_view kHeader = "GIF89a";
    out.insert(out.end(), kHeader.begin(), kHeader.end());
    putWord(out, width);
    putWord(out, height);
    out.insert(out.end(), { kTableOf256, 0, 0 });
    putColourTable(out, palette);

    // Loop for ever: the application extension that browsers and players read.
    static constexpr std::string_view kLoopName = "NETSCAPE2.0";
    out.insert(out.end(), { 0x21, 0xFF, static_cast<uint8_t>(kLoopName.size()) });
    out.insert(out.end(), kLoopName.begin(), kLoopName.end());
    out.insert(out.end(), { 3, 1, 0, 0, 0 });

    std::array<uint8_t, gfx::kPaletteBytes> turned {};
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // Each frame is cleared away before the next (disposal 2), so that
        // transparent pixels (colour 0) show what lies under the animation.
        out.insert(out.end(), { 0x21, 0xF9, 4, (2 << 2) | 1 });
        putWord(out, delay);
        out.insert(out.end(), { 0, 0 });

        out.push_back(0x2C);
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, width);
        putWord(out, height);
        if (cycling) {
            out.push_back(0x80 | 7);
            gfx::cycledColours(palette, cycles, static_cast<uint64_t>(f) * delay * kGifDelayUnit, turned.data());
            putColourTable(out, turned.data());
        } else {
            out.push_back(0);
        }
        const std::vector<uint8_t> raster = gifRaster({ sprites.frame(frames[f]), frameBytes });
        out.insert(out.end(), raster.begin(), raster.end());
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace bp::exporter
