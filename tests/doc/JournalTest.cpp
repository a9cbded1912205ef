// The journal of a set on its own: what the writer writes reads back as the
// set it followed (sprites, palette, colour cycle ranges, sizes, sheet, name
// and history), a journal cut at any byte of its last record reads back as
// the set before that record, and damaged or foreign bytes are told apart
// from a cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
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
    std::vector<gfx::CycleRange> cycles;
    std::size_t undo { 0 }, redo { 0 };
    bool operator==(const SetState&) const = default;

    static SetState of(const Document& d)
    {
        SetState s { d.fileName(), d.spriteCount(), d.spriteWidth(), d.spriteHeight(), {}, {}, {}, {}, d.cycles(), 0, 0 };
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
        switch (pick(8)) {
        case 7: {  // the colour cycle ranges
            std::vector<gfx::CycleRange> cycles;
            for (int n = pick(gfx::kMaxCycleRanges + 1); n > 0; --n) {
                const int first = pick(256);
                cycles.push_back({ first, first + pick(256 - first), static_cast<uint32_t>(1 + pick(100'000)),
                                   static_cast<gfx::CycleDirection>(pick(3)), pick(2) == 1 });
            }
            document.editCycles(std::move(cycles));
            break;
        }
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
        return journal::read(bytes);
    }

    test::TempFolder folder;
    Document document { kCount, kWidth, kHeight };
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
            EXPECT_TRUE(back.cycles);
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
    // Written before snapshots held the colour cycle ranges.
    EXPECT_FALSE(back.cycles);
    EXPECT_TRUE(back.document->cycles().empty());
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
    const SetState atSnapshot = SetState::of(document);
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
        // The snapshot is whole: the set as it holds it is offered.
        bool offered;
    };
    const Case cases[] = {
        { "empty", [](Bytes& b) { b.clear(); }, false },
        { "another file", [](Bytes& b) { b.assign({ 'h', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd', '\n' }); },
          false },
        { "the mark alone", [](Bytes& b) { b.resize(journal::kMark.size()); }, false },
        { "the snapshot cut", [&](Bytes& b) { b.resize(snapshotEnd - 1); }, false },
        { "a byte of the snapshot changed", [](Bytes& b) { b[5000] ^= 1; }, false },
        { "a palette out of range",
          [&](Bytes& b) {
              // The snapshot's palette follows its name, sizes, header and sheet.
              const std::size_t palette = journal::kMark.size() + journal::kRecordHead + 1 + 2 + 8 + 6 + 128 + 64000;
              b[palette] = 64;
              fixChecksum(b, journal::kMark.size());
          },
          false },
        { "a record in the middle changed", [&](Bytes& b) { b[stepBefore + 3] ^= 0x40; }, true },
        { "a record in the middle zeroed",
          [&](Bytes& b) { std::fill(b.begin() + static_cast<std::ptrdiff_t>(stepAt), b.end() - 9, 0); }, true },
        { "a step that does not follow from the set",
          [&](Bytes& b) {
              b[stepBefore + 3] ^= 0x40;
              fixChecksum(b, stepAt);
          },
          true },
        { "a frame beyond the set",
          [&](Bytes& b) {
              b[stepPayload + 3] = 40;
              fixChecksum(b, stepAt);
          },
          true },
        { "an undo with nothing to undo",
          [&](Bytes& b) {
              // The snapshot, then the undo record alone (the last one).
              b.resize(snapshotEnd);
              b.insert(b.end(), good.end() - static_cast<std::ptrdiff_t>(journal::kRecordHead + 1), good.end());
          },
          true },
    };
    {
        journal::Contents back = readBack(good);
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_EQ(back.records, 2U);
        EXPECT_TRUE(back.problem.empty());
    }
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        const journal::Contents back = readBack(bytes);
        EXPECT_FALSE(back.problem.empty()) << c.what;
        ASSERT_EQ(back.document != nullptr, c.offered) << c.what << ": " << back.problem;
        if (c.offered) {
            // As after the snapshot, the last good record before the damage.
            EXPECT_EQ(back.records, 0U) << c.what;
            EXPECT_TRUE(SetState::of(*back.document) == atSnapshot) << c.what;
        }
    }
}

// Damage after several whole records, a byte flipped in one of them: the
// set as after the last whole record before it.
TEST_F(JournalTest, DamageInTheMiddleGivesTheSetAsAfterTheLastGoodRecord)
{
    std::mt19937 random(3);
    writer.begin(document, true, clock);
    std::vector<std::size_t> ends { fileBytes("JOURNAL").size() };
    std::vector<SetState> states { SetState::of(document) };
    for (int n = 0; n < 40; ++n) {
        randomEdit(random);
        writer.write(++clock);
        const std::size_t size = fileBytes("JOURNAL").size();
        if (size != ends.back()) {
            ends.push_back(size);
            states.push_back(SetState::of(document));
        }
    }
    ASSERT_GT(ends.size(), 20U);
    const Bytes whole = fileBytes("JOURNAL");
    for (std::size_t k = 1; k + 1 < ends.size(); k += 3) {
        SCOPED_TRACE("damage in the write ending at " + std::to_string(ends[k]));
        // A byte flipped in the last record of that write.
        Bytes bytes = whole;
        bytes[ends[k] - 1] ^= 0x01;
        const journal::Contents back = readBack(bytes);
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_FALSE(back.problem.empty());
        // Each write held one record (each edit makes one): the set is as
        // after the write before.
        EXPECT_EQ(back.records, k - 1);
        EXPECT_TRUE(SetState::of(*back.document) == states[k - 1]);
    }
}

// A source of the journal's bytes followed by `zeros` zero bytes that never
// exist in memory: a journal read record by record holds none of them.
journal::ReadBytes withZeros(const Bytes& bytes, uint64_t zeros)
{
    auto at = std::make_shared<uint64_t>(0);
    return [&bytes, zeros, at](std::span<uint8_t> into) {
        const uint64_t end = bytes.size() + zeros;
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(into.size(), end - *at));
        const std::size_t fromBytes = static_cast<std::size_t>(std::min<uint64_t>(n, bytes.size() - std::min<uint64_t>(*at, bytes.size())));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*at), fromBytes, into.begin());
        std::fill(into.begin() + static_cast<std::ptrdiff_t>(fromBytes), into.begin() + static_cast<std::ptrdiff_t>(n), 0);
        *at += n;
        return n;
    };
}

TEST_F(JournalTest, ZerosAfterTheRecordsAreACutUpToTheLongestJournal)
{
    writer.begin(document, true, clock);
    document.history().keepFrame(document.sprites(), 1);
    document.sprites().frame(1)[4] = 200;
    document.history().close(document.sprites(), document.palette());
    writer.write(++clock);
    const Bytes good = fileBytes("JOURNAL");
    {
        const journal::Contents back = journal::read(withZeros(good, 1U << 20));
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_EQ(back.records, 1U);
        EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
    }
    const journal::Contents beyond = journal::read(withZeros(good, journal::kLongestJournal));
    EXPECT_FALSE(beyond.document);
    EXPECT_EQ(beyond.problem, "longer than any journal");
}

// While a stroke goes on, the stroke so far stands at the journal's end, one
// in place of the one before; at its end the whole stroke's step replaces it.
TEST_F(JournalTest, TheStrokeSoFarIsAtTheEndUntilTheWholeStrokeReplacesIt)
{
    for (const bool first : { true, false }) {
        SCOPED_TRACE(first ? "the stroke is the first change" : "after a change");
        writer.begin(document, false, clock);
        if (!first) {
            document.history().keepFrame(document.sprites(), 0);
            document.sprites().frame(0)[0] = 33;
            document.history().close(document.sprites(), document.palette());
            writer.write(clock += 10);
        }
        Bytes last = std::filesystem::exists("JOURNAL") ? fileBytes("JOURNAL") : Bytes {};
        const std::size_t before = last.size();
        EditHistory& history = document.history();
        history.keepFrame(document.sprites(), 2);
        std::size_t largest = 0;
        int written = 0;
        const std::size_t frameBytes = static_cast<std::size_t>(kWidth * kHeight);
        for (std::size_t cell = 0; cell < frameBytes; ++cell) {
            document.sprites().frame(2)[cell] = static_cast<uint8_t>((first ? 100 : 150) + cell % 7);
            clock += JournalWriter::kStrokeInterval / 4;
            writer.writeStroke(clock);
            const Bytes bytes = std::filesystem::exists("JOURNAL") ? fileBytes("JOURNAL") : Bytes {};
            if (bytes == last)
                continue;
            // Every stroke so far written reads back as the set so far.
            ++written;
            last = bytes;
            largest = std::max(largest, bytes.size());
            journal::Contents back = readBack(bytes);
            ASSERT_TRUE(back.document) << back.problem;
            ASSERT_EQ(std::memcmp(back.document->sprites().frame(2), document.sprites().frame(2), frameBytes), 0)
                << "cell " << cell;
        }
        EXPECT_GE(written, static_cast<int>(frameBytes / 4) - 1) << "a stroke so far every interval";
        // One stroke so far at a time: the file grows no more than the stroke does.
        const std::size_t snapshot = first ? journal::startSize(document) : 0;
        EXPECT_LT(largest, before + snapshot + 2 * frameBytes + 200);
        history.close(document.sprites(), document.palette());
        writer.write(clock += 10);
        journal::Contents back = readBack(fileBytes("JOURNAL"));
        ASSERT_TRUE(back.document) << back.problem;
        EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
        EXPECT_EQ(back.records, 1U) << "the whole stroke in place of the stroke so far";
        ASSERT_TRUE(back.document->undo());
        ASSERT_TRUE(document.undo());
        EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
        document.redo();
    }
}

// Undo back to the set as its file has it: nothing is left to recover.
TEST_F(JournalTest, TheFileGoesWhileTheSetIsBackAtItsSavedPosition)
{
    writer.begin(document, false, clock);
    for (int n = 0; n < 2; ++n) {
        document.history().keepFrame(document.sprites(), 0);
        document.sprites().frame(0)[n] = 9;
        document.history().close(document.sprites(), document.palette());
        writer.write(++clock);
    }
    ASSERT_TRUE(std::filesystem::exists("JOURNAL"));
    document.undo();
    writer.write(++clock);
    EXPECT_TRUE(std::filesystem::exists("JOURNAL"));
    document.undo();
    writer.write(++clock);
    EXPECT_FALSE(std::filesystem::exists("JOURNAL"));
    document.redo();
    writer.write(++clock);
    ASSERT_TRUE(std::filesystem::exists("JOURNAL"));
    journal::Contents back = readBack(fileBytes("JOURNAL"));
    ASSERT_TRUE(back.document) << back.problem;
    EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
}

// Many whole-sprite steps: the journal stays within kGrowth times the
// snapshot it would take (history and set), and reads back as the set.
TEST_F(JournalTest, TheJournalStaysWithinAMultipleOfItsSnapshot)
{
    writer.begin(document, false, clock);
    std::size_t largest = 0;
    std::size_t startNow = 0;
    for (int n = 0; n < 1000; ++n) {
        document.history().keepFrame(document.sprites(), 3);
        for (int p = 0; p < kWidth * kHeight; ++p)
            document.sprites().frame(3)[p] = static_cast<uint8_t>(~document.sprites().frame(3)[p]);
        document.history().close(document.sprites(), document.palette());
        writer.write(clock += 1000);
        const auto size = static_cast<std::size_t>(std::filesystem::file_size("JOURNAL"));
        startNow = journal::startSize(document);
        largest = std::max(largest, size);
        ASSERT_LE(size, journal::kGrowth * startNow) << "after step " << n;
    }
    EXPECT_EQ(startNow, journal::start(document).size());
    EXPECT_LE(journal::leastStartSize(document), startNow);
    EXPECT_GE(journal::leastStartSize(document), startNow - 4 * EditHistory::kCapacity);
    EXPECT_GT(largest, startNow) << "records were added between snapshots";
    journal::Contents back = readBack(fileBytes("JOURNAL"));
    ASSERT_TRUE(back.document) << back.problem;
    EXPECT_TRUE(SetState::of(*back.document) == SetState::of(document));
    EXPECT_EQ(back.document->history().undoCount(), EditHistory::kCapacity);
}

}  // namespace
}  // namespace bp::doc
