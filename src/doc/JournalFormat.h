#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
// of the set (its name, sizes, sheet, palette, sprites, and the history's
// steps, which undo and redo records after it need); each later one is a
// step of the history, an undo, a redo, or a new file name. A record cut off
// at the end, as by a crash while it was written, is dropped.
namespace journal {

constexpr std::array<uint8_t, 8> kMark = { 'B', 'P', 'J', 'O', 'U', 'R', 'N', '1' };
constexpr std::size_t kRecordHead = 8;
// No record of a set is longer: the sheet, 99 sprites of 64 x 64 and a full
// history of whole-sprite steps fit many times over.
constexpr uint32_t kLongestRecord = 64U << 20;

enum class RecordKind : uint8_t {
    Snapshot = 1,
    Step = 2,
    Undo = 3,
    Redo = 4,
    Name = 5,
};

uint32_t checksum(std::span<const uint8_t> bytes);

// The mark and the snapshot of `document`.
std::vector<uint8_t> start(const Document& document);
// One record added to `out`.
void addStep(std::vector<uint8_t>& out, const EditHistory::Step& step);
void addUndo(std::vector<uint8_t>& out);
void addRedo(std::vector<uint8_t>& out);
void addName(std::vector<uint8_t>& out, std::string_view fileName);

// What a journal read back holds.
struct Contents {
    // The set after the last whole record, with its history; none when the
    // bytes are not a journal or its whole records do not fit together. Its
    // sheet is shown on the screen given to read().
    std::unique_ptr<Document> document {};
    // Whole records after the snapshot.
    std::size_t records { 0 };
    // What is wrong, when there is no document.
    std::string problem {};
};

// Reads and replays a journal's bytes. Never throws for anything in the
// bytes; std::bad_alloc when memory runs out.
Contents read(std::span<const uint8_t> bytes, gfx::Surface screen);

}  // namespace journal
}  // namespace bp::doc
