// Whole editing sessions through the real command loop and dialogs: painting,
// saving under a name, leaving, and a second session that opens the file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;
using test::Geometry;

// The picture as another PCX reader decodes it: 320 x 200 RGB triples.
std::vector<uint8_t> decodeWithPeer(const std::string& file)
{
    const std::string command = "convert '" + file + "' -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<uint8_t> rgb;
    if (!pipe)
        return rgb;
    std::array<uint8_t, 4096> chunk {};
    std::size_t n = 0;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        rgb.insert(rgb.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    return rgb;
}

std::vector<std::vector<uint8_t>> framesOf(const EditorState& s)
{
    std::vector<std::vector<uint8_t>> frames;
    const std::size_t bytes = static_cast<std::size_t>(s.document->spriteWidth() * s.document->spriteHeight());
    for (int16_t i = 0; i < s.document->sprites().frameCount(); ++i) {
        const uint8_t* f = s.document->sprites().frame(i);
        frames.emplace_back(f, f + bytes);
    }
    return frames;
}

std::vector<uint8_t> paletteOf(const EditorState& s)
{
    return { s.document->sheet().palette(), s.document->sheet().palette() + 768 };
}

struct Stroke {
    int sprite;
    int k;
    int j;
    int colour;
};

// Sprites on pages 1 and 2 of the list; PgDn from sprite 4 makes sprite 13
// current (the same place on the next page).
const Stroke kStrokes[] = {
    { 0, 0, 0, 9 }, { 0, 5, 3, 9 }, { 4, 23, 23, 40 }, { 4, 10, 0, 40 }, { 13, 1, 1, 40 }, { 17, 12, 12, 200 },
};

TEST(FileFlow, PaintedSpritesSurviveSaveAsExitAndOpen)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();

    std::vector<std::vector<uint8_t>> savedFrames;
    std::vector<uint8_t> savedPalette;
    {
        HeadlessMachine machine;
        EditorRun run(machine);
        test::pickColour(machine, 9);
        test::paintCell(machine, 0, 0);
        test::paintCell(machine, 5, 3);
        test::pickColour(machine, 40);
        test::clickThumbnail(machine, 4);
        test::paintCell(machine, 23, 23);
        test::paintCell(machine, 10, 0);
        machine.key(key::PgDn);  // page 2 (sprites 10-18); sprite 13 is current
        test::paintCell(machine, 1, 1);
        test::clickThumbnail(machine, 8);  // sprite 17
        test::pickColour(machine, 200);
        test::paintCell(machine, 12, 12);
        chooseByKeys(machine, 1, 4);  // Save As
        machine.type("ART.PCX").key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U);

        EditorState& s = run.state;
        for (const Stroke& st : kStrokes)
            EXPECT_EQ(s.document->sprites().frame(static_cast<int16_t>(st.sprite))[st.j * 24 + st.k], st.colour)
                << "sprite " << st.sprite;
        EXPECT_EQ(s.document->fileName(), "ART.PCX");
        savedFrames = framesOf(s);
        savedPalette = paletteOf(s);
    }
    ASSERT_TRUE(std::filesystem::exists("ART.PCX"));

    // Another reader finds each painted pixel where the sheet layout puts its
    // sprite: 13 sprites of 24 to a row.
    const auto rgb = decodeWithPeer("ART.PCX");
    ASSERT_EQ(rgb.size(), 320U * 200U * 3U);
    for (const Stroke& st : kStrokes) {
        const int x = (st.sprite % 13) * 24 + st.k;
        const int y = (st.sprite / 13) * 24 + st.j;
        const std::size_t at = static_cast<std::size_t>(y * 320 + x) * 3;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rgb[at + static_cast<std::size_t>(c)], savedPalette[static_cast<std::size_t>(st.colour * 3 + c)] * 4)
                << "sprite " << st.sprite << " component " << c;
    }
    EXPECT_EQ(rgb[(1 * 320 + 1) * 3], 0);  // an unpainted pixel of sprite 0

    // A new session: Open's fields hold the current values (an empty name,
    // 24, 24, 60); typing the name is enough.
    {
        HeadlessMachine machine;
        EditorRun run(machine);
        chooseByKeys(machine, 1, 1);
        machine.type("ART.PCX").key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        bp::test::savePicture(machine, "shell_opened_art");

        EditorState& s = run.state;
        EXPECT_EQ(s.document->fileName(), "ART.PCX");
        EXPECT_EQ(s.document->spriteCount(), 60);
        EXPECT_EQ(s.document->spriteWidth(), 24);
        EXPECT_EQ(s.document->spriteHeight(), 24);
        EXPECT_EQ(framesOf(s), savedFrames);
        EXPECT_EQ(paletteOf(s), savedPalette);
        EXPECT_EQ(s.document->currentSprite(), 0);
        EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
        // The opened sprite 0 is on the screen: its painted cell in colour 9.
        int x = 0, y = 0;
        Geometry {}.cellCentre(5, 3, x, y);
        EXPECT_EQ(machine.pixel(x, y), 9);
    }
}

// New with another size, a save, and Open typing that size back.
TEST(FileFlow, SpriteSizeAndCountComeBackThroughOpen)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    const Geometry g { 32, 16 };
    std::vector<std::vector<uint8_t>> savedFrames;
    {
        HeadlessMachine machine;
        EditorRun run(machine);
        chooseByKeys(machine, 1, 2);  // New
        machine.type("32").key(key::Tab).type("16").key(key::Tab).type("12").key(key::Enter);
        test::pickColour(machine, 77);
        test::paintCell(machine, 31, 15, g);
        machine.key(key::PgDn);  // 6 to a page: sprite 6 current
        test::clickThumbnail(machine, 5, g);  // sprite 11, the last
        test::paintCell(machine, 0, 0, g);
        chooseByKeys(machine, 1, 4);
        machine.type("SMALL.PCX").key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        EditorState& s = run.state;
        ASSERT_EQ(s.document->sprites().frameCount(), 12);
        EXPECT_EQ(s.document->sprites().frame(0)[15 * 32 + 31], 77);
        EXPECT_EQ(s.document->sprites().frame(11)[0], 77);
        savedFrames = framesOf(s);
    }
    // Sprite 11 lies at (32, 16): ten 32-pixel sprites to a row.
    const auto rgb = decodeWithPeer("SMALL.PCX");
    ASSERT_EQ(rgb.size(), 320U * 200U * 3U);
    EXPECT_NE(rgb[static_cast<std::size_t>(16 * 320 + 32) * 3], 0);
    {
        HeadlessMachine machine;
        EditorRun run(machine);
        chooseByKeys(machine, 1, 1);
        machine.type("SMALL.PCX");
        for (const char* value : { "32", "16", "12" })
            machine.key(key::Tab).key(key::Home).type(value);
        machine.key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        EditorState& s = run.state;
        EXPECT_EQ(s.document->spriteWidth(), 32);
        EXPECT_EQ(s.document->spriteHeight(), 16);
        EXPECT_EQ(s.document->spriteCount(), 12);
        EXPECT_EQ(framesOf(s), savedFrames);
    }
}

}  // namespace
}  // namespace bp::shell
