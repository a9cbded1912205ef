/*
 * Encodes a set's frames as a looping animated GIF in memory, through giflib. encodeAnimatedGif
 * opens a giflib handle whose output appendBytes adds to a byte vector, writeGif sends header,
 * loop extension and frames through it in file order, and closing the handle completes the bytes.
 * The vector therefore counts as a GIF after a successful close, and failure gives an empty one.
 */
#include "export/GifEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "doc/SpriteSet.h"
#include "platform/ColourTable.h"

namespace bp::exporter {

namespace {

// The handle's UserData is the vector passed to EGifOpen. giflib takes a returned count other than
// the one asked for as a failed write, so the full count goes back.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Serves the early return of encodeAnimatedGif; the normal path releases the handle and closes it
// by hand to see the result.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Builds a giflib table from three palette bytes an entry, each widened by eightBit: entry 2 comes
// from bytes 6, 7 and 8. GifMakeMapObject copies the colours, so the local array may go; null
// means it failed.
std::unique_ptr<ColorMapObject, MapFreer> colourMap(gfx::ConstPalette palette)
{
    std::array<GifColorType, 256> colours {};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i].Red = platform::ColourTable::eightBit(palette[3 * i]);
        colours[i].Green = platform::ColourTable::eightBit(palette[3 * i + 1]);
        colours[i].Blue = platform::ColourTable::eightBit(palette[3 * i + 2]);
    }
    return std::unique_ptr<ColorMapObject, MapFreer>(GifMakeMapObject(256, colours.data()));
}

// Writes the whole file; false at the first call that fails.
bool writeGif(GifFileType* gif, const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
              gfx::ConstPalette palette, uint16_t delay, std::span<const gfx::CycleRange> cycles)
{
    const std::unique_ptr<ColorMapObject, MapFreer> map = colourMap(palette);
    if (!map)
        return false;
    const bool cycling = std::any_of(cycles.begin(), cycles.end(), [](const gfx::CycleRange& r) { return r.on; });
    const int width = sprites.width();
    const int height = sprites.height();
    // Must come before the screen descriptor, as giflib writes the version string with it; the
    // extensions below need GIF89a.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) != GIF_OK)
        return false;

    // Loop for ever: the application extension that browsers and players read.
    static constexpr char kLoopName[] = "NETSCAPE2.0";
    // Sub-block id 1, then a 16-bit loop count, low byte first, where 0 means no end.
    static constexpr std::array<GifByteType, 3> kLoopForever { 1, 0, 0 };
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK
        || EGifPutExtensionBlock(gif, 11, kLoopName) != GIF_OK
        || EGifPutExtensionBlock(gif, static_cast<int>(kLoopForever.size()), kLoopForever.data()) != GIF_OK
        || EGifPutExtensionTrailer(gif) != GIF_OK)
        return false;

    // EGifPutLine takes a writable row and may alter it, so each row is copied out of the const
    // sprite first.
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    std::array<uint8_t, gfx::kPaletteBytes> turned {};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const int16_t frame = frames[f];
        // Each frame is cleared away before the next, so transparent pixels
        // show what lies under the animation, not the frame before.
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        control.DelayTime = delay;
        control.TransparentColor = 0;
        std::array<GifByteType, 4> extension {};
        const std::size_t length = EGifGCBToExtension(&control, extension.data());
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension.data()) != GIF_OK)
            return false;
        // Stays null without cycling, and the image then uses the screen's colour table.
        std::unique_ptr<ColorMapObject, MapFreer> own;
        if (cycling) {
            // The product is taken in 64 bits: frame 7 at a delay of 65535 is at 4,587,450,000
            // microseconds, past what 32 bits hold.
            gfx::cycledColours(palette, cycles, static_cast<uint64_t>(f) * delay * kGifDelayUnit, turned.data());
            own = colourMap(turned.data());
            if (!own)
                return false;
        }
        if (EGifPutImageDesc(gif, 0, 0, width, height, false, own.get()) != GIF_OK)
            return false;
        const uint8_t* pixels = sprites.frame(frame);
        for (int y = 0; y < height; ++y) {
            std::memcpy(line.data(), pixels + static_cast<std::ptrdiff_t>(y) * width, line.size());
            if (EGifPutLine(gif, line.data(), width) != GIF_OK)
                return false;
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> encodeAnimatedGif(const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
                                       gfx::ConstPalette palette, uint32_t microseconds,
                                       std::span<const gfx::CycleRange> cycles)
{
    // Declared before the handle, so that it is still there when the handle's closer writes to it
    // on an early return.
    std::vector<uint8_t> bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendBytes, &error));
    if (!gif || frames.empty())
        return {};
    const bool written = writeGif(gif.get(), sprites, frames, palette, gifDelay(microseconds), cycles);
    // Closing writes the trailer.
    GifFileType* open = gif.release();
    // The close stands first in the test so that it runs, and frees the handle, even when writing
    // failed.
    if (EGifCloseFile(open, &error) != GIF_OK || !written)
        return {};
    return bytes;
}

}  // namespace bp::exporter
