// Sheet and palette loading on arbitrary files: no crash, no read out of
// bounds, a palette in the colour table's range, the body code round trip
// (what decodes, encodes and decodes again to the same pixels), and the
// decoding of other pictures by their lines.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/PaletteFormats.h"
#include "files/PcxCodec.h"
#include "files/PcxImage.h"

namespace {

// The input goes to a file of this process's own, removed after each run.
const std::string& inputName()
{
    static const std::string name =
        (std::filesystem::temp_directory_path() / ("bitpaint-fuzz-" + std::to_string(::getpid()) + ".pcx")).string();
    return name;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace bp;
    // The file is the input repeated: inputs stay short while files still
    // reach past several 5,120-byte reads (and past a whole sheet's body).
    const std::size_t copies = size == 0 ? 1 : 1 + data[size - 1] % 32;
    {
        int fd = ::open(inputName().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        check(fd >= 0);
        for (std::size_t i = 0; i < copies; ++i)
            check(::write(fd, data, size) == static_cast<ssize_t>(size));
        ::close(fd);
    }
    const std::size_t fileSize = size * copies;
    files::PcxImage image;
    const files::PcxResult result = image.load(inputName());
    check(result == files::PcxResult::Ok || result == files::PcxResult::CannotOpen);
    check((result == files::PcxResult::Ok) == (fileSize >= static_cast<std::size_t>(gfx::kPaletteBytes)));
    for (int i = 0; i < gfx::kPaletteBytes; ++i)
        check(image.palette()[i] <= 63);
    // A palette is the colours of a text palette of another tool, refused
    // when the file begins as one that is not one whole, or else the file's
    // last 768 bytes.
    std::string whole;
    for (std::size_t i = 0; i < copies; ++i)
        whole.append(reinterpret_cast<const char*>(data), size);
    const std::string_view start = std::string_view(whole).substr(0, files::kTextPaletteStart);
    const files::PaletteTextRead text
        = files::beginsAsTextPalette(start) ? files::readPaletteText(whole) : files::PaletteTextRead {};
    const files::PcxResult paletteResult = image.loadPalette(inputName());
    const bool read = text.palette || (!text.problem && fileSize >= static_cast<std::size_t>(gfx::kPaletteBytes));
    check(paletteResult == (read ? files::PcxResult::Ok : files::PcxResult::CannotOpen));
    check(image.paletteProblem().has_value() == text.problem.has_value());

    // The body code in memory, the input handed out in uneven pieces.
    std::size_t offset = 0;
    std::size_t piece = size == 0 ? 1 : 1 + data[0] % 17;
    std::vector<uint8_t> pixels(gfx::kSurfaceBytes);
    files::decodeBody(
        [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
            std::size_t n = std::min({ room, piece, size - offset });
            std::memcpy(buffer, data + offset, n);
            offset += n;
            return static_cast<std::ptrdiff_t>(n);
        },
        pixels.data());
    std::vector<uint8_t> encoded(files::kMaxEncodedBytes);
    encoded.resize(files::encodeBody(pixels.data(), encoded.data()));
    std::vector<uint8_t> again(gfx::kSurfaceBytes);
    std::size_t at = 0;
    auto end = files::decodeBody(
        [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
            std::size_t n = std::min(room, encoded.size() - at);
            std::memcpy(buffer, encoded.data() + at, n);
            at += n;
            return static_cast<std::ptrdiff_t>(n);
        },
        again.data());
    check(end == files::DecodeEnd::Complete && again == pixels);

    // Another picture's lines, of a shape taken from the input: the same
    // pieces, and nothing beyond the picture's part of the sheet written.
    if (size >= 4) {
        const files::PictureShape shape { 1U + data[1] % 400U, 1U + data[2] % 260U, 0 };
        const files::PictureShape padded { shape.width, shape.height, shape.width + data[3] % 3U };
        offset = 0;
        std::fill(pixels.begin(), pixels.end(), uint8_t { 0xEE });
        files::decodePicture(
            [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
                std::size_t n = std::min({ room, piece, size - offset });
                std::memcpy(buffer, data + offset, n);
                offset += n;
                return static_cast<std::ptrdiff_t>(n);
            },
            padded, pixels.data());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (i % 320 >= shape.width || i / 320 >= shape.height)
                check(pixels[i] == 0);
        }
    }
    ::unlink(inputName().c_str());
    return 0;
}
