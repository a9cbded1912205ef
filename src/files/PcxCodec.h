#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "files/PcxHeader.h"

namespace bp::files {

// The run-length code of sheet bodies. A byte of 0xC0 or more is a count (its
// low six bits, 0 standing for 256) followed by the value to repeat; any other
// byte is one pixel.

// Bodies are read in chunks of this size, one read call per chunk.
constexpr std::size_t kReadChunkBytes = 5120;

// Fills `buffer` with up to `size` bytes: the number read, 0 at the end of
// the file, or a negative number on a read error.
using ReadChunk = std::function<std::ptrdiff_t(uint8_t* buffer, std::size_t size)>;

enum class DecodeEnd : uint8_t {
    Complete,   // all 64,000 pixels decoded
    ShortBody,  // the input ended first; the pixels not reached are 0
    ReadError,  // a read failed; the pixels are not to be used
};

// Decodes one body of 64,000 pixels into `pixels`. The pixels are one stream:
// a run may go on from the end of one row into the next, and a run that goes
// past the last pixel is cut there.
DecodeEnd decodeBody(const ReadChunk& read, uint8_t* pixels);

// Decodes the body of another picture by its shape: `height` lines of
// `bytesPerLine` bytes each (one stream again: a run may go on into the next
// line), of which the first `width` are pixels and the rest padding. The
// picture lands at the top left of the 320x200 `pixels`, cut to the sheet;
// every pixel it does not cover, or that the body does not reach, is 0.
// Decoding stops after the last line that reaches into the sheet.
DecodeEnd decodePicture(const ReadChunk& read, const PictureShape& shape, uint8_t* pixels);

// Encodes the 64,000 `pixels` into `out` (room for kMaxEncodedBytes) and
// returns the number of bytes written. Every run ends at the end of its
// 320-pixel row and holds at most 63 pixels; a lone pixel below 0xC0 is
// written as itself, any other run as a count and the value.
uint32_t encodeBody(const uint8_t* pixels, uint8_t* out);

}  // namespace bp::files
