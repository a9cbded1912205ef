/*
 * Builds the headers of 320x200 sheets and works out from a file's header whether its body has
 * another shape. PcxImage::load asks foreignPicture first: a shape sends the body to
 * decodePicture, nothing sends it to decodeBody. On saving, sheetHeader rewrites the descriptive
 * fields to match what encodeBody produces.
 */
#include "files/PcxHeader.h"

#include "gfx/Surface.h"

namespace bp::files {

namespace {

constexpr std::size_t kManufacturer = 0;
constexpr std::size_t kVersion = 1;
constexpr std::size_t kEncoding = 2;
constexpr std::size_t kBitsPerPixel = 3;
constexpr std::size_t kLeft = 4;
constexpr std::size_t kTop = 6;
constexpr std::size_t kRight = 8;
constexpr std::size_t kBottom = 10;
constexpr std::size_t kDotsAcross = 12;
constexpr std::size_t kDotsDown = 14;
constexpr std::size_t kPlanes = 65;
constexpr std::size_t kBytesPerLine = 66;

constexpr uint8_t kPcxMark = 10;
constexpr uint8_t kVersionWithPalette = 5;  // a 256-colour palette follows the body
constexpr uint8_t kRunLength = 1;
constexpr uint8_t kSheetBits = 8;
constexpr uint8_t kSheetPlanes = 1;

// Words are stored low byte first, whatever the machine: 3F 01 reads as 319.
uint16_t wordAt(const PcxHeader& header, std::size_t offset)
{
    return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}

void putWord(PcxHeader& header, std::size_t offset, uint16_t value)
{
    header[offset] = static_cast<uint8_t>(value & 0xFFU);
    header[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

PcxHeader blankHeader()
{
    PcxHeader header = sheetHeader(PcxHeader {});
    putWord(header, kDotsAcross, gfx::kSurfaceWidth);
    putWord(header, kDotsDown, gfx::kSurfaceHeight);
    return header;
}

// Works on a copy and leaves the dots fields alone; blankHeader sets those itself.
PcxHeader sheetHeader(const PcxHeader& header)
{
    PcxHeader out = header;
    out[kManufacturer] = kPcxMark;
    out[kVersion] = kVersionWithPalette;
    out[kEncoding] = kRunLength;
    out[kBitsPerPixel] = kSheetBits;
    putWord(out, kLeft, 0);
    putWord(out, kTop, 0);
    putWord(out, kRight, gfx::kSurfaceWidth - 1);
    putWord(out, kBottom, gfx::kSurfaceHeight - 1);
    out[kPlanes] = kSheetPlanes;
    putWord(out, kBytesPerLine, gfx::kSurfaceWidth);
    return out;
}

std::optional<PictureShape> foreignPicture(const PcxHeader& header)
{
    if (header[kBitsPerPixel] != kSheetBits || header[kPlanes] != kSheetPlanes)
        return std::nullopt;
    const uint16_t left = wordAt(header, kLeft);
    const uint16_t top = wordAt(header, kTop);
    const uint16_t right = wordAt(header, kRight);
    const uint16_t bottom = wordAt(header, kBottom);
    // The window's edges are inclusive, so equal ones are valid and mean one pixel. Reversed ones
    // would make the sums below negative.
    if (right < left || bottom < top)
        return std::nullopt;
    PictureShape shape;
    // 0 to 319 gives 320; 0 to 65535 gives 65536, which no longer fits in 16 bits.
    shape.width = static_cast<uint32_t>(right - left) + 1;
    shape.height = static_cast<uint32_t>(bottom - top) + 1;
    shape.bytesPerLine = wordAt(header, kBytesPerLine);
    if (shape.width == gfx::kSurfaceWidth && shape.height == gfx::kSurfaceHeight)
        return std::nullopt;
    // decodePicture copies up to `width` bytes out of a line buffer of `bytesPerLine`, so a
    // shorter line would be read past its end.
    if (shape.bytesPerLine < shape.width)
        return std::nullopt;
    return shape;
}

}  // namespace bp::files
