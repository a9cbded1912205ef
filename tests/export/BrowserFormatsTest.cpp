// What the browser build writes and reads without giflib and libpng, checked
// here against those libraries: our own LZW coder's GIFs decode to the frames
// giflib's do and hold the same blocks around the pixels; the uncompressed
// indexed PNGs decode to what libpng's hold; and a picture as the browser's
// decoder gives it (colours and the file's colour map) keeps its indexes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "doc/SpriteSet.h"
#include "export/GifEncoder.h"
#include "export/GifWriter.h"
#include "export/MachinePicture.h"
#include "export/PictureReader.h"
#include "platform/PngWriter.h"
#include "platform/StoredPng.h"

namespace bp::exporter {
namespace {

// Sprites of seeded noise over `colours` colours (runs of one colour where
// `runs`), a palette of distinct colours.
struct Sheet {
    Sheet(int16_t count, int16_t width, int16_t height, int colours, bool runs, unsigned seed)
        : sprites(count, width, height)
        , palette(768)
    {
        std::mt19937 random(seed);
        for (int16_t i = 0; i < count; ++i) {
            uint8_t* pixels = sprites.frame(i);
            uint8_t colour = 0;
            for (std::size_t p = 0; p < sprites.frameBytes(); ++p) {
                if (!runs || random() % 7 == 0)
                    colour = static_cast<uint8_t>(random() % static_cast<unsigned>(colours));
                pixels[p] = colour;
            }
        }
        for (std::size_t e = 0; e < 256; ++e) {
            palette[3 * e] = static_cast<uint8_t>(e % 64);
            palette[3 * e + 1] = static_cast<uint8_t>(e / 4);
            palette[3 * e + 2] = static_cast<uint8_t>((e * 7) % 64);
        }
    }

    doc::SpriteSet sprites;
    std::vector<uint8_t> palette;
};

// The GIF's bytes but for its image data (the sub-blocks after each image
// descriptor and its colour table), which two LZW coders may code apart.
std::vector<uint8_t> withoutImageData(const std::vector<uint8_t>& gif)
{
    std::vector<uint8_t> kept;
    auto table = [](uint8_t flags) { return (flags & 0x80) != 0 ? std::size_t { 3 } << ((flags & 7) + 1) : 0; };
    std::size_t at = 13 + table(gif.at(10));
    kept.assign(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(at));
    auto blocks = [&](bool keep) {
        while (gif.at(at) != 0) {
            const std::size_t next = at + 1 + gif.at(at);
            if (keep)
                kept.insert(kept.end(), gif.begin() + static_cast<std::ptrdiff_t>(at), gif.begin() + static_cast<std::ptrdiff_t>(next));
            at = next;
        }
        ++at;
        if (keep)
            kept.push_back(0);
    };
    while (gif.at(at) != 0x3B) {
        if (gif.at(at) == 0x21) {
            kept.insert(kept.end(), gif.begin() + static_cast<std::ptrdiff_t>(at), gif.begin() + static_cast<std::ptrdiff_t>(at + 2));
            at += 2;
            blocks(true);
        } else {
            EXPECT_EQ(gif.at(at), 0x2C) << "at byte " << at;
            const std::size_t end = at + 10 + table(gif.at(at + 9));
            kept.insert(kept.end(), gif.begin() + static_cast<std::ptrdiff_t>(at), gif.begin() + static_cast<std::ptrdiff_t>(end));
            at = end + 1;  // the minimum code size
            blocks(false);
        }
    }
    kept.push_back(0x3B);
    EXPECT_EQ(at + 1, gif.size()) << "bytes after the trailer";
    return kept;
}

void expectSameFrames(const PictureFile& ours, const PictureFile& theirs)
{
    ASSERT_EQ(ours.problem, PictureProblem::None) << ours.detail;
    ASSERT_EQ(theirs.problem, PictureProblem::None) << theirs.detail;
    ASSERT_EQ(ours.frames.size(), theirs.frames.size());
    for (std::size_t f = 0; f < ours.frames.size(); ++f) {
        EXPECT_EQ(ours.frames[f].indexes, theirs.frames[f].indexes) << "frame " << f;
        EXPECT_EQ(ours.frames[f].rgba, theirs.frames[f].rgba) << "frame " << f;
        EXPECT_EQ(ours.frames[f].colourMap, theirs.frames[f].colourMap) << "frame " << f;
    }
}

struct GifCase {
    const char* name;
    int16_t width;
    int16_t height;
    int colours;
    bool runs;
    bool cycling;
    uint32_t delay;
};

// Noise of 256 colours over 64x64 fills the code table and starts it again
// within a frame; runs make long strings; 2x2 frames are shorter than one code;
// a delay under half a hundredth is stored as one.
const GifCase kGifCases[] = {
    { "noise", 64, 64, 256, false, false, 120'000 },
    { "runs", 48, 40, 16, true, false, 99'552 },
    { "two_colours", 33, 17, 2, false, false, 120'000 },
    { "tiny", 2, 2, 256, false, false, 0 },
    { "cycling", 24, 24, 32, true, true, 120'000 },
    { "cycling_fast", 24, 24, 32, true, true, 3'000 },
};

class OwnGifTest : public ::testing::TestWithParam<GifCase> {};

TEST_P(OwnGifTest, DecodesToGiflibsFramesInTheSameBlocks)
{
    const GifCase& c = GetParam();
    const Sheet sheet(5, c.width, c.height, c.colours, c.runs, 7U + static_cast<unsigned>(c.width));
    const std::vector<int16_t> frames { 0, 1, 2, 3, 4, 2, 0 };
    std::vector<gfx::CycleRange> cycles;
    if (c.cycling)
        cycles = { { 1, 8, 10'000, gfx::CycleDirection::Forward, true }, { 9, 20, 2'500, gfx::CycleDirection::PingPong, true } };
    const std::vector<uint8_t> ours = writeAnimatedGif(sheet.sprites, frames, sheet.palette.data(), c.delay, cycles);
    const std::vector<uint8_t> theirs = encodeAnimatedGif(sheet.sprites, frames, sheet.palette.data(), c.delay, cycles);
    ASSERT_FALSE(ours.empty());
    ASSERT_FALSE(theirs.empty());
    expectSameFrames(decodePicture(ours, frames.size()), decodePicture(theirs, frames.size()));
    EXPECT_EQ(withoutImageData(ours), withoutImageData(theirs));
}

INSTANTIATE_TEST_SUITE_P(Sheets, OwnGifTest, ::testing::ValuesIn(kGifCases),
                         [](const ::testing::TestParamInfo<GifCase>& each) { return std::string(each.param.name); });

TEST(OwnGifFileTest, NoFramesMakeNoFile)
{
    const Sheet sheet(1, 8, 8, 4, false, 1);
    EXPECT_TRUE(writeAnimatedGif(sheet.sprites, {}, sheet.palette.data(), 100'000).empty());
}

TEST(StoredPngTest, DecodesToWhatLibpngsPngHolds)
{
    // 260 rows of 260 bytes: the image data takes two stored blocks.
    for (const int16_t side : { 2, 24, 64 }) {
        const Sheet sheet(1, side, side, 256, false, 3);
        std::vector<uint8_t> pixels(sheet.sprites.frame(0), sheet.sprites.frame(0) + sheet.sprites.frameBytes());
        if (side == 64) {
            pixels.resize(260 * 260);
            for (std::size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = static_cast<uint8_t>(p * 31 % 251);
        }
        const int w = side == 64 ? 260 : side;
        for (const bool clear : { true, false }) {
            const PictureFile ours = decodePicture(platform::storedIndexedPng(pixels.data(), w, w, sheet.palette.data(), clear), 1);
            const PictureFile theirs = decodePicture(platform::encodeIndexedPng(pixels.data(), w, w, sheet.palette.data(), clear), 1);
            SCOPED_TRACE("side " + std::to_string(w) + (clear ? " with colour 0 clear" : ""));
            expectSameFrames(ours, theirs);
        }
    }
}

// The picture as the browser's decoder gives it: colours only, with
// transparent pixels black.
platform::DecodedPicture asBrowserDecodes(const Picture& picture)
{
    platform::DecodedPicture decoded;
    decoded.width = picture.width;
    decoded.height = picture.height;
    decoded.rgba = picture.rgba;
    for (std::size_t p = 3; p < decoded.rgba.size(); p += 4) {
        if (decoded.rgba[p] == 0)
            std::memset(decoded.rgba.data() + p - 3, 0, 3);
    }
    decoded.colourMap.assign(picture.colourMap.begin(), picture.colourMap.end());
    decoded.frameCount = 1;
    return decoded;
}

TEST(MachinePictureTest, FindsTheIndexesOfTheColourMap)
{
    const Sheet sheet(1, 40, 30, 200, false, 9);
    const std::vector<uint8_t> png = platform::encodeIndexedPng(sheet.sprites.frame(0), 40, 30, sheet.palette.data(), true);
    const PictureFile read = decodePicture(png, 1);
    ASSERT_EQ(read.problem, PictureProblem::None);
    const PictureFile found = pictureFileFrom(asBrowserDecodes(read.frames[0]));
    ASSERT_EQ(found.problem, PictureProblem::None);
    EXPECT_EQ(found.frames[0].indexes, read.frames[0].indexes);
    EXPECT_EQ(found.frames[0].colourMap, read.frames[0].colourMap);
    EXPECT_EQ(found.frameCount, 1U);
}

TEST(MachinePictureTest, AColourTheMapLacksLeavesColoursAlone)
{
    const Sheet sheet(1, 8, 8, 16, false, 2);
    const PictureFile read = decodePicture(platform::encodeIndexedPng(sheet.sprites.frame(0), 8, 8, sheet.palette.data(), false), 1);
    ASSERT_EQ(read.problem, PictureProblem::None);
    platform::DecodedPicture decoded = asBrowserDecodes(read.frames[0]);
    decoded.rgba[5 * 4] ^= 1;
    const PictureFile found = pictureFileFrom(decoded);
    EXPECT_FALSE(found.frames[0].indexed());
    EXPECT_TRUE(found.frames[0].indexes.empty());
    EXPECT_EQ(found.frames[0].rgba, decoded.rgba);
}

TEST(MachinePictureTest, AProblemIsADamagedPicture)
{
    platform::DecodedPicture decoded;
    decoded.problem = "a damaged PNG: the browser cannot decode it";
    const PictureFile found = pictureFileFrom(decoded);
    EXPECT_EQ(found.problem, PictureProblem::Damaged);
    EXPECT_EQ(found.detail, decoded.problem);
}

}  // namespace
}  // namespace bp::exporter
