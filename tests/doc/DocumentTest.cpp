// The document: the sheet, the sprites cut from it in the sheet layout, its
// palette, the current colour and name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "doc/Document.h"
#include "files/SheetFiles.h"
#include "files/SheetLayout.h"
#include "support/TestSupport.h"

namespace bp::doc {
namespace {

using files::PcxResult;
using files::test::Bytes;

// The tests compare a document with pixels obtained apart from it: one helper writes a sheet and
// returns its pixels, the other checks the sprites against such a block.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }

    // Frame i of the document holds the block of `pixels` at its sheet place.
    static void expectCutFrom(const Document& document, const Bytes& pixels)
    {
        // An ASSERT that fails in here leaves this helper but not the test that called it.
        const doc::SpriteSet& sprites = document.sprites();
        for (int16_t i = 0; i < sprites.frameCount(); ++i) {
            int16_t x = 0, y = 0;
            // Sets x and y to the top-left pixel of sprite i; the sheet's rows are 320 bytes long.
            files::sheetPlace(i, sprites.width(), sprites.height(), x, y);
            for (int j = 0; j < sprites.height(); ++j)
                for (int k = 0; k < sprites.width(); ++k)
                    ASSERT_EQ(sprites.frame(i)[j * sprites.width() + k],
                              pixels[static_cast<std::size_t>((y + j) * 320 + x + k)])
                        << "sprite " << i << " pixel " << k << "," << j;
        }
    }

    // A sheet file of noise, written by the file layer on its own.
    static Bytes writeNoiseSheet(const std::string& name, uint32_t seed)
    {
        files::PcxImage image;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(image.makeBlank(), PcxResult::Ok);
        const Bytes pixels = files::test::noisePixels(seed);
        files::test::setPixels(image, pixels);
        EXPECT_EQ(image.save(name), PcxResult::Ok);
        return pixels;
    }

    bp::test::TempFolder folder;
};

TEST_F(DocumentTest, SizesAreTheSpriteSetsAndAFreshDocumentIsUnnamedWithColourZero)
{
    struct Case {
        int16_t count, width, height;
    };
    for (const Case c : { Case { 60, 24, 24 }, Case { 1, 2, 64 }, Case { 99, 16, 8 } }) {
        Document document(c.count, c.width, c.height);
        EXPECT_EQ(document.spriteCount(), c.count);
        EXPECT_EQ(document.spriteWidth(), c.width);
        EXPECT_EQ(document.spriteHeight(), c.height);
        EXPECT_EQ(document.sprites().frameCount(), c.count);
        EXPECT_EQ(document.currentColour().index(), 0);
        EXPECT_TRUE(document.fileName().empty());
    }
}

TEST_F(DocumentTest, LoadCutsTheSpritesAndAFailedLoadChangesNothing)
{
    const Bytes pixels = writeNoiseSheet("NOISE.PCX", 3);
    Document document(60, 24, 24);
    // The file was written as NOISE.PCX: a name in the other case must find it too.
    ASSERT_EQ(document.load("noise.pcx"), PcxResult::Ok);
    expectCutFrom(document, pixels);

    // Taken after the good load, so that a failed one can be shown to keep the palette as well as
    // the sprites.
    const Bytes palette = files::test::paletteOf(document.sheet());
    for (const char* name : { "MISSING.PCX", "" }) {
        EXPECT_EQ(document.load(name), PcxResult::CannotOpen) << name;
        expectCutFrom(document, pixels);
        EXPECT_EQ(files::test::paletteOf(document.sheet()), palette);
    }
}

TEST_F(DocumentTest, MakeBlankClearsTheSpritesAndTakesTheDefaultPalette)
{
    writeNoiseSheet("NOISE.PCX", 5);
    Document document(20, 32, 32);
    // Noise is loaded first so that makeBlank has something to clear; sprites that were zero all
    // along would prove nothing.
    ASSERT_EQ(document.load("NOISE.PCX"), PcxResult::Ok);
    ASSERT_EQ(document.makeBlank(), PcxResult::Ok);
    expectCutFrom(document, Bytes(gfx::kSurfaceBytes, 0));

    // The default palette is whatever a blank image of the file layer has, so the test compares
    // with one instead of repeating the colours.
    files::PcxImage blank;
    ASSERT_EQ(blank.makeBlank(), PcxResult::Ok);
    EXPECT_EQ(files::test::paletteOf(document.sheet()), files::test::paletteOf(blank));
}

TEST_F(DocumentTest, LayoutPutsEverySpriteAtItsSheetPlace)
{
    struct Case {
        int16_t count, width, height;
    };
    for (const Case c : { Case { 60, 24, 24 }, Case { 15, 64, 64 }, Case { 99, 30, 20 } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Document document(c.count, c.width, c.height);
        ASSERT_EQ(document.makeBlank(), PcxResult::Ok);
        doc::SpriteSet& sprites = document.sprites();
        // The values wrap at 256. At the same pixel two sprites differ by 7 times the distance
        // between their numbers, which is no multiple of 256 for fewer than 256 sprites, so a
        // swapped pair would show.
        for (int16_t i = 0; i < c.count; ++i)
            for (int p = 0; p < c.width * c.height; ++p)
                sprites.frame(i)[p] = static_cast<uint8_t>(i * 7 + p);
        document.layoutSheet();
        const Bytes laidOut = files::test::pixelsOf(document.sheet());
        expectCutFrom(document, laidOut);
        // Nothing but the sprites' places was drawn.
        const int perRow = 320 / c.width;
        // Rounded up to count a last row that is partly filled: 60 sprites of 24 by 24 stand 13 to
        // a row, so (60 + 12) / 13 = 5 rows, and the check starts at y = 120. For 99 sprites of 30
        // by 20 the ten rows reach y = 200 and the loop has nothing to check.
        const int rows = (c.count + perRow - 1) / perRow;
        for (int y = rows * c.height; y < 200; ++y)
            ASSERT_EQ(laidOut[static_cast<std::size_t>(y * 320)], 0) << "row " << y;
        // Cutting again gives the same sprites.
        document.cutSprites();
        // The pixels were copied before the cut, so this also shows that laying out and cutting
        // undo each other without loss.
        expectCutFrom(document, laidOut);
    }
}

TEST_F(DocumentTest, KeepsTheNameItIsGiven)
{
    Document document(60, 24, 24);
    document.setFileName("Art.pcx");
    EXPECT_EQ(document.fileName(), "Art.pcx");
    // An empty name is accepted and makes the document unnamed again, as a fresh one is.
    document.setFileName("");
    EXPECT_TRUE(document.fileName().empty());
}

}  // namespace
}  // namespace bp::doc
