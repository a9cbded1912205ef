#include "anim/DataSheet.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "files/PcxCodec.h"
#include "files/ReadHandle.h"

namespace bp::anim {

namespace {

// A sheet file is the header, the body, 0x0C and the palette.
constexpr std::size_t kTrailerBytes = 1 + static_cast<std::size_t>(gfx::kPaletteBytes);

// True when the file's body, read up to its palette, decodes to all 64,000
// pixels.
bool holdsWholeSheet(std::string_view fileName)
{
    files::ReadHandle file(fileName);
    if (!file.isOpen())
        return false;
    const auto size = static_cast<std::size_t>(file.size());
    if (size < files::kPcxHeaderBytes + kTrailerBytes)
        return false;
    std::vector<uint8_t> bytes(size);
    if (files::ReadHandle::readFully(file.fd(), bytes.data(), size) != static_cast<std::ptrdiff_t>(size))
        return false;
    std::size_t next = files::kPcxHeaderBytes;
    const std::size_t end = size - kTrailerBytes;
    auto read = [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
        const std::size_t count = std::min(room, end - next);
        std::memcpy(buffer, bytes.data() + next, count);
        next += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    std::vector<uint8_t> pixels(static_cast<std::size_t>(gfx::kSurfaceBytes));
    return files::decodeBody(read, pixels.data()) == files::DecodeEnd::Complete;
}

}  // namespace

files::PcxResult loadDataSheet(files::PcxImage& image, std::string_view fileName)
{
    try {
        if (!holdsWholeSheet(fileName))
            return files::PcxResult::CannotOpen;
    } catch (const std::bad_alloc&) {
        return files::PcxResult::NoMemory;
    }
    return image.load(fileName);
}

}  // namespace bp::anim
