// Sheet files on disk: what save writes byte for byte, what load makes of
// bodies written by hand (old files with runs across rows among them), the
// palette files, the blank sheet, damaged input, and saving that never
// destroys the previous file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <span>

#include "SheetFiles.h"
#include "support/TestSupport.h"

namespace bp::files {
namespace {

using test::Bytes;
using test::readBytes;
using test::writeBytes;

// A sheet file is a 128-byte header, then the run-length body, then a palette record of 769 bytes:
// one marker byte and 768 colour bytes. The helpers and expected sizes below count from both ends,
// because the body's length varies with the pixels.
constexpr std::size_t kBodyStart = kPcxHeaderBytes;
constexpr std::size_t kRecordBytes = 769;

// Cuts off header and palette record and leaves the encoded body. The file must be at least 897
// bytes long (128 + 769), or the two iterators would cross.
Bytes bodyOf(const Bytes& file)
{
    return Bytes(file.begin() + kBodyStart, file.end() - kRecordBytes);
}

// Joins `times` copies of the unit, so `{ 0xFF, v }` taken 5 times gives ten bytes that stand for
// 315 pixels.
Bytes repeat(std::initializer_list<uint8_t> unit, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), unit);
    return out;
}

// The two must be different vectors, since a vector may not insert a range of its own elements.
void append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The index of the first byte where the two differ, -1 when they are equal.
std::ptrdiff_t firstDifference(const Bytes& a, const Bytes& b)
{
    // With different sizes no bytes are compared and the shorter length is returned, so only -1
    // can be relied on to mean the same thing in both cases.
    if (a.size() != b.size())
        return static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    auto where = std::mismatch(a.begin(), a.end(), b.begin());
    return where.first == a.end() ? -1 : where.first - a.begin();
}

// A body that has decoded `pixels` pixels, padded with runs of 0 to the sheet.
Bytes zeroTo(Bytes body, int pixels)
{
    // Each turn adds one run of at most 63 pixels, and the last takes what is left. After 322
    // pixels 63,678 are missing: 1,010 runs of `0xFF 0`, then `0xF0 0` for the last 48. The runs
    // ignore row ends, so load has to accept that too.
    for (int left = gfx::kSurfaceBytes - pixels; left > 0; left -= 63)
        append(body, { static_cast<uint8_t>(0xC0 | std::min(left, 63)), 0 });
    return body;
}

// The first `lines` lines of a picture's body.
Bytes encodeLinesCut(const Bytes& picture, int width, int lines, int bytesPerLine, bool acrossLines)
{
    // Cuts the picture to whole lines before encoding. The picture must hold at least width *
    // lines pixels.
    return test::encodeLines(Bytes(picture.begin(), picture.begin() + width * lines), width, lines, bytesPerLine,
                             acrossLines);
}

Bytes paletteOfLastBytes(const Bytes& file)
{
    // Takes the last 768 bytes whatever they are, even when they overlap body or header, and
    // shifts each to six bits: 0xFF becomes 63 and 0x03 becomes 0. The file must have at least 768
    // bytes.
    Bytes palette(file.end() - 768, file.end());
    for (auto& c : palette)
        c = static_cast<uint8_t>(c >> 2);
    return palette;
}

// Runs `body` in a child process (so that limits and a changed user stay
// there) and returns the result it ended with (a value no result has when
// the child did not exit).
PcxResult inChild(const std::function<PcxResult()>& body)
{
    // The child works on a copy of the memory, so the body can use the fixture's image as it
    // stands, but what it changes there never reaches the parent. Only files and the exit status
    // come back.
    pid_t pid = ::fork();
    // `_exit` skips destructors and exit handlers, so the child neither tears down the fixture nor
    // flushes output buffers it inherited. An exit status carries just 8 bits, hence the cast.
    if (pid == 0)
        ::_exit(static_cast<uint8_t>(body()));
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status. 1000 cannot be confused with a real result,
    // because the 8 bits of a status never reach it.
    if (!WIFEXITED(status))
        return static_cast<PcxResult>(1000);
    // Going through `int8_t` brings negative results back: -1 leaves the child as 255 and is -1
    // again here. This holds for results from -128 to 127.
    return static_cast<PcxResult>(static_cast<int8_t>(WEXITSTATUS(status)));
}

// Lists the current folder, so a temporary file that a save left behind shows up in the
// comparisons below.
std::vector<std::string> folderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // they are compared with a literal list. Capitals sort before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for every test, so each starts with its own folder and image.
// `folder` is constructed before `SetUp` runs, and the copy relies on that because it writes to a
// relative name. `makeBlank` needs the copied palette.
class SheetFile : public ::testing::Test {
protected:
    // Only the palette of new sheets: the tests list what else the folder holds.
    void SetUp() override { std::filesystem::copy_file(bp::test::runFolder() / "DEFAULT.PAL", "DEFAULT.PAL"); }

    // Declared before `image`, so it is constructed first and destroyed last: the folder outlives
    // the image.
    bp::test::TempFolder folder;
    PcxImage image;
};

// --- What save writes ---------------------------------------------------------

TEST_F(SheetFile, OneValueSheetIsSixRunsPerRow)
{
    // The values lie on both sides of 0xC0, where a byte starts to read as a count. Within a run
    // the value follows its count, so all five give bodies of the same length.
    for (uint8_t value : { 0x00, 0x41, 0xBF, 0xC0, 0xFF }) {
        ASSERT_EQ(image.makeBlank(), PcxResult::Ok);
        test::setPixels(image, test::uniformPixels(value));
        ASSERT_EQ(image.save("ONE.PCX"), PcxResult::Ok);

        Bytes file = readBytes("ONE.PCX");
        // A row of 320 pixels is 5 * 63 + 5: five runs of 63 and one of 5, 12 bytes in all, and
        // 200 rows make 2,400.
        ASSERT_EQ(file.size(), 128U + 2400U + 769U) << int { value };
        Bytes row = repeat({ 0xFF, value }, 5);
        append(row, { 0xC5, value });
        Bytes all;
        for (int r = 0; r < 200; ++r)
            append(all, row);
        // This also proves that runs stop at the end of a row. As one stream the 64,000 pixels
        // would need only 1,016 runs, 2,032 bytes.
        EXPECT_EQ(bodyOf(file), all) << int { value };
        // The encoded length counts the body alone, without header and palette record.
        EXPECT_EQ(image.encodedLength(), 2400U);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 128), test::blankHeaderBytes());
    }
}

TEST_F(SheetFile, LoneValuesFromC0UpAreCounted)
{
    // Neighbours always differ in their lowest bit, so no two equal pixels meet and each is
    // written alone. A value below 0xC0 stands as itself; from 0xC0 up it would read as a count,
    // so it needs 0xC1, a run of one, in front. In `C1 C0 C1 C1` the last byte is a value and the
    // third a count.
    struct Case {
        uint8_t even;  // pixels alternate between even and even ^ 1
        Bytes pair;    // how one pair of them is written
    };
    const Case cases[] = {
        { 0x00, { 0x00, 0x01 } },
        { 0xBE, { 0xBE, 0xBF } },
        { 0xC0, { 0xC1, 0xC0, 0xC1, 0xC1 } },
        { 0xFE, { 0xC1, 0xFE, 0xC1, 0xFF } },
    };
    for (const auto& c : cases) {
        Bytes pixels = test::uniformPixels(0);
        for (int x = 0; x < 320; ++x)
            pixels[static_cast<std::size_t>(x)] = static_cast<uint8_t>(c.even ^ (x & 1));
        test::setPixels(image, pixels);
        ASSERT_EQ(image.save("LONE.PCX"), PcxResult::Ok);
        Bytes body = bodyOf(readBytes("LONE.PCX"));
        Bytes firstRow;
        for (int i = 0; i < 160; ++i)
            append(firstRow, c.pair);
        // The first row takes 160 pairs, 320 or 640 bytes. The other 199 rows are all 0 and take
        // 12 bytes each, so the body is 2,708 or 3,028 bytes.
        ASSERT_EQ(body.size(), firstRow.size() + 199U * 12U) << int { c.even };
        EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(firstRow.size())), firstRow);
    }
}

TEST_F(SheetFile, LongRunsSplitAtSixtyThree)
{
    Bytes pixels = test::uniformPixels(0);
    auto put = [&](int from, int count, uint8_t value) {
        std::fill_n(pixels.begin() + from, count, value);
    };
    // The five stretches fill row 0 exactly: 63 + 64 + 2 + 1 + 190 = 320. They test a run at the
    // limit, one pixel over it, the shortest run, a lone pixel, and a run that needs several
    // splits.
    put(0, 63, 5);
    put(63, 64, 6);
    put(127, 2, 7);
    put(129, 1, 8);
    put(130, 190, 9);
    test::setPixels(image, pixels);
    ASSERT_EQ(image.save("RUNS.PCX"), PcxResult::Ok);
    Bytes body = bodyOf(readBytes("RUNS.PCX"));
    // 64 pixels of 6 become a run of 63 and a bare 6, and 190 of 9 become three runs of 63 and a
    // bare 9. Two equal pixels are written as a run (`C2 7`), although two bare bytes would be as
    // short.
    const Bytes firstRow { 0xFF, 5, 0xFF, 6, 6, 0xC2, 7, 8, 0xFF, 9, 0xFF, 9, 0xFF, 9, 9 };
    EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(firstRow.size())), firstRow);
}

// --- What load makes of bodies --------------------------------------------------

TEST_F(SheetFile, RunsAcrossRowsAreRead)
{
    // The one-stream form of an all-one-value sheet: 1,015 runs of 63 and one
    // of 55, most of them crossing from one row into the next.
    Bytes body = repeat({ 0xFF, 0x2A }, 1015);
    // 1,015 * 63 is 63,945, so 55 pixels are left, and 0xC0 | 55 is 0xF7.
    append(body, { 0xF7, 0x2A });
    writeBytes("OLD.PCX", test::sheetFile(body));
    ASSERT_EQ(image.load("OLD.PCX"), PcxResult::Ok);
    EXPECT_EQ(firstDifference(test::pixelsOf(image), test::uniformPixels(0x2A)), -1);

    // 319 pixels, then a run of two: the last pixel of row 0 and the first of row 1.
    body = Bytes(319, 1);
    // The body so far decodes to 319 + 2 + 1 = 322 pixels, the number `zeroTo` is given to pad
    // from.
    append(body, { 0xC2, 7, 3 });
    writeBytes("CROSS.PCX", test::sheetFile(zeroTo(body, 322)));
    ASSERT_EQ(image.load("CROSS.PCX"), PcxResult::Ok);
    Bytes expected = test::uniformPixels(0);
    std::fill_n(expected.begin(), 319, 1);
    expected[319] = 7;
    expected[320] = 7;
    expected[321] = 3;
    EXPECT_EQ(firstDifference(test::pixelsOf(image), expected), -1);
}

TEST_F(SheetFile, BodiesAreCutOrPaddedToTheSheet)
{
    // `expected` is a function, so the 64,000 pixels of a case are built only when its turn comes.
    struct Case {
        const char* what;
        Bytes file;
        std::function<Bytes()> expected;
    };
    // Files that end early have no palette record behind the body.
    Bytes shortFile = test::blankHeaderBytes();
    // The file is 828 bytes long, so the last 768, which load takes as the palette, begin at
    // header byte 60 and cover the whole body. The same 700 bytes are still decoded as pixels.
    append(shortFile, Bytes(700, 5));
    Bytes endsInCount = shortFile;
    // A count with no value byte after it gives no pixels, so the expected picture is the same as
    // without it.
    endsInCount.push_back(0xC5);
    Bytes overLong = repeat({ 0xFF, 1 }, 1015);                // 63,945 pixels
    append(overLong, { 0xED, 1, 0xFF, 3 });                    // 45 more, then 63 where 10 fit
    append(overLong, Bytes(6000, 0x55));                       // never decoded: the palette needs a read of its own
    // The file's first 5,120-byte read (header included) ends in a count byte.
    Bytes chunkEdge = Bytes(5120 - 128 - 1, 1);
    // The count is byte 5,119 of the file and its value byte 5,120, so the decoder has to carry
    // the count over into the next read. The pixels are 4,991 + 5 + 1 = 4,997.
    append(chunkEdge, { 0xC5, 0x22, 4 });
    auto shortPixels = [] {
        Bytes p = test::uniformPixels(0);
        std::fill_n(p.begin(), 700, 5);
        return p;
    };
    // A count byte of 0xC0 has six zero bits and stands for 256 pixels, not none: `C0 9 1` decodes
    // to 256 nines and a one, 257 pixels before the padding.
    const Case cases[] = {
        { "short body", shortFile, shortPixels },
        { "short body ending in a count", endsInCount, shortPixels },
        { "count 0xC0 is 256", test::sheetFile(zeroTo({ 0xC0, 9, 1 }, 257)),
          [] { Bytes p = test::uniformPixels(0); std::fill_n(p.begin(), 256, 9); p[256] = 1; return p; } },
        { "last run cut", test::sheetFile(overLong),
          [] { Bytes p = test::uniformPixels(1); std::fill(p.end() - 10, p.end(), 3); return p; } },
        { "count at the end of a read", test::sheetFile(zeroTo(chunkEdge, 4991 + 6)),
          [] {
              Bytes p = test::uniformPixels(0);
              std::fill_n(p.begin(), 4991, 1);
              std::fill_n(p.begin() + 4991, 5, 0x22);
              p[4996] = 4;
              return p;
          } },
    };
    for (const auto& c : cases) {
        // 0xEE is not expected in any of these sheets, so a pixel that load fails to overwrite
        // shows up, the zero padding included.
        test::setPixels(image, test::uniformPixels(0xEE));
        writeBytes("BODY.PCX", c.file);
        ASSERT_EQ(image.load("BODY.PCX"), PcxResult::Ok) << c.what;
        EXPECT_EQ(firstDifference(test::pixelsOf(image), c.expected()), -1) << c.what;
        EXPECT_EQ(test::paletteOf(image), paletteOfLastBytes(c.file)) << c.what;
    }
}

TEST_F(SheetFile, PaletteComesFromTheLastBytesDividedByFour)
{
    Bytes file = test::blankHeaderBytes();
    append(file, Bytes(300, 0));
    file.push_back(0x00);  // not the usual 0x0C: not examined
    // Each colour is FF 03 03, which divided by four gives 63 0 0. The 3s show that the remainder
    // is dropped, not rounded up.
    for (int i = 0; i < 768; ++i)
        file.push_back(static_cast<uint8_t>(i % 3 == 0 ? 0xFF : 0x03));
    writeBytes("ODD.PCX", file);
    ASSERT_EQ(image.load("ODD.PCX"), PcxResult::Ok);
    Bytes palette = test::paletteOf(image);
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(palette[static_cast<std::size_t>(i)], i % 3 == 0 ? 63 : 0) << i;
}

// A picture of another size, 8 bits in one plane, is decoded by its own
// header: its lines (padded or not, the padding not shown, runs within a line
// or across lines) at the top left of the sheet, cut to it, the rest 0.
TEST_F(SheetFile, OtherPicturesOpenAtTheTopLeft)
{
    struct Case {
        const char* what;
        // Right and bottom are the last column and row inside the picture, so 0 to 63 is a width
        // of 64.
        uint16_t left, top, right, bottom, bytesPerLine;
        bool acrossLines;
        int lines;  // of the body written; fewer than the height end the file there
    };
    // The offset of "64x40 from 10,5" changes only how the size is worked out: 73 - 10 + 1 = 64
    // and 44 - 5 + 1 = 40. The picture still lands at the top left. "320x40" and "64x200" each
    // match the sheet in one direction only and must not be taken for a whole sheet.
    const Case cases[] = {
        { "64x40", 0, 0, 63, 39, 64, false, 40 },
        { "33x17 padded to 34", 0, 0, 32, 16, 34, false, 17 },
        { "33x17 in odd lines", 0, 0, 32, 16, 33, false, 17 },
        { "64x40 padded to 100", 0, 0, 63, 39, 100, false, 40 },
        { "64x40 from 10,5", 10, 5, 73, 44, 64, false, 40 },
        { "64x40, runs across lines", 0, 0, 63, 39, 65, true, 40 },
        { "400x250, cut", 0, 0, 399, 249, 400, false, 250 },
        { "320x40", 0, 0, 319, 39, 320, false, 40 },
        { "64x200", 0, 0, 63, 199, 64, false, 200 },
        { "1x1", 0, 0, 0, 0, 2, false, 1 },
        { "64x40, body ends after 23 lines", 0, 0, 63, 39, 64, false, 23 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = c.right - c.left + 1;
        const int height = c.bottom - c.top + 1;
        const Bytes picture = test::noisePicture(width, height, 7);
        const Bytes body = encodeLinesCut(picture, width, c.lines, c.bytesPerLine, c.acrossLines);
        const Bytes header = test::pictureHeader(c.left, c.top, c.right, c.bottom, c.bytesPerLine);
        Bytes file = test::sheetFile(body, header);
        // With lines missing, the file is header and body only, and load takes the palette from
        // the last 768 bytes of the body, as `paletteOfLastBytes` does below.
        if (c.lines < height) {
            file = header;  // no palette record behind a body that ends early
            append(file, body);
        }
        writeBytes("OTHER.PCX", file);
        // A known fill makes pixels left over from before visible, since everything outside the
        // picture must come out 0.
        test::setPixels(image, test::uniformPixels(0x77));
        ASSERT_EQ(image.load("OTHER.PCX"), PcxResult::Ok);
        // Only the lines really written are expected to show; the lines missing from a cut body
        // count as 0, like the area outside the picture.
        const Bytes shown(picture.begin(), picture.begin() + width * c.lines);
        EXPECT_EQ(firstDifference(test::pixelsOf(image), test::atTopLeft(shown, width, c.lines)), -1);
        EXPECT_EQ(test::paletteOf(image), paletteOfLastBytes(file));
    }
}

// The sheet's size reads as before whatever the rest of the header says, and
// so does any header that describes no 8-bit one-plane picture: the body is
// one stream of 64,000 pixels.
TEST_F(SheetFile, TheSheetSizeAndOtherKindsReadAsSheets)
{
    struct Case {
        const char* what;
        Bytes header;
    };
    // The window from 100,100 to 419,299 is 320x200 as well, so it is the size that decides and
    // not the corners. The turned-round window ends left of where it starts, and 63 bytes cannot
    // hold a line of 64 pixels; both fall back to the plain sheet form.
    const Case cases[] = {
        { "320x200 in lines of 322", test::pictureHeader(0, 0, 319, 199, 322) },
        { "320x200 of 0 bytes a line", test::pictureHeader(0, 0, 319, 199, 0) },
        { "320x200 from 100,100", test::pictureHeader(100, 100, 419, 299, 320) },
        { "64x40 of 4 bits", test::pictureHeader(0, 0, 63, 39, 32, 4, 1) },
        { "64x40 of 24 bits", test::pictureHeader(0, 0, 63, 39, 64, 8, 3) },
        { "64x40 in 4 planes of 1 bit", test::pictureHeader(0, 0, 63, 39, 8, 1, 4) },
        { "a window turned round", test::pictureHeader(63, 0, 0, 39, 64) },
        { "lines shorter than the width", test::pictureHeader(0, 0, 63, 39, 63) },
        { "an empty header", Bytes(kPcxHeaderBytes, 0) },
    };
    const Bytes pixels = test::noisePixels(17);
    // Encoded as one line of 64,000 pixels, so runs may cross rows. A decoder that followed the
    // header's line length would give a different picture.
    const Bytes body = test::encodeLines(pixels, 64000, 1, 64000, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("SHEET.PCX", test::sheetFile(body, c.header));
        ASSERT_EQ(image.load("SHEET.PCX"), PcxResult::Ok);
        EXPECT_EQ(firstDifference(test::pixelsOf(image), pixels), -1);
        // The header is kept exactly as read, even where its fields were not used for decoding.
        EXPECT_EQ(Bytes(image.header().begin(), image.header().end()), c.header);
    }
}

// Saving writes the fields that describe the 320x200 sheet it writes and
// keeps every other header byte as read.
TEST_F(SheetFile, SavedHeaderDescribesTheSheetAndKeepsTheRest)
{
    // Bytes 4 to 11 hold the window, 65 the planes, and 66 and 67 the bytes per line. These and
    // bytes 0 to 3 must match a blank sheet's header after a save, whatever was loaded.
    const std::size_t described[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 65, 66, 67 };
    for (const bool sheetSized : { false, true }) {
        SCOPED_TRACE(sheetSized ? "320x200" : "64x40");
        // Noise in every byte lets the comparison below tell a kept byte from one that save reset.
        Bytes header = test::noisePixels(3);
        header.resize(kPcxHeaderBytes);
        const Bytes shape = sheetSized ? test::pictureHeader(0, 0, 319, 199, 320) : test::pictureHeader(0, 0, 63, 39, 64);
        // Only the fields that load needs for the shape are set. Bytes 0 and 2 stay noise, and the
        // load must succeed all the same.
        for (std::size_t at : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 65, 66, 67 })
            header[at] = shape[at];
        header[1] = 3;  // a version without a palette at the end
        const Bytes picture = sheetSized ? test::noisePixels(4) : test::noisePicture(64, 40, 4);
        const Bytes body = sheetSized ? test::encodeLines(picture, 320, 200, 320) : test::encodeLines(picture, 64, 40, 64);
        writeBytes("ODDHEAD.PCX", test::sheetFile(body, header));

        ASSERT_EQ(image.load("ODDHEAD.PCX"), PcxResult::Ok);
        EXPECT_EQ(Bytes(image.header().begin(), image.header().end()), header);
        ASSERT_EQ(image.save("COPY.PCX"), PcxResult::Ok);
        const Bytes copy = readBytes("COPY.PCX");
        const Bytes blank = test::blankHeaderBytes();
        for (std::size_t at = 0; at < kPcxHeaderBytes; ++at) {
            const bool isDescribed = std::find(std::begin(described), std::end(described), at) != std::end(described);
            // Described bytes are compared with the blank header, all others with the header that
            // was loaded.
            EXPECT_EQ(copy[at], isDescribed ? blank[at] : header[at]) << "header byte " << at;
        }
        // Loading divides the colours by four and saving multiplies them by four, so a record made
        // of multiples of 4 comes back byte for byte.
        EXPECT_EQ(Bytes(copy.end() - 769, copy.end()), test::paletteRecord());

        // A second image shows what is in the file; reading back into `image` could hide pixels
        // that were never stored.
        PcxImage other;
        ASSERT_EQ(other.load("COPY.PCX"), PcxResult::Ok);
        EXPECT_EQ(firstDifference(test::pixelsOf(other), sheetSized ? picture : test::atTopLeft(picture, 64, 40)), -1);
    }
}

TEST_F(SheetFile, SavedSheetsLoadBackUnchanged)
{
    // The three kinds stress the encoder differently: noise has few runs, and in the uniform sheet
    // the pixel value itself looks like a count byte.
    const std::pair<const char*, Bytes> kinds[] = {
        { "noise", test::noisePixels(11) },
        { "sprites", test::spritePixels() },
        { "uniform 0xC0", test::uniformPixels(0xC0) },
    };
    Bytes palette = test::noisePixels(12);
    // Memory holds six-bit components. Save multiplies by four, so the largest, 63, becomes 252
    // and still fits a byte; higher bits would be lost and the round trip would fail.
    for (auto& component : palette)
        component &= 0x3F;
    for (const auto& [what, pixels] : kinds) {
        ASSERT_EQ(image.makeBlank(), PcxResult::Ok);
        test::setPixels(image, pixels);
        std::copy_n(palette.begin(), 768, image.palette());
        ASSERT_EQ(image.save("ROUND.PCX"), PcxResult::Ok) << what;

        PcxImage other;
        ASSERT_EQ(other.load("ROUND.PCX"), PcxResult::Ok) << what;
        EXPECT_EQ(firstDifference(test::pixelsOf(other), pixels), -1) << what;
        EXPECT_EQ(Bytes(other.palette(), other.palette() + 768), Bytes(palette.begin(), palette.begin() + 768));
        EXPECT_EQ(other.header(), image.header());
    }
}

// --- Damaged input ------------------------------------------------------------

TEST_F(SheetFile, DamagedInputGivesClearResults)
{
    // Kept outside the block because the "truncated sheet" case below cuts its file from these
    // bytes.
    Bytes saved;
    {
        test::setPixels(image, test::noisePixels(5));
        ASSERT_EQ(image.save("GOOD.PCX"), PcxResult::Ok);
        saved = readBytes("GOOD.PCX");
    }
    struct Case {
        const char* what;
        std::function<void()> make;  // makes "BAD.PCX"
        PcxResult result;
    };
    // The limit is the 768 bytes of a palette: 767 bytes cannot be opened, while 768 bytes of
    // anything load. A pipe must be refused without waiting, since an ordinary open for reading
    // blocks until a writer comes. The 3,000 bytes of 0xC0 decode as runs of 256 and give far more
    // than 64,000 pixels, so they are cut.
    const Case cases[] = {
        { "missing", [] {}, PcxResult::CannotOpen },
        { "empty", [] { writeBytes("BAD.PCX", {}); }, PcxResult::CannotOpen },
        { "header only", [] { writeBytes("BAD.PCX", test::blankHeaderBytes()); }, PcxResult::CannotOpen },
        { "767 bytes", [] { writeBytes("BAD.PCX", Bytes(767, 0xC3)); }, PcxResult::CannotOpen },
        { "a folder", [] { std::filesystem::create_directory("BAD.PCX"); }, PcxResult::CannotOpen },
        { "a link to itself", [] { std::filesystem::create_symlink("BAD.PCX", "BAD.PCX"); },
          PcxResult::CannotOpen },
        { "a pipe", [] { ::mkfifo("BAD.PCX", 0600); }, PcxResult::CannotOpen },
        { "768 bytes", [] { writeBytes("BAD.PCX", Bytes(768, 0xC3)); }, PcxResult::Ok },
        { "random bytes", [] { writeBytes("BAD.PCX", test::noisePixels(9)); }, PcxResult::Ok },
        { "all count bytes", [] { writeBytes("BAD.PCX", Bytes(3000, 0xC0)); }, PcxResult::Ok },
        { "truncated sheet", [&] { writeBytes("BAD.PCX", Bytes(saved.begin(), saved.begin() + 1500)); },
          PcxResult::Ok },
    };
    for (const auto& c : cases) {
        // The previous case may have left a folder, a link or a pipe under this name, and
        // `remove_all` handles each of them; it removes a link itself and does not follow it.
        std::filesystem::remove_all("BAD.PCX");
        c.make();
        // Loading the good sheet before each case gives a known picture, so a failed load can be
        // checked for having changed nothing.
        ASSERT_EQ(image.load("GOOD.PCX"), PcxResult::Ok);
        const Bytes pixelsBefore = test::pixelsOf(image);
        const Bytes paletteBefore = test::paletteOf(image);
        EXPECT_EQ(image.load("BAD.PCX"), c.result) << c.what;
        if (c.result != PcxResult::Ok) {
            EXPECT_EQ(firstDifference(test::pixelsOf(image), pixelsBefore), -1) << c.what;
            EXPECT_EQ(test::paletteOf(image), paletteBefore) << c.what;
        }
    }
}

TEST_F(SheetFile, UnreadableFileCannotBeOpened)
{
    writeBytes("LOCKED.PCX", test::sheetFile(Bytes(10, 1)));
    ::chmod("LOCKED.PCX", 0);
    // The group is given up before the user, because after `setuid` the process may no longer
    // change its group. If either call fails, the child returns 99, which does not match the
    // expected result, so the test fails visibly instead of passing as root.
    PcxResult result = inChild([this] {
        // Permissions do not hold for the superuser: become nobody first.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return static_cast<PcxResult>(99);
        return image.load("LOCKED.PCX");
    });
    EXPECT_EQ(result, PcxResult::CannotOpen);
}

// --- Palette files ------------------------------------------------------------

TEST_F(SheetFile, PaletteFileRoundTrip)
{
    Bytes palette = test::noisePixels(21);
    palette.resize(768);
    for (auto& component : palette)
        component &= 0x3F;
    std::copy(palette.begin(), palette.end(), image.palette());
    ASSERT_EQ(image.savePalette("MINE.PAL"), PcxResult::Ok);

    Bytes file = readBytes("MINE.PAL");
    // A palette file has the form of a sheet's palette record: the marker 0x0C, then 768
    // components times four.
    ASSERT_EQ(file.size(), 769U);
    EXPECT_EQ(file[0], 0x0C);
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(file[i + 1], palette[i] * 4) << i;
    EXPECT_EQ(test::paletteOf(image), palette);  // memory untouched

    PcxImage other;
    // The file was saved as MINE.PAL, so it must be found whatever the case, even on a file system
    // that tells the two names apart.
    ASSERT_EQ(other.loadPalette("mine.pal"), PcxResult::Ok);
    EXPECT_EQ(test::paletteOf(other), palette);

    // A sheet file serves as a palette file too.
    writeBytes("SHEET.PCX", test::sheetFile(Bytes(50, 2)));
    ASSERT_EQ(other.loadPalette("SHEET.PCX"), PcxResult::Ok);
    // Colour 255 starts at component 765, and its stored 252 comes back as 63.
    EXPECT_EQ(other.palette()[3 * 255], 252 / 4);
}

TEST_F(SheetFile, ShortPaletteFilesLeaveThePalette)
{
    std::copy_n(test::noisePixels(1).begin(), 768, image.palette());
    for (auto& c : std::span(image.palette(), 768))
        c &= 0x3F;
    const Bytes before = test::paletteOf(image);
    // None of these sizes holds 768 components, so each must fail before a single colour is
    // changed.
    for (std::size_t size : { 0U, 1U, 500U, 767U }) {
        writeBytes("SHORT.PAL", Bytes(size, 0xFC));
        EXPECT_EQ(image.loadPalette("SHORT.PAL"), PcxResult::CannotOpen) << size;
        EXPECT_EQ(test::paletteOf(image), before) << size;
    }
    EXPECT_EQ(image.loadPalette("NONE.PAL"), PcxResult::CannotOpen);
    std::filesystem::create_directory("FOLDER.PAL");
    EXPECT_EQ(image.loadPalette("FOLDER.PAL"), PcxResult::CannotOpen);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // This form takes an open descriptor. A pipe cannot be positioned, so its last 768 bytes
    // cannot be sought. The test closes both ends itself, so the descriptor stays the caller's.
    EXPECT_EQ(image.loadPalette(pipe[0]), PcxResult::CannotOpen);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_EQ(test::paletteOf(image), before);

    // 768 bytes without a marker are enough, and 0xFC / 4 is 63.
    writeBytes("EXACT.PAL", Bytes(768, 0xFC));
    EXPECT_EQ(image.loadPalette("EXACT.PAL"), PcxResult::Ok);
    EXPECT_EQ(test::paletteOf(image), Bytes(768, 63));
}

// --- The blank sheet ------------------------------------------------------------

TEST_F(SheetFile, BlankSheetHasTheDefaultHeaderAndPalette)
{
    // The noise makes sure the zero pixels checked below come from `makeBlank` and not from a
    // fresh image.
    test::setPixels(image, test::noisePixels(2));
    ASSERT_EQ(image.makeBlank(), PcxResult::Ok);  // the file is DEFAULT.PAL, asked for as default.pal
    EXPECT_EQ(Bytes(image.header().begin(), image.header().end()), test::blankHeaderBytes());
    EXPECT_EQ(firstDifference(test::pixelsOf(image), test::uniformPixels(0)), -1);
    Bytes file = readBytes("DEFAULT.PAL");
    ASSERT_EQ(file.size(), 769U);
    // Index i + 1 steps over the marker byte at the start of the file.
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(image.palette()[i], file[i + 1] / 4) << i;
}

TEST_F(SheetFile, BlankSheetWithoutDefaultPalette)
{
    test::setPixels(image, test::noisePixels(2));
    const Bytes before = test::pixelsOf(image);
    std::filesystem::remove("DEFAULT.PAL");
    EXPECT_EQ(image.makeBlank(), PcxResult::NoDefaultPalette);
    // A default palette that is there but shorter than 768 bytes gives the same result as a
    // missing one.
    writeBytes("default.pal", Bytes(700, 4));
    EXPECT_EQ(image.makeBlank(), PcxResult::NoDefaultPalette);
    // After both failures the old pixels are still there, so the palette has to be read before the
    // sheet is cleared.
    EXPECT_EQ(firstDifference(test::pixelsOf(image), before), -1);
}

// --- Saving ------------------------------------------------------------------

TEST_F(SheetFile, SavingReplacesTheFileFoundWhateverTheCase)
{
    writeBytes("SHEET.PCX", Bytes(10, 0x11));
    ::chmod("SHEET.PCX", 0640);
    test::setPixels(image, test::spritePixels());
    ASSERT_EQ(image.save("sheet.pcx"), PcxResult::Ok);
    // The existing file was replaced under its own spelling. A second entry "sheet.pcx" would mean
    // the lookup had told the cases apart.
    EXPECT_EQ(folderNames(), (std::vector<std::string> { "DEFAULT.PAL", "SHEET.PCX" }));
    struct stat status {};
    ::stat("SHEET.PCX", &status);
    // The mode set above survives the save, so a replacement file has to take over the old one's
    // permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640U);
    ASSERT_EQ(image.load("Sheet.Pcx"), PcxResult::Ok);
    EXPECT_EQ(firstDifference(test::pixelsOf(image), test::spritePixels()), -1);

    // With no file of that name in any case, the new file gets the spelling asked for.
    ASSERT_EQ(image.save("New.Pcx"), PcxResult::Ok);
    ASSERT_EQ(image.savePalette("Mine.Pal"), PcxResult::Ok);
    EXPECT_EQ(folderNames(), (std::vector<std::string> { "DEFAULT.PAL", "Mine.Pal", "New.Pcx", "SHEET.PCX" }));
}

// A name that is a link saves into the file it points to, as writing the file
// in place would; the link stays.
TEST_F(SheetFile, SavingThroughALinkWritesTheLinkedFile)
{
    std::filesystem::create_directory("REAL");
    writeBytes("REAL/SHEET.PCX", Bytes(10, 0x11));
    std::filesystem::create_symlink("REAL/SHEET.PCX", "LINK.PCX");
    std::filesystem::create_symlink("REAL/MINE.PAL", "LINK.PAL");  // not there yet
    test::setPixels(image, test::spritePixels());
    // The link is found regardless of case too, and only then followed to its target.
    ASSERT_EQ(image.save("link.pcx"), PcxResult::Ok);
    ASSERT_EQ(image.savePalette("LINK.PAL"), PcxResult::Ok);

    EXPECT_TRUE(std::filesystem::is_symlink("LINK.PCX"));
    EXPECT_TRUE(std::filesystem::is_symlink("LINK.PAL"));
    // The target has the full length of a sheet, so the ten old bytes are gone and the sheet did
    // not land beside the link.
    EXPECT_EQ(readBytes("REAL/SHEET.PCX").size(), 128U + image.encodedLength() + 769U);
    EXPECT_EQ(readBytes("REAL/MINE.PAL").size(), 769U);
    std::vector<std::string> real;
    for (const auto& entry : std::filesystem::directory_iterator("REAL"))
        real.push_back(entry.path().filename().string());
    std::sort(real.begin(), real.end());
    // The target's folder is listed as well, because a temporary file could be left there as
    // easily as next to the link.
    EXPECT_EQ(real, (std::vector<std::string> { "MINE.PAL", "SHEET.PCX" }));
}

TEST_F(SheetFile, NamesThatCannotBeCreated)
{
    std::filesystem::create_directory("FOLDER.PCX");
    std::filesystem::create_symlink("LOOP.PCX", "LOOP.PCX");
    std::filesystem::create_symlink("NOFOLDER/X.PCX", "NOWHERE.PCX");
    ASSERT_EQ(::mkfifo("PIPE.PCX", 0600), 0);
    // The names fail for different reasons: no name, a folder, a missing folder, a link to itself,
    // a link into a missing folder, and a pipe. Opening the pipe for writing in the ordinary way
    // would wait for a reader and hang the test.
    for (const char* name : { "", "FOLDER.PCX", "NOFOLDER/X.PCX", "LOOP.PCX", "NOWHERE.PCX", "PIPE.PCX" }) {
        EXPECT_EQ(image.save(name), PcxResult::CannotOpen) << name;
        EXPECT_EQ(image.savePalette(name), PcxResult::CannotOpen) << name;
    }
    // The failed saves must leave no temporary files and replace none of the entries.
    EXPECT_EQ(folderNames(),
              (std::vector<std::string> { "DEFAULT.PAL", "FOLDER.PCX", "LOOP.PCX", "NOWHERE.PCX", "PIPE.PCX" }));
    EXPECT_TRUE(std::filesystem::is_symlink("LOOP.PCX"));
    EXPECT_TRUE(std::filesystem::is_fifo("PIPE.PCX"));
}

TEST_F(SheetFile, FullDiskKeepsTheOldFile)
{
    test::setPixels(image, test::uniformPixels(0));  // 128 + 2,400 + 769 bytes
    // Longer than the 3,297 bytes of the new sheet, so both a cut old file and an old tail behind
    // new data would be noticed.
    const Bytes old(5000, 0x5A);
    // The limits stop the write in different places: before and inside the header, at its end
    // (128), in the body, at its end (128 + 2,400 = 2,528), in the palette record, and one byte
    // short of the whole 3,297.
    for (rlim_t limit : { 0, 64, 128, 1000, 2528, 2600, 3296 }) {
        for (bool palette : { false, true }) {
            // A palette file is 769 bytes, so any higher limit would let it succeed. Only 0, 64
            // and 128 are tried for it.
            if (palette && limit > 768)
                continue;
            writeBytes("FULL.PCX", old);
            PcxResult result = inChild([&] {
                // Writing past the file size limit raises SIGXFSZ, which ends the process by
                // default. Ignored, it makes the write fail with an error that save can report.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit size { limit, limit };
                ::setrlimit(RLIMIT_FSIZE, &size);
                return palette ? image.savePalette("FULL.PCX") : image.save("FULL.PCX");
            });
            EXPECT_EQ(result, PcxResult::WriteFailed) << limit << (palette ? " palette" : " sheet");
            EXPECT_EQ(readBytes("FULL.PCX"), old) << limit;
            EXPECT_EQ(folderNames(), (std::vector<std::string> { "DEFAULT.PAL", "FULL.PCX" })) << limit;
        }
    }
    // With room for every byte the same save succeeds.
    PcxResult result = inChild([&] {
        // The limit is exactly 128 + 2,400 + 769 bytes, so this also shows that save writes no
        // file longer than the sheet.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size { 3297, 3297 };
        ::setrlimit(RLIMIT_FSIZE, &size);
        return image.save("FULL.PCX");
    });
    EXPECT_EQ(result, PcxResult::Ok);
    EXPECT_EQ(readBytes("FULL.PCX").size(), 3297U);
}

// Saves killed at random points: the sheet on disk is always the old file
// or the new sheet, whole, and once the name is saved again nothing but the
// sheet is left in the folder.
TEST_F(SheetFile, KilledSavesLeaveTheOldFileOrTheNewSheet)
{
    // A complete sheet that differs from the new one, so the two permitted outcomes can be told
    // apart by their bytes.
    const Bytes old = test::sheetFile(Bytes(5000, 3));
    test::setPixels(image, test::noisePixels(41));
    auto started = std::chrono::steady_clock::now();
    // Three saves are timed and averaged, because the kills have to fall within the duration of a
    // save on this machine.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(image.save("KILLED.PCX"), PcxResult::Ok);
    const auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 3;
    const Bytes saved = readBytes("KILLED.PCX");

    // The fixed seed repeats the same random numbers in each run, though the moment of a kill
    // still depends on timing.
    std::mt19937 random(1224);
    bp::test::KillWindow window(perSave);
    for (int round = 0; window.wanted(100); ++round) {
        // Each round starts from the old file again, since the save at the end of the round before
        // left the new sheet.
        writeBytes("KILLED.PCX", old);
        bp::test::killAtRandomPoint([&] { (void)image.save("KILLED.PCX"); }, window.within(), random);
        const Bytes now = readBytes("KILLED.PCX");
        ASSERT_TRUE(now == old || now == saved) << "round " << round << ": " << now.size() << " bytes";
        // Counts which of the two outcomes this round had, for the checks after the loop.
        window.record(now == saved);
        // A killed save may leave a temporary file behind. The next save under the same name has
        // to clear it away, as the folder list then proves.
        ASSERT_EQ(image.save("KILLED.PCX"), PcxResult::Ok);
        ASSERT_EQ(folderNames(), (std::vector<std::string> { "DEFAULT.PAL", "KILLED.PCX" })) << "round " << round;
    }
    // Both outcomes must have occurred. Otherwise the kills all fell on one side of the moment
    // when the new sheet takes the old one's place, and the test would have shown little.
    EXPECT_GT(window.before(), 0);
    EXPECT_GT(window.after(), 0);
}

}  // namespace
}  // namespace bp::files
