/*
 * Loads a sheet in two separate readings of the file. The first decodes the body into a scratch
 * buffer to prove that it yields every pixel; only then does the second fill the caller's image,
 * so a file refused by the first leaves that image untouched.
 */
#include "anim/DataSheet.h"

#include <algorithm>
#include <new>
#include <vector>

#include "anim/DataFileCheck.h"
#include "files/PcxCodec.h"
#include "files/ReadHandle.h"

namespace bp::anim {

namespace {

// A sheet file is the header, the body, 0x0C and the palette.
constexpr std::size_t kTrailerBytes = 1 + static_cast<std::size_t>(gfx::kPaletteBytes);

// Whether the file's body, read up to its palette, decodes to all 64,000
// pixels; a file larger than any sheet is refused unread.
DataSheetResult checkWholeSheet(std::string_view fileName)
{
    files::ReadHandle file(fileName);
    if (!file.isOpen())
        return DataSheetResult::CannotOpen;
    const auto size = static_cast<uint64_t>(file.size());
    // The lower bound also keeps the subtraction for `left` below from wrapping round.
    if (size > kLargestDataFile || size < files::kPcxHeaderBytes + kTrailerBytes)
        return DataSheetResult::Corrupt;
    std::vector<uint8_t> header(files::kPcxHeaderBytes);
    if (files::ReadHandle::readFully(file.fd(), header.data(), header.size())
        != static_cast<std::ptrdiff_t>(header.size()))
        return DataSheetResult::CannotOpen;
    // Body bytes not yet read: a file of 1,000 bytes has 1,000 - 128 - 769 = 103. Once this is 0
    // the decoder can ask for nothing more, so palette bytes are never taken for pixels.
    std::size_t left = static_cast<std::size_t>(size) - files::kPcxHeaderBytes - kTrailerBytes;
    auto read = [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
        const std::ptrdiff_t got = files::ReadHandle::readOnce(file.fd(), buffer, std::min(room, left));
        if (got > 0)
            left -= static_cast<std::size_t>(got);
        return got;
    };
    std::vector<uint8_t> pixels(static_cast<std::size_t>(gfx::kSurfaceBytes));
    switch (files::decodeBody(read, pixels.data())) {
    case files::DecodeEnd::Complete: return DataSheetResult::Ok;
    case files::DecodeEnd::ShortBody: return DataSheetResult::Corrupt;
    case files::DecodeEnd::ReadError: break;
    }
    return DataSheetResult::CannotOpen;
}

}  // namespace

DataSheetResult loadDataSheet(files::PcxImage& image, std::string_view fileName)
{
    // The header and pixel vectors can throw; the exception becomes a result code here.
    try {
        const DataSheetResult whole = checkWholeSheet(fileName);
        if (whole != DataSheetResult::Ok)
            return whole;
    } catch (const std::bad_alloc&) {
        return DataSheetResult::NoMemory;
    }
    switch (image.load(fileName)) {
    case files::PcxResult::Ok: return DataSheetResult::Ok;
    case files::PcxResult::NoMemory: return DataSheetResult::NoMemory;
    // The body has already decoded, so other failures count as an unreadable file.
    default: return DataSheetResult::CannotOpen;
    }
}

}  // namespace bp::anim
