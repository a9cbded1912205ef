// The journal of a set on its own: what the writer writes reads back as the
// set it followed (sprites, palette, sizes, sheet, name and history), a
// journal cut at any byte of its last record reads back as the set before
// that record, and damaged or foreign bytes are told apart from a cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "doc/JournalFormat.h"
#include "doc/JournalWriter.h"
#include "support/TestSupport.h"

namespace bp::doc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a recovered set must give back, byte for byte.
struct SetState {
    std::string name;
    int16_t count { 0 }, width { 0 }, height { 0 };
    Bytes sprites, palette, sheet, header;
    std::size_t undo { 0 }, redo { 0 };
    bool operator==(const SetState&) const = default;

    static SetState of(const Document& d)
    {
        SetState s { d.fileName(), d.spriteCount(), d.spriteWidth(), d.spriteHeight(), {}, {}, {}, {}, 0, 0 };
        const std::size_t frameBytes = static_cast<std::size_t>(d.spriteWidth() * d.spriteHeight());
        for (int16_t i = 0; i < d.spriteCount(); ++i)
            s.sprites.insert(s.sprites.end(), d.sprites().frame(i), d.sprites().frame(i) + frameBytes);
        s.palette.assign(d.palette(), d.palette() + gfx::kPaletteBytes);
        s.sheet.assign(d.sheet().pixels(), d.sheet().pixels() + gfx::kSurfaceBytes);
        s.header.assign(d.sheet().header().begin(), d.sheet().header().end());
        s.undo = d.history().undoCount();
        s.redo = d.history().redoCount();
        return s;
    }
};

class JournalTest : public ::testing::Test {
protected:
    static constexpr int16_t kCount = 5;
    static constexpr int16_t kWidth = 12;
    static constexpr int16_t kHeight = 10;

    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        document.sheet().pixels()[319] = 77;  // off every sprite: kept as it is
        document.setFileName("HERO.PCX");
    }

    // One random edit made as the editor makes it; a step, undo, redo or name.
    void randomEdit(std::mt19937& random)
    {
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        EditHistory& history = document.history();
        switch (pick(7)) {
        case 0:
            document.undo();
            break;
        case 1:
            document.redo();
            break;
        case 2:  // a palette entry
            history.keepPalette(document.palette());
            document.palette()[pick(768)] = static_cast<uint8_t>(pick(64));
            history.close(document.sprites(), document.palette());
            break;
        case 3:
            document.setFileName("SET" + std::to_string(pick(100)) + ".PCX");
            break;
        default:  // pixels of one or two sprites
            for (int n = pick(2); n >= 0; --n) {
                const auto i = static_cast<int16_t>(pick(kCount));
                history.keepFrame(document.sprites(), i);
                for (int p = pick(20); p >= 0; --p)
                    document.sprites().frame(i)[pick(kWidth * kHeight)] = static_cast<uint8_t>(pick(256));
            }
            history.close(document.sprites(), document.palette());
            break;
        }
    }

    journal::Contents readBack(const Bytes& bytes)
    {
        return journal::read(bytes, readScreen.data());
    }

    test::TempFolder folder;
    Bytes screen = Bytes(gfx::kSurfaceBytes);
    Bytes readScreen = Bytes(gfx::kSurfaceBytes);
    Document document { kCount, kWidth, kHeight, screen.data() };
    JournalWriter writer { "JOURNAL" };
    uint64_t clock { 0 };
};

TEST_F(JournalTest, TheChecksumIsCrc32)
{
    const std::string text = "123456789";
    EXPECT_EQ(journal::checksum({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }), 0xCBF43926U);
}

TEST_F(JournalTest, NoFileUntilTheSetChangesAndBeginningAgainRemovesIt)
{
    writer.begin(document, false, clock);
    writer.write(clock);
    EXPECT_FALSE(std::filesystem::exists("JOURNAL"));
    document.setFileName("OTHER.PCX");
    writer.write(clock);
    EXPECT_FALSE(std::filesystem::exists("JOURNAL")) << "a new name alone is no unsaved work";
    document.history().keepFrame(document.sprites(), 0);
    document.sprites().frame(0)[3] = 5;
    document.history().close(document.sprites(), document.palette());
    writer.write(clock);
    EXPECT_TRUE(std::filesystem::exists("JOURNAL"));
    writer.begin(document, false, clock);  // as after a save
    EXPECT_FALSE(std::filesystem::exists("JOURNAL"));
    writer.begin(document, true, clock);  // as a recovered set
    EXPECT_TRUE(std::filesystem::exists("JOURNAL"));
    writer.remove();
    EXPECT_FALSE(std::filesystem::exists("JOURNAL"));
}

// Random edits, the journal written after each; read back after any of them
// it gives the set as it then was, and its history undoes and redoes alike.
TEST_F(JournalTest, ReadsBackAsTheSetItFollowedWithItsHistory)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        writer.begin(document, seed % 2 == 0, clock);
        for (int n = 0; n < 120; ++n) {
            randomEdit(random);
            clock += 300000;
            writer.write(clock);
            if (n % 17 != 16 || !std::filesystem::exists("JOURNAL"))
                continue;
            journal::Contents back = readBack(fileBytes("JOURNAL"));
            ASSERT_TRUE(back.document) << back.problem;
            ASSERT_TRUE(SetState::of(*back.document) == SetState::of(document)) << "after edit " << n;
            // Both histories taken back to their start give the same set.
            while (back.document->undo())
                ;
            Document& live = document;
            int undone = 0;
            while (live.undo())
                ++undone;
            EXPECT_TRUE(SetState::of(*back.document) == SetState::of(live));
            for (int i = 0; i < undone; ++i)
                live.redo();
        }
    }
}

// The journal cut at each byte of its last record reads back as the set
// before that record; so does its last record written in part, the rest zeros.
TEST_F(JournalTest, ACutLastRecordIsDroppedAtEveryByte)
{
    std::mt19937 random(7);
    writer.begin(document, true, clock);
    for (int n = 0; n < 30; ++n) {
        randomEdit(random);
        writer.write(++clock);
    }
    const SetState before = SetState::of(document);
    const std::size_t lastStart = fileBytes("JOURNAL").size();
    // A whole-sprite step and a palette change in one record each: the last one is long.
    document.history().keepFrame(document.sprites(), 2);
    document.history().keepPalette(document.palette());
    std::memset(document.sprites().frame(2), 9, kWidth * kHeight);
    document.palette()[5] = 63 - document.palette()[5];
    document.history().close(document.sprites(), document.palette());
    writer.write(++clock);
    const Bytes whole = fileBytes("JOURNAL");
    ASSERT_GT(whole.size(), lastStart + 1500);
    {
        journal::Contents back = readBack(whole);
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
    }
    for (std::size_t cut = lastStart; cut < whole.size(); ++cut) {
        for (const bool zeros : { false, true }) {
            Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            if (zeros)
                bytes.resize(whole.size(), 0);
            journal::Contents back = readBack(bytes);
            ASSERT_TRUE(back.document) << "cut at " << cut << (zeros ? " with zeros" : "") << ": " << back.problem;
            ASSERT_TRUE(SetState::of(*back.document) == before) << "cut at " << cut << (zeros ? " with zeros" : "");
        }
    }
}

// The fuzz target's seed is a whole journal, so that fuzzing starts from
// inputs that reach every record kind.
TEST_F(JournalTest, TheFuzzSeedIsAWholeJournal)
{
    const journal::Contents back = readBack(fileBytes(test::sourceFolder() / "fuzz/corpus/journal_read/small-set"));
    ASSERT_TRUE(back.document) << back.problem;
    EXPECT_EQ(back.records, 5U);
    EXPECT_EQ(back.document->fileName(), "OTHER.PCX");
    EXPECT_EQ(back.document->sprites().frame(1)[0], 5);
    EXPECT_EQ(back.document->palette()[3], 63);
    EXPECT_EQ(back.document->history().undoCount(), 3U);
}

// Puts the checksum of the record at `at` right again after a change to it.
void fixChecksum(Bytes& bytes, std::size_t at)
{
    const uint32_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    const uint32_t sum = journal::checksum({ bytes.data() + at + 8, length });
    for (int i = 0; i < 4; ++i)
        bytes[at + 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
}

TEST_F(JournalTest, DamagedAndForeignJournalsAreToldFromACut)
{
    writer.begin(document, true, clock);
    const std::size_t snapshotEnd = fileBytes("JOURNAL").size();
    const std::size_t stepAt = snapshotEnd;
    document.history().keepFrame(document.sprites(), 1);
    document.sprites().frame(1)[4] = 200;
    document.history().close(document.sprites(), document.palette());
    writer.write(++clock);
    document.undo();
    writer.write(++clock);
    const Bytes good = fileBytes("JOURNAL");
    const std::size_t stepPayload = stepAt + journal::kRecordHead;
    // The step record: kind, frame count (2), frame (2), row count (2), row (2), before...
    const std::size_t stepBefore = stepPayload + 1 + 2 + 2 + 2 + 2;

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        { "empty", [](Bytes& b) { b.clear(); } },
        { "another file", [](Bytes& b) { b.assign({ 'h', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd', '\n' }); } },
        { "the mark alone", [](Bytes& b) { b.resize(journal::kMark.size()); } },
        { "the snapshot cut", [&](Bytes& b) { b.resize(snapshotEnd - 1); } },
        { "a byte of the snapshot changed", [](Bytes& b) { b[5000] ^= 1; } },
        { "a record in the middle changed", [&](Bytes& b) { b[stepBefore + 3] ^= 0x40; } },
        { "a step that does not follow from the set",
          [&](Bytes& b) {
              b[stepBefore + 3] ^= 0x40;
              fixChecksum(b, stepAt);
          } },
        { "a frame beyond the set",
          [&](Bytes& b) {
              b[stepPayload + 3] = 40;
              fixChecksum(b, stepAt);
          } },
        { "an undo with nothing to undo",
          [&](Bytes& b) {
              // The snapshot, then the undo record alone (the last one).
              b.resize(snapshotEnd);
              b.insert(b.end(), good.end() - static_cast<std::ptrdiff_t>(journal::kRecordHead + 1), good.end());
          } },
        { "a palette out of range",
          [&](Bytes& b) {
              // The snapshot's palette follows its name, sizes, header and sheet.
              const std::size_t palette = journal::kMark.size() + journal::kRecordHead + 1 + 2 + 8 + 6 + 128 + 64000;
              b[palette] = 64;
              fixChecksum(b, journal::kMark.size());
          } },
    };
    {
        journal::Contents back = readBack(good);
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_EQ(back.records, 2U);
    }
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        const journal::Contents back = readBack(bytes);
        EXPECT_FALSE(back.document) << c.what;
        EXPECT_FALSE(back.problem.empty()) << c.what;
    }
}

}  // namespace
}  // namespace bp::doc
