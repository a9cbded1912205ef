/*
 * Loads a palette from a file, trying it as text if it is small enough and otherwise taking the
 * raw bytes at its end. Text that does not parse is no error but leads on to the raw reading.
 * `palette` is changed only on success, and `detail` is set on failure.
 */
#include "export/PaletteInput.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/PaletteFormats.h"

namespace bp::exporter {


bool readPaletteInput(const std::string& path, SheetPalette& palette, std::string& detail)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        detail = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        detail = "not a file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        detail = "cannot be read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // This read moves the stream, so the raw reading below has to seek to its own start.
    if (size <= files::kLargestTextPalette) {
        std::string text(static_cast<std::size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (!in) {
            detail = "cannot be read";
            return false;
        }
        if (const std::optional<files::PaletteText> read = files::parsePaletteText(text)) {
            palette = read->palette;
            return true;
        }
    }
    // Both sizes are unsigned, so without this test the subtraction below would wrap round. A file
    // of 1000 bytes is read from offset 232.
    if (size < palette.size()) {
        detail = "shorter than the 768 bytes of a palette";
        return false;
    }
    // The last 768 bytes, each component times 4.
    in.seekg(static_cast<std::streamoff>(size - palette.size()));
    std::vector<uint8_t> bytes(palette.size());
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        detail = "cannot be read";
        return false;
    }
    // Shifting by 2 divides by 4 and brings a byte into 0 to 63: 255 becomes 63 and 128 becomes
    // 32.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<uint8_t>(bytes[i] >> 2);
    return true;
}

}  // namespace bp::exporter
