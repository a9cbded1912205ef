#include "files/PcxImage.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "files/PcxCodec.h"
#include "files/PcxHeader.h"
#include "files/PaletteFormats.h"
#include "files/ReadHandle.h"
#include "gfx/Surface.h"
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

PcxImage::PcxImage() { m_data->header = blankHeader(); }

PcxResult PcxImage::load(std::string_view fileName)
{
    ReadHandle file(fileName);
    // A file too short to end in a palette is not a sheet; taking it would
    // leave the colours (the interface's among them) undefined.
    if (!file.isOpen() || file.size() < static_cast<off_t>(gfx::kPaletteBytes))
        return PcxResult::CannotOpen;

    std::unique_ptr<uint8_t[]> pixels;
    try {
        // Left unset: the decoder writes every byte. (Not make_unique_for_overwrite,
        // which the browser build's C++ library lacks.)
        pixels.reset(new uint8_t[gfx::kSurfaceBytes]);
    } catch (const std::bad_alloc&) {
        return PcxResult::NoMemory;
    }

    // The header decides how the body is read: a picture of another size is
    // decoded by its own lines; anything else as a 320x200 sheet, whatever
    // the header says. The palette comes with the last chunk of the body
    // when that chunk reaches the end of the file.
    PcxHeader header {};
    std::array<uint8_t, gfx::kPaletteBytes> tail {};
    const int fd = file.fd();
    const off_t size = file.size();
    if (ReadHandle::readFully(fd, header.data(), header.size()) != static_cast<std::ptrdiff_t>(header.size()))
        return PcxResult::CannotOpen;
    off_t offset = static_cast<off_t>(header.size());
    bool tailRead = false;
    auto readChunk = [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
        std::ptrdiff_t got = ReadHandle::readOnce(fd, buffer, room);
        if (got <= 0)
            return got;
        offset += got;
        if (offset == size && got >= static_cast<std::ptrdiff_t>(tail.size())) {
            std::memcpy(tail.data(), buffer + got - static_cast<std::ptrdiff_t>(tail.size()), tail.size());
            tailRead = true;
        }
        return got;
    };
    const std::optional<PictureShape> foreign = foreignPicture(header);
    const DecodeEnd end = foreign ? decodePicture(readChunk, *foreign, pixels.get())
                                  : decodeBody(readChunk, pixels.get());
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
    const PaletteFile read = readPaletteFile(handle);
    m_paletteProblem.reset();
    if (read.problem == PaletteFile::Problem::Refused)
        m_paletteProblem = read.refusal;
    if (read.problem != PaletteFile::Problem::None)
        return PcxResult::CannotOpen;
    m_data->palette = read.palette;
    m_paletteEntries = read.entries;
    m_paletteHeld = read.held;
    return PcxResult::Ok;
}

PaletteFile readPaletteFile(int fd)
{
    PaletteFile file;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        file.problem = PaletteFile::Problem::CannotRead;
        return file;
    }
    // The start tells whether the file begins as a text palette; only then is
    // it read whole.
    std::string text(std::min(static_cast<std::size_t>(size), kTextPaletteStart), '\0');
    if (ReadHandle::readFully(fd, reinterpret_cast<uint8_t*>(text.data()), text.size())
        != static_cast<std::ptrdiff_t>(text.size())) {
        file.problem = PaletteFile::Problem::CannotRead;
        return file;
    }
    if (beginsAsTextPalette(text)) {
        file.problem = PaletteFile::Problem::Refused;
        if (static_cast<std::size_t>(size) > kLargestTextPalette) {
            file.refusal = { PaletteTextProblem::Fault::TooLarge, 0, "larger than any text palette (" + std::to_string(kLargestTextPalette >> 20)
                                    + " MB at most)" };
            return file;
        }
        const std::size_t start = text.size();
        text.resize(static_cast<std::size_t>(size));
        if (ReadHandle::readFully(fd, reinterpret_cast<uint8_t*>(text.data() + start), text.size() - start)
            != static_cast<std::ptrdiff_t>(text.size() - start)) {
            file.problem = PaletteFile::Problem::CannotRead;
            return file;
        }
        PaletteTextRead read = readPaletteText(text);
        if (read.problem) {
            file.refusal = std::move(*read.problem);
            return file;
        }
        if (read.palette) {
            file.problem = PaletteFile::Problem::None;
            file.palette = read.palette->palette;
            file.entries = read.palette->entries;
            file.held = read.palette->held;
            return file;
        }
        file.problem = PaletteFile::Problem::None;
    }
    if (size < static_cast<off_t>(gfx::kPaletteBytes)) {
        file.problem = PaletteFile::Problem::TooShort;
        return file;
    }
    if (!readPaletteFromEnd(fd, file.palette)) {
        file.problem = PaletteFile::Problem::CannotRead;
        return file;
    }
    file.entries = 256;
    file.held = 256;
    return file;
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

void PcxImage::assign(const std::array<uint8_t, kPcxHeaderBytes>& header, const uint8_t* pixels,
                      gfx::ConstPalette palette)
{
    m_data->header = header;
    std::memcpy(m_data->pixels.data(), pixels, m_data->pixels.size());
    std::memcpy(m_data->palette.data(), palette, m_data->palette.size());
}

PcxResult PcxImage::save(std::string_view fileName)
{
    platform::SafeFile file(platform::resolveFileName(fileName));
    if (!file.isOpen())
        return PcxResult::CannotOpen;
    const PcxHeader header = sheetHeader(m_data->header);
    if (!file.write(header.data(), header.size()))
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
    const std::filesystem::path path = platform::resolveFileName(fileName);
    platform::SafeFile file(path);
    if (!file.isOpen())
        return PcxResult::CannotOpen;
    const std::vector<uint8_t> bytes = paletteFileBytes(m_data->palette.data(), path.filename().string());
    if (!file.write(bytes.data(), bytes.size()))
        return PcxResult::WriteFailed;
    return commitResult(file);
}

std::vector<uint8_t> paletteFileBytes(gfx::ConstPalette palette, std::string_view name)
{
    std::string text;
    switch (paletteFormatForName(name)) {
    case PaletteFormat::Gimp: {
        std::string_view stem = name.substr(0, name.size() - 4);
        text = gimpPaletteText(palette, stem);
        break;
    }
    case PaletteFormat::Hex: text = hexPaletteText(palette); break;
    default: {
        std::array<uint8_t, gfx::kPaletteBytes> entries;
        std::memcpy(entries.data(), palette, entries.size());
        const auto record = paletteRecord(entries);
        return { record.begin(), record.end() };
    }
    }
    return { text.begin(), text.end() };
}

}  // namespace bp::files
