// The onion skin through the real command loop: O and Shift+O each on and off
// on their own, the neighbours drawn see-through in their own colours (a dark
// one over grey) while painting, undo, Bit-Map operations, paging and the
// grid go on, at every cell size, never reaching the sprite, the history or
// the saved sheet; and pictures of the example character under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EditorHarness.h"
#include "files/PcxImage.h"
#include "sprite/PixelEditor.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;
namespace key = platform::key;

constexpr int kSize = 24;
// Entry 18 of the default palette is a grey near black, which the onion skin
// shows over the interface's dark grey, entry 8.
constexpr uint8_t kNearBlack = 18;
constexpr uint8_t kDarkGrey = 8;

std::vector<uint8_t> frameOf(const EditorState& s, int i)
{
    const uint8_t* f = s.document->sprites().frame(static_cast<int16_t>(i));
    return std::vector<uint8_t>(f, f + kSize * kSize);
}

// A blank 24 x 24 frame with `colour` at each cell of `cells`.
std::vector<uint8_t> frameWith(const std::vector<std::pair<std::pair<int, int>, uint8_t>>& cells)
{
    std::vector<uint8_t> frame(kSize * kSize, 0);
    for (const auto& [cell, colour] : cells)
        frame[static_cast<std::size_t>(cell.second * kSize + cell.first)] = colour;
    return frame;
}

// Sprite 1: colour 5 on a diagonal and the near-black grey at (6, 6);
// sprite 2: 9 at (3, 3); sprite 3: 12 at (2, 2), 5 at (4, 4) as sprite 1
// has it, 10 at (7, 7).
const std::vector<uint8_t> kSprite1 = frameWith({ { { 2, 2 }, 5 }, { { 3, 3 }, 5 }, { { 4, 4 }, 5 }, { { 6, 6 }, kNearBlack } });
const std::vector<uint8_t> kSprite2 = frameWith({ { { 3, 3 }, 9 } });
const std::vector<uint8_t> kSprite3 = frameWith({ { { 2, 2 }, 12 }, { { 4, 4 }, 5 }, { { 7, 7 }, 10 } });

// Paints those three sprites cell by cell, and leaves sprite 2 current.
void paintThreeSprites(HeadlessMachine& machine)
{
    const auto paint = [&](const std::vector<uint8_t>& frame) {
        for (int colour = 1; colour < 256; ++colour)
            for (int at = 0; at < kSize * kSize; ++at)
                if (frame[static_cast<std::size_t>(at)] == colour) {
                    test::pickColour(machine, colour);
                    test::paintCell(machine, at % kSize, at / kSize);
                }
    };
    paint(kSprite1);
    test::clickThumbnail(machine, 1);
    paint(kSprite2);
    test::clickThumbnail(machine, 2);
    paint(kSprite3);
    test::clickThumbnail(machine, 1);
    test::moveAway(machine);
}

class OnionSkin : public test::EditorSession<> {};

TEST_F(OnionSkin, EachNeighbourOnItsOwnSeeThroughInItsColoursAndKeptRight)
{
    paintThreeSprites(machine);
    std::vector<std::pair<std::string, std::string>> seen;
    auto look = [&](const std::string& what, bool gridLines = true) {
        machine.idle();
        marks.at([&, what, gridLines] { seen.emplace_back(what, test::editorFaces(machine, gridLines)); });
    };
    std::size_t undosBefore = 0;
    std::size_t undosWithBoth = 0;
    std::vector<uint8_t>& off = marks.mark();
    look("off");
    marks.at([&] { undosBefore = run.state.document->history().undoCount(); });
    machine.key(key::LowerO);
    look("previous");
    machine.key(key::UpperO);
    look("both");
    marks.at([&] { undosWithBoth = run.state.document->history().undoCount(); });
    marks.at([&] { machine.savePicture(std::string(BITPAINT_PICTURE_DIR) + "/onion_skin_both.png"); });
    machine.key(key::LowerO);
    look("next alone");
    machine.key(key::UpperO);
    std::vector<uint8_t>& offAgain = marks.mark();
    look("off again");
    machine.key(key::LowerO).key(key::UpperO);
    look("both again");
    test::pickColour(machine, 0);
    test::paintCell(machine, 3, 3);
    test::moveAway(machine);
    look("painted 0 over them");
    machine.key(key::CtrlZ);
    look("undone");
    test::chooseByKeys(machine, 2, 2);  // Clear
    look("cleared");
    machine.key(key::CtrlZ).key(key::PgDn);
    look("next page");
    machine.key(key::PgUp);
    look("back");
    test::clickThumbnail(machine, 0);
    test::moveAway(machine);
    look("the first sprite has none before it");
    test::clickThumbnail(machine, 1);
    test::chooseByKeys(machine, 5, 2);  // Grid Off
    {
        // Without lines the cursor's box lies on its cell's face: it passes
        // over the onion skin and leaves it whole.
        int x = 0, y = 0;
        for (const auto& [k, j] : { std::pair { 2, 2 }, { 2, 3 }, { 3, 2 }, { 6, 6 }, { 7, 7 } }) {
            test::Geometry {}.cellCentre(k, j, x, y);
            machine.moveTo(x, y).idle();
        }
        machine.key(key::Right).key(key::Left).key(key::Down).key(key::Up);
        test::Geometry {}.cellCentre(10, 10, x, y);
        machine.moveTo(x, y);
    }
    test::moveAway(machine);
    look("grid off, the cursor over them and away", false);
    test::chooseByKeys(machine, 5, 1);  // Grid On
    machine.key(key::LowerO).key(key::UpperO);
    look("off at last");
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const std::string plain = "3,3=9 ";
    const std::string previous = "2,2=5/0 3,3=9 4,4=5/0 6,6=18/8 ";
    // Where the neighbours differ each takes half the checker; where they
    // agree (4, 4) it is one colour's.
    const std::string both = "2,2=5/12 3,3=9 4,4=5/0 6,6=18/8 7,7=10/0 ";
    const std::string under = "2,2=5/12 3,3=5/0 4,4=5/0 6,6=18/8 7,7=10/0 ";
    const std::vector<std::pair<std::string, std::string>> expected = {
        { "off", plain },
        { "previous", previous },
        { "both", both },
        { "next alone", "2,2=12/0 3,3=9 4,4=5/0 7,7=10/0 " },
        { "off again", plain },
        { "both again", both },
        { "painted 0 over them", under },
        { "undone", both },
        { "cleared", under },
        { "next page", "" },
        { "back", both },
        { "the first sprite has none before it", "2,2=5 3,3=5 4,4=5 6,6=18 " },
        { "grid off, the cursor over them and away", "2,2=5/12 3,3=9 4,4=5/0 6,6=18/8 7,7=10/0 10,10=mixed " },
        { "off at last", plain },
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(offAgain == off) << "both off again, the picture is as before";
    EXPECT_EQ(undosWithBoth, undosBefore) << "showing the onion skin is no step of the history";
    // Never in the sprites' data.
    EXPECT_EQ(frameOf(run.state, 0), kSprite1);
    EXPECT_EQ(frameOf(run.state, 1), kSprite2);
    EXPECT_EQ(frameOf(run.state, 2), kSprite3);
    EXPECT_FALSE(run.state.editor->showsOnionSkin(sprite::OnionSkin::Previous));
    EXPECT_FALSE(run.state.editor->showsOnionSkin(sprite::OnionSkin::Next));
}

TEST_F(OnionSkin, BothAtOnceNeverReachTheSavedSheetNorUndo)
{
    paintThreeSprites(machine);
    machine.key(key::LowerO).key(key::UpperO);
    std::string shown;
    marks.at([&] { shown = test::editorFaces(machine); });
    // The last step is sprite 3's last cell, 12 at (2, 2): undone, it makes
    // sprite 3 current without it.
    machine.key(key::CtrlZ).idle();
    std::string undone;
    marks.at([&] { undone = test::editorFaces(machine); });
    machine.key(key::CtrlY).idle();
    test::clickThumbnail(machine, 1);
    test::moveAway(machine);
    test::chooseByKeys(machine, 1, 4);  // Save As, the onion skin shown
    machine.type("ONION.PCX").key(key::Enter).idle();
    std::string afterSave;
    marks.at([&] { afterSave = test::editorFaces(machine); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(shown, "2,2=5/12 3,3=9 4,4=5/0 6,6=18/8 7,7=10/0 ");
    EXPECT_EQ(afterSave, shown);
    // Undo made sprite 3 current: its own cells, and sprite 2's 9 before it.
    EXPECT_EQ(undone, "3,3=9/0 4,4=5 7,7=10 ");
    files::PcxImage sheet;
    ASSERT_EQ(sheet.load("ONION.PCX"), files::PcxResult::Ok);
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> saved;
        for (int j = 0; j < kSize; ++j)
            for (int k = 0; k < kSize; ++k)
                saved.push_back(sheet.pixels()[j * 320 + i * kSize + k]);
        EXPECT_EQ(saved, (std::vector<std::vector<uint8_t>> { kSprite1, kSprite2, kSprite3 })[static_cast<std::size_t>(i)])
            << "sprite " << i + 1 << " as saved";
    }
}

// At every cell size: cells (1, 1) and (1, 2) of the sprite before in colour
// 5, (2, 2) and (2, 3) in the near-black grey; faces of one pixel make a
// checker of cells. A page of the list holds one sprite of 64 x 64.
struct SizeCase {
    int size;
    bool gridLines;
    const char* faces;
};

const SizeCase kSizes[] = {
    { 16, true, "1,1=5/0 1,2=5/0 2,2=18/8 2,3=18/8 " },
    { 32, true, "1,1=5/0 1,2=5/0 2,2=18/8 2,3=18/8 " },
    { 64, true, "1,1=5 2,2=18 2,3=8 " },
    { 64, false, "1,1=5/0 1,2=5/0 2,2=18/8 2,3=18/8 5,5=7 " },
};

class OnionSkinSize : public OnionSkin, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OnionSkinSize, ShowsTheNeighbourAtEveryCellSize)
{
    const SizeCase& c = GetParam();
    const test::Geometry g { c.size, c.size };
    test::chooseByKeys(machine, 1, 2);  // New
    machine.type(std::to_string(c.size)).key(key::Tab).type(std::to_string(c.size)).key(key::Tab).type("3");
    machine.key(key::Enter).idle();
    if (!c.gridLines)
        test::chooseByKeys(machine, 5, 2);
    for (const auto& [colour, k] : { std::pair { 5, 1 }, { kNearBlack, 2 } }) {
        test::pickColour(machine, colour);
        test::paintCell(machine, k, k, g);
        test::paintCell(machine, k, k + 1, g);
    }
    // The cell cursor off the cells looked at (without grid lines it
    // covers a face of two pixels square).
    test::moveToCell(machine, 5, 5, g);
    if (c.size == 64)
        machine.key(key::PgDn);
    else
        test::clickThumbnail(machine, 1, g);
    test::moveAway(machine);
    machine.key(key::LowerO).idle();
    std::string faces;
    marks.at([&] {
        faces = test::editorFaces(machine, c.gridLines, g);
        machine.savePicture(std::string(BITPAINT_PICTURE_DIR) + "/onion_skin_" + std::to_string(c.size) +
                            (c.gridLines ? "" : "_grid_off") + ".png");
    });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(faces, c.faces);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OnionSkinSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SizeCase>& c) {
                             return "Sprite" + std::to_string(c.param.size) + (c.param.gridLines ? "" : "GridOff");
                         });

// The example character, whose dark outlines stand on colour 0, black: a
// blank sprite after the last frame under it, and a frame between two others,
// with and without grid lines. Pictures for a person to look at; the outline
// cells show its colour over the interface's dark grey.
TEST_F(OnionSkin, PicturesOfTheExampleCharacter)
{
    std::filesystem::copy_file(bp::test::sourceFolder() / "examples" / "HERO.PCX", "HERO.PCX");
    const std::string pictures = std::string(BITPAINT_PICTURE_DIR) + "/onion_skin_";
    const auto picture = [&](const std::string& name) {
        machine.idle();
        marks.at([&, name] { machine.savePicture(pictures + name + ".png"); });
    };
    std::string blank;
    test::clickThumbnail(machine, 7);  // sprite 8, the jump's second frame
    test::moveAway(machine);
    machine.key(key::LowerO);
    picture("hero_before");
    machine.key(key::UpperO);
    picture("hero_both");
    test::chooseByKeys(machine, 5, 2);  // Grid Off
    picture("hero_both_grid_off");
    test::chooseByKeys(machine, 5, 1);
    machine.key(key::UpperO).key(key::PgDn);
    test::clickThumbnail(machine, 1);  // sprite 11, blank
    test::moveAway(machine);
    picture("hero_blank");
    marks.at([&] { blank = test::editorFaces(machine); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    StartOptions start;
    start.sheet = "HERO.PCX";
    start.widthText = "24";
    start.heightText = "24";
    start.countText = "12";
    ASSERT_EQ(run.run(start), 0);

    // Sprite 10, seen through blank sprite 11: every cell of it, the outline
    // (16) and the darkest brown (24), both near black, over the dark grey.
    const std::vector<uint8_t> tenth = frameOf(run.state, 9);
    ASSERT_GT(std::count(tenth.begin(), tenth.end(), uint8_t { 16 }), 20) << "the outline's colour is 16";
    std::string expected;
    for (int at = 0; at < kSize * kSize; ++at)
        if (const uint8_t colour = tenth[static_cast<std::size_t>(at)]; colour != 0)
            expected += std::to_string(at % kSize) + "," + std::to_string(at / kSize) + "=" + std::to_string(colour) +
                        "/" + std::to_string(colour == 16 || colour == 24 ? kDarkGrey : 0) + " ";
    EXPECT_EQ(blank, expected);
    EXPECT_EQ(frameOf(run.state, 10), std::vector<uint8_t>(kSize * kSize, 0)) << "sprite 11 stays blank";
}

}  // namespace
}  // namespace bp::shell
