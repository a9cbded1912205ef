#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/EditHistory.h"
#include "gfx/Surface.h"

namespace bp::doc {

class Document;

// The journal of a set, as bytes: an eight-byte mark, then records, each its
// payload's length and CRC-32 (four bytes each, little-endian) and the
// payload, whose first byte says what it is. The first record is a snapshot
// of the set (its name, sizes, sheet, palette, sprites, the history's
// steps, which undo and redo records after it need, and its colour cycle
// ranges, which journals of earlier versions leave out); each later one is a
// step of the history, an undo, a redo, or a new file name. The last record
// may be a stroke so far: the open step of a drag still going on, which the
// step of the whole stroke replaces at its end. A record cut off at the end,
// as by a crash while it was written, is dropped.
namespace journal {

constexpr std::array<uint8_t, 8> kMark = { 'B', 'P', 'J', 'O', 'U', 'R', 'N', '1' };
constexpr std::size_t kRecordHead = 8;
// The most bytes a set's colour cycle ranges take: their count, and eight
// bytes a range.
constexpr std::size_t kLongestCycles = 1 + static_cast<std::size_t>(gfx::kMaxCycleRanges) * 8;
// The longest step of a set: every row of 99 sprites of 64 x 64, before and
// after, the palette and the cycle ranges.
constexpr std::size_t kLongestStep =
    2 + 99 * (2 + 2 + 64 * 2 + 2 * 64 * 64) + 1 + 2 * gfx::kPaletteBytes + 2 * kLongestCycles;
// No record is longer than the snapshot of the largest set with a history
// full of the longest steps.
constexpr std::size_t kLongestRecord =
    1 + 2 + 0xFFFF + 6 + 128 + gfx::kSurfaceBytes + gfx::kPaletteBytes + 99 * 64 * 64 + 4
    + EditHistory::kCapacity * kLongestStep + kLongestCycles;
// The writer starts afresh from a new snapshot once the journal outgrows
// this many times the snapshot it would write: no journal it writes is
// longer than twice the longest snapshot and the records of a few strokes.
constexpr std::size_t kGrowth = 2;
constexpr uint64_t kLongestJournal =
    kMark.size() + kGrowth * (kRecordHead + kLongestRecord) + 8 * (kRecordHead + 1 + kLongestStep);

enum class RecordKind : uint8_t {
    Snapshot = 1,
    Step = 2,
    Undo = 3,
    Redo = 4,
    Name = 5,
    Stroke = 6,
    // The sheet's settings (animations, players' fields) as the settings
    // file holds them, changed since the set was saved.
    Settings = 7,
};

uint32_t checksum(std::span<const uint8_t> bytes);

// The mark and the snapshot of `document`. With `open`, the step of a stroke
// still going on, the set is written as it was before that step.
std::vector<uint8_t> start(const Document& document, const EditHistory::Step* open = nullptr);
// The bytes start() would give for `document`, counted without writing them;
// and at once (without going through the history's steps) no more than that.
std::size_t startSize(const Document& document);
std::size_t leastStartSize(const Document& document);
// One record added to `out`.
void addStep(std::vector<uint8_t>& out, const EditHistory::Step& step);
void addStroke(std::vector<uint8_t>& out, const EditHistory::Step& soFar);
void addUndo(std::vector<uint8_t>& out);
void addRedo(std::vector<uint8_t>& out);
void addName(std::vector<uint8_t>& out, std::string_view fileName);
// The text of a settings file, at most 65,535 bytes (a longer one is cut).
void addSettings(std::vector<uint8_t>& out, std::string_view text);

// What a journal read back holds.
struct Contents {
    // The set after the last whole record, with its history (a stroke so far
    // at the end as one step); none when the bytes are not a journal or its
    // snapshot is damaged.
    std::unique_ptr<Document> document {};
    // Whole records after the snapshot that the document holds.
    std::size_t records { 0 };
    // The text of the last settings record; empty for none.
    std::string settings {};
    // The snapshot held the set's colour cycle ranges, so that the
    // document's are the set's (an earlier version's journal keeps them in
    // its settings records alone).
    bool cycles { false };
    // What is wrong: without a document, why there is none; with one, the
    // damage in the middle (a record that is not whole with more after it, or
    // one that does not fit the set) before which the document stops.
    std::string problem {};
};

// Gives the next bytes of a journal into `into`, as many as fit; fewer only
// at the end (0 there).
using ReadBytes = std::function<std::size_t(std::span<uint8_t> into)>;

// Reads and replays a journal record by record, holding one record at a time
// besides the set: a journal longer than kLongestJournal is damaged. Never
// throws for anything in the bytes; std::bad_alloc when memory runs out.
Contents read(const ReadBytes& source);
Contents read(std::span<const uint8_t> bytes);

}  // namespace journal
}  // namespace bp::doc
