/*
 * Turns the bytes of a PNG or GIF file into RGBA pictures, with indexes and a colour map where
 * these apply. The entry point that takes a path checks and loads the file, then passes its bytes
 * to the other, which picks a decoder by signature. Both decoders pull input through MemoryInput,
 * whose run-out flag tells a cut-off file from a damaged one. PNG errors come back to
 * decodePngInto by a long jump, GIF errors as return codes. GIF frames go through one GifCanvas
 * that carries pixels from frame to frame, so they must be drawn in file order.
 */
#include "export/PictureReader.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

namespace bp::exporter {

namespace {

// Far larger than any sheet; past these a file is refused before memory is
// spent on it.
constexpr std::uintmax_t kLargestFile = 64U << 20;
constexpr png_uint_32 kLargestSide = 16384;
// 16777216 pixels, so the RGBA of one picture takes at most 64 MiB. Both 4096 by 4096 and a strip
// of 16384 by 1024 just pass.
constexpr std::size_t kLargestPixels = std::size_t { 16 } << 20;

bool sizeAllowed(std::size_t width, std::size_t height)
{
    // The sides are tested before the product, which is then at most 16384 * 16384 and cannot
    // overflow.
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide
        && width * height <= kLargestPixels;
}

constexpr const char* kCutShort = "the file ends before the picture does";

// Does not own the bytes, so the caller's vector must outlive the decoding. `at` never passes
// `size`, which keeps `size - at` from wrapping.
struct MemoryInput {
    const uint8_t* data { nullptr };
    std::size_t size { 0 };
    std::size_t at { 0 };
    // A read asked for more than was left.
    bool ranOut { false };

    std::size_t take(uint8_t* out, std::size_t count)
    {
        // With 10 bytes left and 16 asked for, this copies 10, returns 10 and sets `ranOut`, which
        // then stays set.
        const std::size_t n = std::min(count, size - at);
        std::memcpy(out, data + at, n);
        at += n;
        ranOut = ranOut || n < count;
        return n;
    }
};

// --- PNG -------------------------------------------------------------------

struct PngState {
    MemoryInput input {};
    // Ours, or libpng's put in words of our own.
    const char* message { nullptr };
    // Set by pngFail just before it raises the error, so that pngError keeps the text as it is
    // instead of translating it.
    bool ours { false };
    // Row pointers for png_read_image. They live here and not in decodePngInto because a long jump
    // would skip the vector's destructor there.
    std::vector<png_bytep> rows {};
};

// Leaves decoding with one of our own messages.
[[noreturn]] void pngFail(png_structp png, const char* text)
{
    static_cast<PngState*>(png_get_error_ptr(png))->ours = true;
    png_error(png, text);
}

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // libpng's read callback has no way to report a short count, so a short read must leave
    // through the error path.
    if (state->input.take(out, count) != count)
        pngFail(png, kCutShort);
}

// What libpng (or zlib beneath it) finds wrong, in words of our own.
const char* pngFault(std::string_view text)
{
    // The order of the tests matters: "IDAT: CRC error" has to match here, before the IDAT test
    // below would call it a pixel fault. The results are literals because the message is read
    // after the jump, when libpng's own text may be gone.
    if (text.find("CRC") != std::string_view::npos)
        return "a part of it does not match its checksum";
    if (text.find("memory") != std::string_view::npos)
        return "not enough memory to read it";
    if (text.starts_with("IHDR") || text.find("image width") != std::string_view::npos
        || text.find("image height") != std::string_view::npos || text.find("bit depth") != std::string_view::npos)
        return "its size and kind cannot be read";
    if (text.starts_with("IDAT") || text.find("image data") != std::string_view::npos)
        return "its pixels cannot be decoded";
    return "it cannot be decoded";
}

void pngError(png_structp png, png_const_charp text)
{
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    state->message = state->ours ? text : state->input.ranOut ? kCutShort : pngFault(text);
    // libpng requires that its error handler does not return. The jump lands at the setjmp in
    // decodePngInto.
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr, and lets decoding go on.
void pngWarning(png_structp, png_const_charp) {}

// Decodes into `out`. Holds nothing that needs destroying, as libpng leaves
// it by a long jump on any error.
bool decodePngInto(png_structp png, png_infop info, PngState* state, Picture* out)
{
    // Gives 0 when first called. An error raised further down comes back here with 1, leaving
    // `out` perhaps half filled for the caller to drop.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Must come before the buffers are sized, as width and height are whatever the file claims.
    if (!sizeAllowed(width, height))
        pngFail(png, "the picture is too large");
    const int colourType = png_get_color_type(png, info);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    png_set_interlace_handling(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &palette, &entries) == 0)
            pngFail(png, "the picture has no colour map");
        png_bytep alpha = nullptr;
        int alphas = 0;
        png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        // Indexes past the map's end (which decoders forgive) read as
        // opaque black.
        out->colourMap.assign(256, { 0, 0, 0, 255 });
        // The alpha list may be shorter than the palette: with 4 entries and 2 alphas, entries 2
        // and 3 become opaque. Without a tRNS chunk `alphas` stays 0 and all entries are opaque.
        for (int i = 0; i < entries && i < 256; ++i) {
            out->colourMap[static_cast<std::size_t>(i)]
                = { palette[i].red, palette[i].green, palette[i].blue,
                    static_cast<uint8_t>(i < alphas ? alpha[i] : 255) };
        }
        // At least one entry is kept, since indexed() goes by the map not being empty.
        out->colourMap.resize(static_cast<std::size_t>(std::clamp(entries, 1, 256)));
        // Spreads indexes of 1, 2 or 4 bits to one byte each, which the row pointers below, set
        // `width` bytes apart, rely on.
        png_set_packing(png);
        png_read_update_info(png, info);
        out->indexes.resize(pixels);
        state->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = out->indexes.data() + static_cast<std::size_t>(y) * width;
    } else {
        // Together these bring the other kinds to four bytes a pixel: low-depth grey is widened
        // and tRNS becomes alpha, 16 bits are cut to 8, grey becomes RGB, and alpha 255 is added
        // where there is none. They must be set before png_read_update_info, which works out the
        // new row size.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        // libpng writes rows straight into `rgba`, so a longer row would run into the next one or
        // past the end.
        if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
            pngFail(png, "the picture's pixels cannot be read");
        out->rgba.resize(pixels * 4);
        state->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = out->rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, state->rows.data());
    // Reads on to the end chunk, so a file cut or damaged after its pixels still fails.
    png_read_end(png, nullptr);
    return true;
}

PictureFile decodePng(const std::vector<uint8_t>& bytes)
{
    PictureFile file;
    PngState state;
    state.input = { bytes.data(), bytes.size(), 0 };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return { PictureProblem::Damaged, "not enough memory to read it", {} };
    }
    png_set_read_fn(png, &state, pngRead);
    Picture picture;
    const bool decoded = decodePngInto(png, info, &state, &picture);
    // Released before the outcome is looked at, so that success and failure share it. On failure
    // `state.message` is set, since decodePngInto returns false only after pngError has run.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        return { PictureProblem::Damaged, std::string("a damaged PNG: ") + state.message, {} };
    if (picture.indexed()) {
        picture.rgba.resize(picture.indexes.size() * 4);
        for (std::size_t p = 0; p < picture.indexes.size(); ++p) {
            const uint8_t index = picture.indexes[p];
            // The map was cut to the file's own entries, so with 4 of them an index of 7 lies past
            // its end and becomes opaque black.
            const std::array<uint8_t, 4> colour = index < picture.colourMap.size()
                ? picture.colourMap[index]
                : std::array<uint8_t, 4> { 0, 0, 0, 255 };
            std::copy(colour.begin(), colour.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(4 * p));
        }
    }
    file.frames.push_back(std::move(picture));
    file.frameCount = 1;
    return file;
}

// --- GIF -------------------------------------------------------------------

int gifRead(GifFileType* gif, GifByteType* out, int count)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    // A short count tells giflib that the read failed, while `ranOut` remembers why for gifFault.
    return static_cast<int>(input->take(out, static_cast<std::size_t>(std::max(count, 0))));
}

// What a GIF that giflib cannot decode has wrong, in words of our own.
const char* gifFault(int code, const MemoryInput& input)
{
    // Asked before the code, so a file that ran out is reported as cut short whatever error giflib
    // made of it.
    if (input.ranOut)
        return kCutShort;
    switch (code) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON: return kCutShort;
    case D_GIF_ERR_NOT_GIF_FILE: return "it does not start as a GIF does";
    case D_GIF_ERR_NO_SCRN_DSCR: return "the picture's size cannot be read";
    case D_GIF_ERR_NO_IMAG_DSCR: return "a frame's place and size cannot be read";
    case D_GIF_ERR_NO_COLOR_MAP: return "a frame without colours";
    case D_GIF_ERR_WRONG_RECORD: return "a part of a kind no GIF holds";
    case D_GIF_ERR_DATA_TOO_BIG: return "a frame holds more pixels than its size";
    case D_GIF_ERR_NOT_ENOUGH_MEM: return "not enough memory to read it";
    case D_GIF_ERR_IMAGE_DEFECT: return "a frame's pixels cannot be decoded";
    default: return "it cannot be decoded";
    }
}

// Lets a unique_ptr close the GIF on every way out of decodeGif. The error from closing is
// dropped, as the result is settled by then.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The picture a viewer shows, built frame by frame.
class GifCanvas {
public:
    // Starts with nothing drawn and each pixel at alpha 0. The size must have been checked
    // already, as three buffers are allocated from it.
    GifCanvas(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_index(static_cast<std::size_t>(width) * height, 0)
        , m_drawn(m_index.size(), false)
        , m_rgba(m_index.size() * 4, 0)
    {
    }

    // Draws one frame's rows (its own rectangle, cut to the picture) and
    // returns the picture as it then shows.
    Picture draw(const GifImageDesc& desc, const ColorMapObject& map, const std::vector<uint8_t>& raster,
                 const GraphicsControlBlock& control)
    {
        // Copies the whole canvas, so it is done only for a frame that is to be undone. The 0
        // given to undrawn pixels does not matter, because they are marked undrawn again when the
        // copy is put back.
        const Picture before = control.DisposalMode == DISPOSE_PREVIOUS ? snapshot(0) : Picture {};
        // This is -1 when the frame has no transparent index, which no 8-bit value equals.
        const int transparent = control.TransparentColor;
        for (int y = 0; y < desc.Height; ++y) {
            const int sy = desc.Top + y;
            for (int x = 0; x < desc.Width && sy < m_height; ++x) {
                const int sx = desc.Left + x;
                // The raster is stepped by the frame's full width even where the frame is cut. A
                // frame 4 wide at Left 8 on a picture 10 wide draws its columns 0 and 1 and passes
                // over 2 and 3.
                const uint8_t value = raster[static_cast<std::size_t>(y) * desc.Width + x];
                if (sx >= m_width || value == transparent)
                    continue;
                const std::size_t p = static_cast<std::size_t>(sy) * m_width + sx;
                m_index[p] = value;
                m_drawn[p] = true;
                const GifColorType colour = value < map.ColorCount ? map.Colors[value] : GifColorType { 0, 0, 0 };
                m_rgba[4 * p] = colour.Red;
                m_rgba[4 * p + 1] = colour.Green;
                m_rgba[4 * p + 2] = colour.Blue;
                m_rgba[4 * p + 3] = 255;
            }
        }
        // Pixels that show nothing take the last transparent index seen.
        if (transparent >= 0)
            m_clear = static_cast<uint8_t>(transparent);
        // Taken before the disposal below, which changes only what the next frame is drawn over.
        Picture shown = snapshot(m_clear);
        shown.colourMap.resize(static_cast<std::size_t>(std::clamp(map.ColorCount, 1, 256)));
        for (std::size_t i = 0; i < shown.colourMap.size(); ++i) {
            const GifColorType c = map.Colors[i];
            // Only the transparent entry gets alpha 0, so pixels carrying that index are clear
            // through the map too.
            shown.colourMap[i] = { c.Red, c.Green, c.Blue, static_cast<uint8_t>(int(i) == transparent ? 0 : 255) };
        }
        // What the next frame is drawn over.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // Clears to transparent, not to the file's background colour. The old values may stay
            // in `m_index`, because snapshot replaces them wherever `m_drawn` is false.
            for (int y = std::max(desc.Top, 0); y < std::min(desc.Top + desc.Height, m_height); ++y) {
                for (int x = std::max(desc.Left, 0); x < std::min(desc.Left + desc.Width, m_width); ++x) {
                    const std::size_t p = static_cast<std::size_t>(y) * m_width + x;
                    m_drawn[p] = false;
                    std::fill_n(m_rgba.begin() + static_cast<std::ptrdiff_t>(4 * p), 4, 0);
                }
            }
        } else if (control.DisposalMode == DISPOSE_PREVIOUS && !before.rgba.empty()) {
            m_rgba = before.rgba;
            m_index = before.indexes;
            // The copy has no drawn flags, but alpha is 255 where a pixel was drawn and 0
            // elsewhere, so they can be rebuilt from it.
            for (std::size_t p = 0; p < m_drawn.size(); ++p)
                m_drawn[p] = before.rgba[4 * p + 3] != 0;
        }
        return shown;
    }

private:
    // The picture now, pixels never drawn (or cleared) as `clear`.
    Picture snapshot(uint8_t clear) const
    {
        Picture picture;
        picture.width = m_width;
        picture.height = m_height;
        picture.rgba = m_rgba;
        picture.indexes = m_index;
        for (std::size_t p = 0; p < m_drawn.size(); ++p) {
            if (!m_drawn[p])
                picture.indexes[p] = clear;
        }
        return picture;
    }

    int m_width { 0 };
    int m_height { 0 };
    std::vector<uint8_t> m_index {};
    // False where nothing shows. Must change together with the alpha in `m_rgba`, which is 0 in
    // just those places.
    std::vector<bool> m_drawn {};
    std::vector<uint8_t> m_rgba {};
    // Stays 0 until a frame with a transparent index has been drawn.
    uint8_t m_clear { 0 };
};

bool sameColours(const ColorMapObject& a, const ColorMapObject& b)
{
    // Transparency is not compared, so frames with equal maps but different transparent indexes
    // count as sharing one map.
    if (a.ColorCount != b.ColorCount)
        return false;
    for (int i = 0; i < a.ColorCount; ++i) {
        if (a.Colors[i].Red != b.Colors[i].Red || a.Colors[i].Green != b.Colors[i].Green
            || a.Colors[i].Blue != b.Colors[i].Blue)
            return false;
    }
    return true;
}

// Reads the rows of the image just described, interlaced or not.
bool readRaster(GifFileType* gif, std::vector<uint8_t>& raster)
{
    const GifImageDesc& desc = gif->Image;
    raster.assign(static_cast<std::size_t>(desc.Width) * desc.Height, 0);
    auto row = [&](int y) { return DGifGetLine(gif, raster.data() + static_cast<std::size_t>(y) * desc.Width, desc.Width) == GIF_OK; };
    if (!desc.Interlace) {
        for (int y = 0; y < desc.Height; ++y)
            if (!row(y))
                return false;
        return true;
    }
    // Interlaced rows come in four passes. For a height of 10 they are 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9, which covers each row once.
    static constexpr int kStart[] = { 0, 4, 2, 1 };
    static constexpr int kStep[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
            if (!row(y))
                return false;
    return true;
}

// Passes over the rows of the image just described.
bool skipRaster(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK)
        return false;
    // giflib marks the end of the image with a null block. The blocks are walked without being
    // decompressed, which makes counting frames cheap.
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

PictureFile decodeGif(const std::vector<uint8_t>& bytes, std::size_t keepFrames)
{
    // Declared before `gif`, which keeps a pointer to it and so must be destroyed first.
    MemoryInput input { bytes.data(), bytes.size(), 0 };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, gifRead, &error));
    auto damaged = [&](int code) {
        return PictureFile { PictureProblem::Damaged, std::string("a damaged GIF: ") + gifFault(code, input), {} };
    };
    if (!gif)
        return damaged(error);
    if (!sizeAllowed(static_cast<std::size_t>(std::max(gif->SWidth, 0)), static_cast<std::size_t>(std::max(gif->SHeight, 0))))
        return { PictureProblem::Damaged, "a GIF of a size no picture has", {} };

    PictureFile file;
    GifCanvas canvas(gif->SWidth, gif->SHeight);
    // Settings from a control extension wait here for the next image. They are reset once a frame
    // is drawn, or a later frame without an extension would inherit its transparency and disposal.
    GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR };
    std::vector<uint8_t> raster;
    bool oneColourMap = true;
    std::vector<GifColorType> firstMap;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return damaged(gif->Error);
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK)
                return damaged(gif->Error);
            // The first byte of a block is its length, so the data starts at `block + 1`. A block
            // under 4 bytes cannot hold the control fields and is ignored.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            // The remaining blocks must be read to the end, or the next record would be looked for
            // in the middle of this extension.
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    return damaged(gif->Error);
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK)
                return damaged(gif->Error);
            const GifImageDesc& desc = gif->Image;
            // A frame's own map goes before the one shared by the whole file.
            const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
            if (map == nullptr || map->ColorCount <= 0)
                return { PictureProblem::Damaged, "a GIF frame without colours", {} };
            if (desc.Width <= 0 || desc.Height <= 0 || !sizeAllowed(static_cast<std::size_t>(desc.Width), static_cast<std::size_t>(desc.Height)))
                return { PictureProblem::Damaged, "a GIF frame of a size no picture has", {} };
            // Counted before the test for keeping it: with 10 frames and `keepFrames` 3, `frames`
            // ends with 3 and `frameCount` with 10.
            ++file.frameCount;
            if (file.frames.size() >= keepFrames) {
                if (!skipRaster(gif.get()))
                    return damaged(gif->Error);
                continue;
            }
            if (!readRaster(gif.get(), raster))
                return damaged(gif->Error);
            // Copied, because giflib frees a frame's own map when it reads the next frame's
            // description.
            if (file.frames.empty())
                firstMap.assign(map->Colors, map->Colors + map->ColorCount);
            else {
                // Only borrows the vector's storage to fit sameColours, so it must not be freed
                // through giflib.
                const ColorMapObject first { static_cast<int>(firstMap.size()), 8, false, firstMap.data() };
                oneColourMap = oneColourMap && sameColours(first, *map);
            }
            file.frames.push_back(canvas.draw(desc, *map, raster, control));
            control = { DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR };
        }
    }
    if (file.frames.empty())
        return { PictureProblem::Damaged, "a GIF without a frame", {} };
    // Indexes mean the same colour in every frame only under one map.
    if (!oneColourMap) {
        // Emptying the map makes indexed() false, and the frames are then used by their RGBA
        // alone.
        for (Picture& frame : file.frames) {
            frame.indexes.clear();
            frame.colourMap.clear();
        }
    }
    return file;
}

}  // namespace

PictureFile decodePicture(const std::vector<uint8_t>& bytes, std::size_t keepFrames)
{
    static constexpr uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (bytes.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, bytes.begin()))
        return decodePng(bytes);
    // At least one frame is kept, so an empty `frames` in decodeGif can only mean that the file
    // holds none.
    if (bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0))
        return decodeGif(bytes, std::max<std::size_t>(keepFrames, 1));
    return { PictureProblem::Damaged, "not a PNG or GIF picture", {} };
}

PictureFile readPictureFile(const std::string& path, std::size_t keepFrames)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return { PictureProblem::Missing, "no such file", {} };
    // Tested before opening, since opening a pipe could block and a folder has no bytes to read.
    if (!std::filesystem::is_regular_file(status))
        return { PictureProblem::Missing, "not a file", {} };
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return { PictureProblem::Missing, "cannot be read", {} };
    if (size > kLargestFile)
        return { PictureProblem::Damaged, "far too large to be a sheet", {} };
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that cannot be opened and one that shrank after its size was taken. An empty
    // file passes and is then refused by decodePicture.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        return { PictureProblem::Missing, "cannot be read", {} };
    return decodePicture(bytes, keepFrames);
}

}  // namespace bp::exporter
