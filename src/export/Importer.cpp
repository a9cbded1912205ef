/*
 * Makes a sprite sheet and its settings file from a picture grid, separate frames or an animated
 * GIF. Run::run drives it: one of three readers fills a Sources with equal-sized pictures,
 * mapColours turns them into palette indexes, and the result is laid out in a PcxImage and saved.
 * Each stage relies on the checks before it, above all the limit on the number of sprites, which
 * keeps the copying inside the sheet. Sizes, colours and tags are checked before the first write,
 * so a refusal over them leaves an existing sheet as it was.
 */
#include "export/Importer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "export/ColourMapping.h"
#include "export/PaletteInput.h"
#include "export/PictureReader.h"
#include "export/SheetSettingsOptions.h"
#include "doc/SequenceParsing.h"
#include "doc/SequenceSet.h"
#include "doc/SpriteSet.h"
#include "files/FieldParsing.h"
#include "files/PcxImage.h"
#include "files/SheetLayout.h"
#include "files/SheetSettings.h"

namespace bp::exporter {

namespace {

// The editor's largest sprite set.
constexpr int kLargestCount = 99;
// Pixels from one row of the sheet to the next, used as the stride when sprites are copied in.
constexpr int kSheetWidth = 320;

std::string sizeText(int width, int height) { return std::to_string(width) + 'x' + std::to_string(height); }

// The buffer holds the hash sign, six digits and the closing zero, eight characters in all: 255,
// 128, 0 gives #FF8000.
std::string hexColour(const std::array<uint8_t, 3>& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour[0], colour[1], colour[2]);
    return text;
}

// A picture's sprites, and where each came from for the messages.
struct Sources {
    // Entry i here goes with entry i of files, lefts and tops, so a reader must add to all four.
    // The other lists may end up longer than this one when a count cuts the sprites, which does no
    // harm as they are looked up by sprite.
    std::vector<Picture> sprites {};
    // Per sprite: the file, and the sprite's top left corner in it.
    std::vector<std::string> files {};
    std::vector<int> lefts {};
    std::vector<int> tops {};
    // Some frames of a GIF may be past those read.
    std::size_t held { 0 };
};

// Steps through the alpha bytes, the fourth of each pixel. Alpha 0 alone counts; a
// half-transparent pixel does not.
bool anyTransparent(const Picture& picture)
{
    for (std::size_t p = 3; p < picture.rgba.size(); p += 4) {
        if (picture.rgba[p] == 0)
            return true;
    }
    return false;
}

// Whether a cell comes out as colour 0 alone: all of it transparent, or all
// index 0 of a picture that has no transparent pixel (in one that has, the
// pixels of index 0 that show keep their colour at another index).
bool allClear(const Picture& cell, bool indexZeroIsClear)
{
    // p / 4 turns the place of an alpha byte into the pixel's number: byte 7 belongs to pixel 1.
    // The indexes are read only when indexZeroIsClear is set, which readSheet does for indexed
    // pictures alone.
    for (std::size_t p = 3; p < cell.rgba.size(); p += 4) {
        if (cell.rgba[p] != 0 && !(indexZeroIsClear && cell.indexes[p / 4] == 0))
            return false;
    }
    return true;
}

// One import. The readers return nothing to go on, or the exit code to stop with after the message
// has been told. It keeps references to the options and the error stream, so both must outlive it.
class Run {
public:
    Run(const ImportOptions& options, std::ostream& errors)
        : m_options(options)
        , m_errors(errors)
    {
    }

    // Hands the code back so that a caller can tell the fault and return in one statement.
    ImportExit refuse(ImportExit code, const std::string& message)
    {
        tell(message);
        return code;
    }

    void tell(const std::string& message) { m_errors << "bitpaint-import: " << message << '\n'; }

    // An animated GIF given as one picture.
    void tellFirstFrameOnly(const std::string& path, const PictureFile& file)
    {
        if (file.frameCount > 1)
            tell(path + ": only the first of its " + std::to_string(file.frameCount)
                 + " frames was read (--gif reads them all)");
    }

    // Reads one picture file; false after telling what is wrong with it.
    bool read(const std::string& path, std::size_t keepFrames, PictureFile& file, ImportExit& code)
    {
        // keepFrames limits how many frames are kept in memory, while frameCount still gives the
        // number in the file. The code is set only when this returns false.
        file = readPictureFile(path, keepFrames);
        switch (file.problem) {
        case PictureProblem::None: return true;
        case PictureProblem::Missing: code = refuse(ImportExit::BadPicture, "cannot open " + path + ": " + file.detail); break;
        case PictureProblem::Damaged: code = refuse(ImportExit::BadPicture, path + " is " + file.detail); break;
        }
        return false;
    }

    // Works out the grid, cuts it into sprites row by row and notes where each one lay. A count is
    // checked here against the cells of the grid, so run leaves it alone for a sheet.
    std::optional<ImportExit> readSheet(Sources& sources)
    {
        const std::string& path = m_options.pictures.front();
        PictureFile file;
        ImportExit code {};
        if (!read(path, 1, file, code))
            return code;
        tellFirstFrameOnly(path, file);
        const Picture& sheet = file.frames.front();
        const int w = m_options.width;
        const int h = m_options.height;
        const int s = m_options.spacing;
        const int m = m_options.margin;
        // n sprites need n * w + (n - 1) * s pixels, as no gap follows the last, hence the one
        // spacing added before dividing. A picture 100 wide with margin 2, spacing 1 and sprites
        // of 16 gives (100 - 4 + 1) / 17 = 5. The floor of 0 matters for a margin wider than the
        // picture: a negative quotient would get past the test for 0 below.
        const int across = std::max(sheet.width - 2 * m + s, 0) / (w + s);
        const int down = std::max(sheet.height - 2 * m + s, 0) / (h + s);
        const std::string picture = path + " is " + sizeText(sheet.width, sheet.height);
        if (across == 0 || down == 0)
            return refuse(ImportExit::BadArguments, picture + ", smaller than one sprite of " + sizeText(w, h)
                                                        + (m != 0 ? " inside its margin" : ""));
        // Without --columns the grid takes all that fit across. With fewer, the cells to the right
        // of the last column are left out.
        int columns = m_options.columns != 0 ? m_options.columns : across;
        // A grid of fewer sprites than its columns is one row, as wide as its sprites.
        if (down == 1)
            columns = std::min(columns, across);
        if (columns > across)
            return refuse(ImportExit::BadArguments, picture + ": " + std::to_string(columns) + " columns of "
                                                        + std::to_string(w) + " pixels do not fit across it");
        const int cells = columns * down;
        int count = cells;
        if (m_options.count != 0) {
            if (m_options.count > cells)
                return refuse(ImportExit::BadArguments, "bad count " + std::to_string(m_options.count) + ": " + path
                                                            + " holds only " + std::to_string(cells) + " sprites of "
                                                            + sizeText(w, h));
            count = m_options.count;
        }
        sources.sprites = cutCells(sheet, w, h, columns, s, m, count);
        // A count that was asked for is kept as it is, blank sprites included.
        if (m_options.count == 0) {
            // The empty cells that end the last row are a grid's padding.
            const bool indexZeroIsClear = sheet.indexed() && !anyTransparent(sheet);
            // Trims from the end, and no further than the last row: with 4 columns and 3 rows the
            // list may shrink from 12 to 8, even if sprite 8 is blank too. The test against 1
            // keeps a sprite when the grid is a single blank row.
            while (sources.sprites.size() > static_cast<std::size_t>(cells - columns) && sources.sprites.size() > 1
                   && allClear(sources.sprites.back(), indexZeroIsClear))
                sources.sprites.pop_back();
        }
        // Runs after the trimming, so the lists match the sprites that stay. With 4 columns,
        // sprites of 16 by 16, spacing 1 and margin 2, sprite 5 is in column 1 of row 1, with its
        // corner at 2 + 17 = 19 both ways.
        for (std::size_t i = 0; i < sources.sprites.size(); ++i) {
            sources.files.push_back(path);
            sources.lefts.push_back(m + static_cast<int>(i) % columns * (w + s));
            sources.tops.push_back(m + static_cast<int>(i) / columns * (h + s));
        }
        sources.held = sources.sprites.size();
        return std::nullopt;
    }

    // Takes one sprite from each file in the order given. A frame must have exactly the sprite
    // size, as nothing is scaled or cropped.
    std::optional<ImportExit> readFrames(Sources& sources)
    {
        for (const std::string& path : m_options.pictures) {
            PictureFile file;
            ImportExit code {};
            if (!read(path, 1, file, code))
                return code;
            tellFirstFrameOnly(path, file);
            Picture& frame = file.frames.front();
            if (frame.width != m_options.width || frame.height != m_options.height)
                return refuse(ImportExit::BadArguments, path + " is " + sizeText(frame.width, frame.height)
                                                            + ", not " + sizeText(m_options.width, m_options.height));
            // Moved out of the file's record, so the size check and its message have to come
            // first.
            sources.sprites.push_back(std::move(frame));
            sources.files.push_back(path);
            sources.lefts.push_back(0);
            sources.tops.push_back(0);
        }
        sources.held = sources.sprites.size();
        return std::nullopt;
    }

    // Takes each frame as a sprite and keeps at most one more than the editor's largest set. The
    // full number still reaches run through held, for the messages and the limit.
    std::optional<ImportExit> readGif(Sources& sources)
    {
        const std::string& path = m_options.pictures.front();
        PictureFile file;
        ImportExit code {};
        if (!read(path, kLargestCount + 1, file, code))
            return code;
        const Picture& first = file.frames.front();
        if (first.width != m_options.width || first.height != m_options.height)
            return refuse(ImportExit::BadArguments, path + " is " + sizeText(first.width, first.height) + ", not "
                                                        + sizeText(m_options.width, m_options.height));
        // Goes by the frames in the record, so it has to run before they are moved out below.
        for (std::size_t i = 0; i < file.frames.size(); ++i) {
            sources.files.push_back(path + " frame " + std::to_string(i + 1));
            sources.lefts.push_back(0);
            sources.tops.push_back(0);
        }
        sources.sprites = std::move(file.frames);
        // The number of frames in the file, which may be more than the sprites read: a GIF of 150
        // frames has held 150 with at most 100 sprites.
        sources.held = file.frameCount;
        return std::nullopt;
    }

    // The checks go from cheap to costly, and the sheet is saved before its settings file.
    ImportExit run(std::ostream& out)
    {
        // Writing the sheet over a picture it is made from would lose that picture.
        std::vector<std::string> inputs = m_options.pictures;
        // The palette file is an input like the pictures and must not be overwritten either.
        if (!m_options.palette.empty())
            inputs.push_back(m_options.palette);
        for (const std::string& input : inputs) {
            std::error_code error;
            // Compares the files themselves, so two spellings of one path count as the same. An
            // error, as when the sheet does not exist yet, gives false and the run goes on.
            if (std::filesystem::equivalent(input, m_options.sheetOut, error))
                return refuse(ImportExit::BadArguments, "the sheet " + m_options.sheetOut + " is also an input");
        }

        // Left empty without --palette, and mapColours then makes a palette from the pictures' own
        // colours.
        std::optional<SheetPalette> palette;
        if (!m_options.palette.empty()) {
            palette.emplace();
            std::string detail;
            // The detail has two uses: the reason when reading fails, and a remark to pass on when
            // it succeeds.
            if (!readPaletteInput(m_options.palette, *palette, detail))
                return refuse(ImportExit::BadPicture, "cannot read the palette " + m_options.palette + ": " + detail);
            if (!detail.empty())
                m_errors << "bitpaint-import: the palette " << m_options.palette << ' ' << detail << '\n';
        }

        Sources sources;
        std::optional<ImportExit> refused;
        switch (m_options.source) {
        case ImportSource::Sheet: refused = readSheet(sources); break;
        case ImportSource::Frames: refused = readFrames(sources); break;
        case ImportSource::Gif: refused = readGif(sources); break;
        // parseImportOptions refuses a run without a source, so this is for options filled in some
        // other way.
        case ImportSource::None: return refuse(ImportExit::BadArguments, "nothing to read");
        }
        if (refused)
            return *refused;
        const auto w = static_cast<int16_t>(m_options.width);
        const auto h = static_cast<int16_t>(m_options.height);
        // Frames and GIFs have their count applied here, against held, as their readers do not
        // look at it.
        if (m_options.source != ImportSource::Sheet && m_options.count != 0) {
            if (static_cast<std::size_t>(m_options.count) > sources.held)
                return refuse(ImportExit::BadArguments, "bad count " + std::to_string(m_options.count) + ": there are only "
                                                            + std::to_string(sources.held) + " frames");
            // This can lengthen the list with empty pictures: a count of 120 on a GIF of 150
            // frames, of which 100 were read. held becomes 120 as well, and the limit below then
            // refuses the run before the empty ones are used.
            sources.sprites.resize(static_cast<std::size_t>(m_options.count));
            sources.held = sources.sprites.size();
        }
        // The smaller of what the sheet has room for and the editor's 99. Later steps depend on
        // it: the number of sprites fits in int16_t, and each sprite has a place on the sheet.
        const std::size_t fit = static_cast<std::size_t>(std::min<int32_t>(files::spritesThatFit(w, h), kLargestCount));
        // Tests held and not the sprites read, so that the message gives the true number of frames
        // of a long GIF.
        if (sources.held > fit)
            return refuse(ImportExit::BadArguments, "too many sprites: " + std::to_string(sources.held) + " of "
                                                        + sizeText(w, h) + ", and at most " + std::to_string(fit)
                                                        + " fit on the sheet (--count " + std::to_string(fit)
                                                        + " takes the first)");

        const MappedSprites mapped = mapColours(sources.sprites, palette, m_options.nearest,
                                                m_options.wholePalette ? OwnColours::WholePalette
                                                                       : OwnColours::AfterInterface);
        if (mapped.problem == MappingProblem::TooManyColours)
            return refuse(ImportExit::ColoursDoNotFit,
                          "the pictures hold " + std::to_string(mapped.colours)
                              + " colours (counting colour 0 for transparent pixels), more than the 256 of a "
                                "palette: give --palette FILE --nearest to take the nearest of a palette's");
        if (mapped.problem == MappingProblem::NotInPalette) {
            // The mapping gives the pixel's place within its sprite. Adding the sprite's corner
            // gives its place in the file: a corner at 19 and x of 3 is told as 22.
            const std::size_t i = mapped.picture;
            return refuse(ImportExit::ColoursDoNotFit,
                          "the colour " + hexColour(mapped.colour) + " of sprite " + std::to_string(i + 1) + " ("
                              + sources.files[i] + " at " + std::to_string(sources.lefts[i] + mapped.x) + ","
                              + std::to_string(sources.tops[i] + mapped.y) + ") is not in the palette "
                              + m_options.palette + ": add --nearest to take the nearest entry");
        }

        // colours counts colour 0 when there are transparent pixels, and the message speaks of the
        // others: 250 with transparency is told as 249.
        if (mapped.tookWholePalette)
            tell("the pictures hold " + std::to_string(mapped.colours - (mapped.transparent ? 1 : 0))
                 + " colours besides transparent pixels, more than the "
                 + std::to_string(256 - kInterfaceEntries) + " after the interface's "
                 + std::to_string(kInterfaceEntries)
                 + ": they take the whole palette, the interface's entries among them");

        // The animations for the settings file, their sequences checked
        // against the sprites made, before anything is written.
        const auto count = static_cast<int16_t>(mapped.sprites.size());
        files::SheetSettings settings { w, h, count, {} };
        std::string fault;
        // Parses the tags again, this time to keep them.
        if (!animationsFromTags(m_options.tags, settings.animations, fault))
            return refuse(ImportExit::BadArguments, fault);
        // The sequence parser needs a sprite set to check numbers against, so this one has the
        // right count and size, and its pixels are never filled in. The parsed sequence is dropped
        // as well, since the settings keep the text.
        const doc::SpriteSet made(count, w, h);
        for (const files::NamedAnimation& animation : settings.animations) {
            doc::SequenceSet parsed;
            if (doc::parseQuickAnimate(animation.sequence, made, parsed) != files::ParseResult::Accepted)
                return refuse(ImportExit::BadArguments, "bad sequence '" + animation.sequence + "' in the tag "
                                                            + animation.name + ": give sprites 1 to "
                                                            + std::to_string(count) + " as for Quick Animate");
        }

        files::PcxImage sheet;
        uint8_t* pixels = sheet.pixels();
        for (std::size_t i = 0; i < mapped.sprites.size(); ++i) {
            int16_t x = 0;
            int16_t y = 0;
            // Gives the sprite's top left corner on the sheet. Row j of the sprite then starts at
            // (y + j) * 320 + x: for x 17, y 1 and j 2 that is 977.
            files::sheetPlace(static_cast<int16_t>(i), w, h, x, y);
            for (int j = 0; j < h; ++j)
                std::copy_n(mapped.sprites[i].begin() + static_cast<std::ptrdiff_t>(j) * w, w,
                            pixels + static_cast<std::ptrdiff_t>(y + j) * kSheetWidth + x);
        }
        std::copy(mapped.palette.begin(), mapped.palette.end(), sheet.palette());
        // The first write of the run; everything that can be refused over the input has been by
        // now.
        if (sheet.save(m_options.sheetOut) != files::PcxResult::Ok)
            return refuse(ImportExit::WriteFailed, "cannot write " + m_options.sheetOut);
        // A failure here leaves the new sheet in place, so the message says that it was written.
        if (!files::writeSheetSettings(m_options.sheetOut, settings))
            return refuse(ImportExit::WriteFailed, "wrote " + m_options.sheetOut + ", but cannot write its settings file "
                                                       + files::settingsFileName(m_options.sheetOut));
        // Goes to out and not to the error stream, and gives the numbers to enter in the editor,
        // since the count may come from the trimming and not from the user.
        out << m_options.sheetOut << ": " << mapped.sprites.size() << " sprites of " << sizeText(w, h)
            << "; open it with Sprite Width: " << w << ", Sprite Height: " << h
            << ", Number of Bitmaps: " << mapped.sprites.size() << '\n';
        return ImportExit::Done;
    }

private:
    const ImportOptions& m_options;
    std::ostream& m_errors;
};

}  // namespace

// The Run lasts for this one call, so the references it keeps stay valid throughout.
ImportExit runImport(const ImportOptions& options, std::ostream& out, std::ostream& errors)
{
    return Run(options, errors).run(out);
}

}  // namespace bp::exporter
