#include "files/PcxImage.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>

#include "files/PcxCodec.h"
#include "files/ReadHandle.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"

namespace bp::files {

namespace {

constexpr uint8_t kPaletteMarker = 0x0C;
constexpr int kPaletteShift = 2;  // file components are the colour table's times 4

// A palette as files hold it (each component times 4) into the colour table's
// units.
void paletteFromFile(const std::array<uint8_t, gfx::kPaletteBytes>& bytes,
                     std::array<uint8_t, gfx::kPaletteBytes>& palette)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        palette[i] = static_cast<uint8_t>(bytes[i] >> kPaletteShift);
}

// The last 768 bytes of the file, divided by 4, into `palette`. False, with
// `palette` untouched, when the file is shorter than that or a read fails:
// nothing is read from before the start of the file.
bool readPaletteFromEnd(int fd, std::array<uint8_t, gfx::kPaletteBytes>& palette)
{
    std::array<uint8_t, gfx::kPaletteBytes> bytes;
    if (::lseek(fd, -static_cast<off_t>(bytes.size()), SEEK_END) < 0)
        return false;
    if (ReadHandle::readFully(fd, bytes.data(), bytes.size()) != static_cast<std::ptrdiff_t>(bytes.size()))
        return false;
    paletteFromFile(bytes, palette);
    return true;
}

void putWord(std::array<uint8_t, kPcxHeaderBytes>& header, std::size_t offset, uint16_t value)
{
    header[offset] = static_cast<uint8_t>(value & 0xFFU);
    header[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The header of a new sheet: version 5, run-length encoded, 8 bits per pixel,
// one plane, 320x200, 320 bytes per line.
std::array<uint8_t, kPcxHeaderBytes> blankHeader()
{
    std::array<uint8_t, kPcxHeaderBytes> header {};
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    putWord(header, 8, gfx::kSurfaceWidth - 1);
    putWord(header, 10, gfx::kSurfaceHeight - 1);
    putWord(header, 12, gfx::kSurfaceWidth);
    putWord(header, 14, gfx::kSurfaceHeight);
    header[65] = 1;
    putWord(header, 66, gfx::kSurfaceWidth);
    return header;
}

// 0x0C and the palette times 4, as palette files and the end of sheets hold it.
std::array<uint8_t, 1 + gfx::kPaletteBytes> paletteRecord(const std::array<uint8_t, gfx::kPaletteBytes>& palette)
{
    std::array<uint8_t, 1 + gfx::kPaletteBytes> record;
    record[0] = kPaletteMarker;
    for (std::size_t i = 0; i < palette.size(); ++i)
        record[i + 1] = static_cast<uint8_t>(palette[i] << kPaletteShift);
    return record;
}

PcxResult commitResult(platform::SafeFile& file)
{
    return file.commit() ? PcxResult::Ok : PcxResult::WriteFailed;
}

}  // namespace

PcxImage::PcxImage(gfx::Surface target)
    : m_target(target)
{
    m_data->header = blankHeader();
}

PcxImage::~PcxImage()
{
    restore();
}

PcxResult PcxImage::load(std::string_view fileName)
{
    ReadHandle file(fileName);
    // A file too short to end in a palette is not a sheet; taking it would
    // leave the colours (the interface's among them) undefined.
    if (!file.isOpen() || file.size() < static_cast<off_t>(gfx::kPaletteBytes))
        return PcxResult::CannotOpen;

    std::unique_ptr<uint8_t[]> pixels;
    try {
        pixels = std::make_unique_for_overwrite<uint8_t[]>(gfx::kSurfaceBytes);
    } catch (const std::bad_alloc&) {
        return PcxResult::NoMemory;
    }

    // Nothing in the header is checked: the body is always a 320x200 picture.
    // The header comes with the first chunk of the body, and the palette with
    // the last when that chunk reaches the end of the file.
    std::array<uint8_t, kPcxHeaderBytes> header {};
    std::array<uint8_t, gfx::kPaletteBytes> tail {};
    const int fd = file.fd();
    const off_t size = file.size();
    off_t offset = 0;
    bool tailRead = false;
    auto readChunk = [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
        for (;;) {
            const off_t start = offset;
            std::ptrdiff_t got = ReadHandle::readOnce(fd, buffer, room);
            if (got <= 0)
                return got;
            offset += got;
            if (offset == size && got >= static_cast<std::ptrdiff_t>(tail.size())) {
                std::memcpy(tail.data(), buffer + got - static_cast<std::ptrdiff_t>(tail.size()), tail.size());
                tailRead = true;
            }
            if (start >= static_cast<off_t>(header.size()))
                return got;
            const auto headerBytes = std::min<std::ptrdiff_t>(got, static_cast<std::ptrdiff_t>(header.size()) - start);
            std::memcpy(header.data() + start, buffer, static_cast<std::size_t>(headerBytes));
            std::memmove(buffer, buffer + headerBytes, static_cast<std::size_t>(got - headerBytes));
            if (got > headerBytes)
                return got - headerBytes;
        }
    };
    const DecodeEnd end = decodeBody(readChunk, pixels.get());
    if (!tailRead) {
        tailRead = ::lseek(fd, size - static_cast<off_t>(tail.size()), SEEK_SET) >= 0
            && ReadHandle::readFully(fd, tail.data(), tail.size()) == static_cast<std::ptrdiff_t>(tail.size());
    }
    // A read error, unlike the end of the file, leaves the image untouched.
    if (end == DecodeEnd::ReadError || !tailRead)
        return PcxResult::CannotOpen;

    m_data->header = header;
    std::memcpy(m_data->pixels.data(), pixels.get(), gfx::kSurfaceBytes);
    paletteFromFile(tail, m_data->palette);
    return PcxResult::Ok;
}

PcxResult PcxImage::loadPalette(std::string_view fileName)
{
    ReadHandle file(fileName);
    if (!file.isOpen())
        return PcxResult::CannotOpen;
    return loadPalette(file.fd());
}

PcxResult PcxImage::loadPalette(int handle)
{
    return readPaletteFromEnd(handle, m_data->palette) ? PcxResult::Ok : PcxResult::CannotOpen;
}

PcxResult PcxImage::makeBlank()
{
    std::array<uint8_t, gfx::kPaletteBytes> palette {};
    ReadHandle file(kDefaultPaletteName);
    if (!file.isOpen() || !readPaletteFromEnd(file.fd(), palette))
        return PcxResult::NoDefaultPalette;
    m_data->header = blankHeader();
    std::memset(m_data->pixels.data(), 0, m_data->pixels.size());
    m_data->palette = palette;
    return PcxResult::Ok;
}

PcxResult PcxImage::save(std::string_view fileName)
{
    platform::SafeFile file(platform::resolveFileName(fileName));
    if (!file.isOpen())
        return PcxResult::CannotOpen;
    if (!file.write(m_data->header.data(), m_data->header.size()))
        return PcxResult::WriteFailed;
    try {
        m_data->encoded.resize(kMaxEncodedBytes);
    } catch (const std::bad_alloc&) {
        return PcxResult::NoMemory;
    }
    m_data->encodedLength = encodeBody(m_data->pixels.data(), m_data->encoded.data());
    bool written = file.write(m_data->encoded.data(), m_data->encodedLength);
    m_data->encoded = {};
    const auto record = paletteRecord(m_data->palette);
    if (!written || !file.write(record.data(), record.size()))
        return PcxResult::WriteFailed;
    return commitResult(file);
}

PcxResult PcxImage::savePalette(std::string_view fileName)
{
    platform::SafeFile file(platform::resolveFileName(fileName));
    if (!file.isOpen())
        return PcxResult::CannotOpen;
    const auto record = paletteRecord(m_data->palette);
    if (!file.write(record.data(), record.size()))
        return PcxResult::WriteFailed;
    return commitResult(file);
}

PcxResult PcxImage::show()
{
    if (m_shown)
        return PcxResult::Ok;
    try {
        m_savedScreen.assign(m_target, m_target + gfx::kSurfaceBytes);
    } catch (const std::bad_alloc&) {
        return PcxResult::NoMemory;
    }
    std::memcpy(m_target, m_data->pixels.data(), gfx::kSurfaceBytes);
    m_shown = true;
    return PcxResult::Ok;
}

void PcxImage::restore()
{
    if (!m_shown)
        return;
    std::memcpy(m_target, m_savedScreen.data(), gfx::kSurfaceBytes);
    m_savedScreen = {};
    m_shown = false;
}

}  // namespace bp::files
