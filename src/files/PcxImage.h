#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "files/PaletteFormats.h"
#include "files/PcxData.h"
#include "gfx/Palette.h"

namespace bp::files {

// Results of the sheet and palette files, with the program's codes as values.
enum class [[nodiscard]] PcxResult : int16_t {
    Ok = 0,
    CannotOpen = -2,        // cannot be opened, read or created
    WriteFailed = -4,       // a write failed; the old file is intact
    NoMemory = -8,
    NoDefaultPalette = -9,  // "default.pal" missing or too short
};

// The name under which new sheets find their palette (any case matches).
constexpr std::string_view kDefaultPaletteName = "default.pal";

// A 320x200 picture of 256 colours as a sheet file holds it: the 128-byte
// header, the pixels and the palette. File names are resolved in the current
// folder, an existing file being found whatever the case of the name.
//
// Loading is all or nothing: a load that fails leaves the image as it was, so
// pixels() and palette() stay valid (and keep their addresses) for the life
// of the image. Saving never destroys the previous file: the new one is
// written beside it and put in its place only when every byte is on the disk.
class PcxImage {
public:
    // A fresh image has 64,000 pixels of 0, the header of a new sheet and an
    // all-zero palette until a load or makeBlank succeeds.
    PcxImage();
    PcxImage(const PcxImage&) = delete;
    PcxImage& operator=(const PcxImage&) = delete;

    // Reads a sheet file: header, body and the palette from the last 768
    // bytes. An 8-bit one-plane picture of another size than 320x200 is
    // decoded by its header into the top left of the sheet, cut to it; any
    // other body is decoded as a 320x200 sheet. Pixels the picture or the
    // body does not reach become 0.
    // Ok; CannotOpen when the file cannot be opened or read, is not a plain
    // file, or is too short to hold a palette (fewer than 768 bytes); NoMemory.
    PcxResult load(std::string_view fileName);
    // Takes the palette from a palette file of another tool (GIMP, JASC,
    // Paint.NET or hex lines, told by how the text begins; see
    // PaletteFormats.h) or else from the last 768 bytes of a file (components
    // divided by 4). Ok, or CannotOpen with the palette unchanged when the
    // file cannot be opened or read, begins as a text palette that is not one
    // whole (paletteProblem() says why), or is no text palette and holds
    // fewer than 768 bytes.
    PcxResult loadPalette(std::string_view fileName);
    // The same from a file the caller has opened for reading (a POSIX file
    // descriptor) and closes afterwards.
    PcxResult loadPalette(int handle);
    // An all-zero sheet with the default header and the palette of
    // "default.pal". Ok, or NoDefaultPalette (image unchanged) when that file
    // cannot be opened or holds fewer than 768 bytes.
    PcxResult makeBlank();
    // The header, the 64,000 pixels and the palette given, as a sheet read
    // back from elsewhere (a journal) has them.
    void assign(const std::array<uint8_t, kPcxHeaderBytes>& header, const uint8_t* pixels,
                gfx::ConstPalette palette);
    // Writes the sheet file: the header as it stands but for the fields that
    // describe the 320x200 body written (see sheetHeader), the encoded body,
    // 0x0C and the palette times 4. Ok; CannotOpen when the file cannot be created
    // (or is a folder, or an existing file that may not be written);
    // WriteFailed when a write fails (the old file is intact); NoMemory.
    PcxResult save(std::string_view fileName);
    // Writes the palette file in the format its name asks for (see
    // paletteFileBytes). Ok, CannotOpen or WriteFailed as for save.
    PcxResult savePalette(std::string_view fileName);
    // How many entries the last palette load read: 256 but for a text
    // palette of fewer, whose other entries it made black.
    int16_t paletteEntries() const { return m_paletteEntries; }
    // How many entries the palette file held, those past 256 too.
    std::size_t paletteEntriesHeld() const { return m_paletteHeld; }
    // Why the last palette load refused a text palette; nothing after any
    // other load.
    const std::optional<PaletteTextProblem>& paletteProblem() const { return m_paletteProblem; }

    uint8_t* pixels() { return m_data->pixels.data(); }
    const uint8_t* pixels() const { return m_data->pixels.data(); }
    gfx::Palette palette() { return m_data->palette.data(); }
    gfx::ConstPalette palette() const { return m_data->palette.data(); }
    // The header as read (or of a new sheet).
    const std::array<uint8_t, kPcxHeaderBytes>& header() const { return m_data->header; }
    // Bytes of encoded body written by the last save.
    uint32_t encodedLength() const { return m_data->encodedLength; }

private:
    int16_t m_paletteEntries { 256 };
    std::size_t m_paletteHeld { 256 };
    std::optional<PaletteTextProblem> m_paletteProblem {};
    std::unique_ptr<PcxData> m_data { std::make_unique<PcxData>() };
};

// A palette file read, as Open Palette and the command-line tools take it.
struct PaletteFile {
    enum class Problem : uint8_t {
        None,
        CannotRead,
        TooShort,  // no text palette, and fewer than 768 bytes
        Refused,   // begins as a text palette and is not one whole
    };
    Problem problem { Problem::None };
    // When read: the palette, how many entries were taken (256 from the end
    // of a file) and how many the file holds.
    std::array<uint8_t, gfx::kPaletteBytes> palette {};
    int16_t entries { 0 };
    std::size_t held { 0 };
    // Refused: why.
    PaletteTextProblem refusal {};
};

// Reads a palette from a file open for reading (a POSIX file descriptor):
// a text palette of another tool up to kLargestTextPalette bytes, or the
// last 768 bytes of any file that does not begin as one.
PaletteFile readPaletteFile(int fd);

// A palette file's bytes as Save Palette writes them for a file name: a
// GIMP palette for ".gpl", hex lines for ".hex", and otherwise the program's
// own, 0x0C and the palette times 4.
std::vector<uint8_t> paletteFileBytes(gfx::ConstPalette palette, std::string_view name);

}  // namespace bp::files
