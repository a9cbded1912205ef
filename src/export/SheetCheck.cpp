/*
 * Tests whether a file is a complete PCX of 256 colours with its palette; the pixels it decodes
 * are thrown away. The checks run from cheap to costly: status and size, header bytes, palette
 * marker, then a decode of the whole body. Later steps lean on earlier ones, since the size test
 * is what keeps the header and trailer reads within the bytes. The first failure ends the check
 * with its reason in `detail`, and success clears it.
 */
#include "export/SheetCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "files/PcxCodec.h"
#include "files/PcxHeader.h"
#include "gfx/Palette.h"
#include "gfx/Surface.h"

namespace bp::exporter {

namespace {

constexpr uint8_t kPcxMaker = 0x0A;
constexpr uint8_t kRunLength = 1;
constexpr uint8_t kPaletteMarker = 0x0C;
// A sheet file holds little more than its 64,000 pixels; anything this big is
// no sheet, and reading it whole would only cost memory.
constexpr std::uintmax_t kLargestSheetFile = 16U << 20;

}  // namespace

SheetProblem checkSheetFile(const std::string& path, std::string& detail)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        detail = "no such file";
        return SheetProblem::Missing;
    }
    if (!std::filesystem::is_regular_file(status)) {
        detail = "not a file";
        return SheetProblem::Missing;
    }
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error) {
        detail = "cannot be read";
        return SheetProblem::Missing;
    }
    const std::size_t trailer = 1 + gfx::kPaletteBytes;
    // Keeps bodyEnd from falling before the end of the header, so `bodyEnd - at` cannot wrap. A
    // file of exactly this size passes here with an empty body.
    if (fileSize < files::kPcxHeaderBytes + trailer) {
        detail = "too short to be a sheet";
        return SheetProblem::Damaged;
    }
    if (fileSize > kLargestSheetFile) {
        detail = "far too large to be a sheet";
        return SheetProblem::Damaged;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        detail = "cannot be read";
        return SheetProblem::Missing;
    }

    files::PcxHeader header {};
    std::copy_n(bytes.begin(), header.size(), header.begin());
    if (header[0] != kPcxMaker) {
        detail = "not a PCX picture";
        return SheetProblem::Damaged;
    }
    // In a PCX header, byte 2 is the encoding, byte 3 the bits per pixel in a plane and byte 65
    // the number of planes.
    if (header[2] != kRunLength || header[3] != 8 || header[65] != 1) {
        detail = "not a run-length encoded picture of 256 colours in one plane";
        return SheetProblem::Damaged;
    }
    const std::size_t bodyEnd = bytes.size() - trailer;
    if (bytes[bodyEnd] != kPaletteMarker) {
        detail = "no palette at its end";
        return SheetProblem::Damaged;
    }

    // Decode the body as the editor does, from the bytes between the header
    // and the palette only: a body that ends early is cut short.
    std::size_t at = files::kPcxHeaderBytes;
    // Gives 0 once `at` reaches bodyEnd, which the decoder sees as the end of the file. Palette
    // bytes therefore cannot stand in for missing pixels.
    const files::ReadChunk read = [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
        const std::size_t count = std::min(room, bodyEnd - at);
        std::memcpy(buffer, bytes.data() + at, count);
        at += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    std::vector<uint8_t> pixels(gfx::kSurfaceBytes);
    // A shape from foreignPicture selects decodePicture, otherwise decodeBody runs; only how the
    // decode ended matters here.
    const std::optional<files::PictureShape> foreign = files::foreignPicture(header);
    const files::DecodeEnd end
        = foreign ? files::decodePicture(read, *foreign, pixels.data()) : files::decodeBody(read, pixels.data());
    if (end != files::DecodeEnd::Complete) {
        detail = "its picture is cut short";
        return SheetProblem::Damaged;
    }
    detail.clear();
    return SheetProblem::None;
}

}  // namespace bp::exporter
