/*
 * Loads a palette file into the sheet's palette, checking the path before opening it and turning
 * each failure into a short text. `detail` has two uses: the reason when the result is false, and
 * a note for the user when it is true.
 */
#include "export/PaletteInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "files/PcxImage.h"

namespace bp::exporter {

bool readPaletteInput(const std::string& path, SheetPalette& palette, std::string& detail)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        detail = "no such file";
        return false;
    }
    // Tested before the open, since opening a named pipe for reading could wait for a writer.
    if (!std::filesystem::is_regular_file(status)) {
        detail = "not a file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        detail = "cannot be read";
        return false;
    }
    const files::PaletteFile read = files::readPaletteFile(fd);
    ::close(fd);
    switch (read.problem) {
    case files::PaletteFile::Problem::None: break;
    case files::PaletteFile::Problem::CannotRead: detail = "cannot be read"; return false;
    case files::PaletteFile::Problem::TooShort: detail = "shorter than the 768 bytes of a palette"; return false;
    case files::PaletteFile::Problem::Refused: detail = files::problemText(read.refusal); return false;
    }
    // Assigned only once every problem is ruled out, so a failed read leaves the caller's palette
    // untouched.
    palette = read.palette;
    detail.clear();
    if (read.held > 256)
        detail = "holds " + std::to_string(read.held) + " colours; the first 256 were taken";
    return true;
}

}  // namespace bp::exporter
