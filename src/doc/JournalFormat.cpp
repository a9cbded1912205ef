/*
 * Writes a document and its history as a stream of records, and rebuilds the document from such a
 * stream. start gives the mark and a snapshot of the whole document; the add functions append one
 * record each for what happens later. openRecord leaves room for a head that closeRecord fills
 * with the payload's length and checksum. read takes the records in order, builds the document
 * from the snapshot, replays the rest on it and stops at the first record that is cut, damaged or
 * does not fit. The put and get functions must agree field by field.
 */
#include "doc/JournalFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

#include "doc/Document.h"
#include "files/SheetLayout.h"

namespace bp::doc::journal {

namespace {

using Step = EditHistory::Step;
using FrameRows = EditHistory::FrameRows;

// Limits that sizes and palettes read back are held against before anything is built from them.
constexpr uint8_t kMostComponent = 63;
constexpr int16_t kMostCount = 99;
constexpr int16_t kLeastSide = 2;
constexpr int16_t kMostSide = 64;

// Low byte first, and only the low 16 bits: 0x1234 goes out as 34 12.
void put16(std::vector<uint8_t>& out, std::size_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Writes in place instead of appending, because closeRecord fills a head whose room was left
// earlier.
void put32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

void putBytes(std::vector<uint8_t>& out, const uint8_t* bytes, std::size_t count)
{
    out.insert(out.end(), bytes, bytes + count);
}

// A record is written into `out` from `begin` on, its head left for later.
std::size_t openRecord(std::vector<uint8_t>& out, RecordKind kind)
{
    // An offset and not a pointer is handed back, since the vector may move its bytes as it grows.
    // The kind comes after the head, so it counts as payload and the checksum covers it.
    const std::size_t begin = out.size();
    out.resize(begin + kRecordHead);
    out.push_back(static_cast<uint8_t>(kind));
    return begin;
}

void closeRecord(std::vector<uint8_t>& out, std::size_t begin)
{
    // The payload can only be measured once all of it is written, so this comes last. An undo
    // record, for example, has a length of 1: its kind byte alone.
    const std::span<const uint8_t> payload(out.data() + begin + kRecordHead, out.size() - begin - kRecordHead);
    put32(out.data() + begin, static_cast<uint32_t>(payload.size()));
    put32(out.data() + begin + 4, checksum(payload));
}

void putName(std::vector<uint8_t>& out, std::string_view name)
{
    // Cut to what a 16-bit length can tell, so that the length always matches the bytes that
    // follow it.
    name = name.substr(0, 0xFFFF);
    put16(out, name.size());
    putBytes(out, reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

// One count byte, then 8 bytes a range: first, last, four of speed, direction and on. cyclesSize
// and getCycles rely on this layout.
void putCycles(std::vector<uint8_t>& out, const EditHistory::Cycles& cycles)
{
    out.push_back(static_cast<uint8_t>(cycles.size()));
    for (const gfx::CycleRange& range : cycles) {
        out.push_back(static_cast<uint8_t>(range.first));
        out.push_back(static_cast<uint8_t>(range.last));
        std::array<uint8_t, 4> speed {};
        put32(speed.data(), range.speed);
        putBytes(out, speed.data(), speed.size());
        out.push_back(static_cast<uint8_t>(range.direction));
        out.push_back(range.on ? 1 : 0);
    }
}

// Three ranges take 1 + 24 = 25 bytes.
std::size_t cyclesSize(const EditHistory::Cycles& cycles) { return 1 + 8 * cycles.size(); }

// What the flag byte of a step says it holds besides its frames.
constexpr uint8_t kStepPalette = 1;
// The flags are separate bits, so a step that holds both palette and ranges has 3 in its flag
// byte.
constexpr uint8_t kStepCycles = 2;

void putStep(std::vector<uint8_t>& out, const Step& step)
{
    put16(out, step.frames.size());
    for (const FrameRows& f : step.frames) {
        put16(out, static_cast<uint16_t>(f.frame));
        put16(out, f.rows.size());
        for (int16_t row : f.rows)
            put16(out, static_cast<uint16_t>(row));
        // No length is written for the pixels: the reader works it out as the number of rows times
        // the sprite width.
        putBytes(out, f.before.data(), f.before.size());
        putBytes(out, f.after.data(), f.after.size());
    }
    out.push_back(static_cast<uint8_t>((step.paletteBefore ? kStepPalette : 0) | (step.cyclesBefore ? kStepCycles : 0)));
    if (step.paletteBefore) {
        putBytes(out, step.paletteBefore->data(), step.paletteBefore->size());
        putBytes(out, step.paletteAfter->data(), step.paletteAfter->size());
    }
    if (step.cyclesBefore) {
        putCycles(out, *step.cyclesBefore);
        putCycles(out, *step.cyclesAfter);
    }
}

// The bytes putStep gives for `step`.
std::size_t stepSize(const Step& step)
{
    // Must follow putStep: 2 bytes of frame count and 1 of flags, then for each frame 4 for its
    // number and row count. One frame with two changed rows of width 16 and nothing else takes 3 +
    // 4 + 4 + 32 + 32 = 75 bytes.
    std::size_t size = 2 + 1 + (step.paletteBefore ? 2 * gfx::kPaletteBytes : 0)
        + (step.cyclesBefore ? cyclesSize(*step.cyclesBefore) + cyclesSize(*step.cyclesAfter) : 0);
    for (const FrameRows& f : step.frames)
        size += 4 + 2 * f.rows.size() + f.before.size() + f.after.size();
    return size;
}

// Reads the parts of one payload; any read past its end fails it for good.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    std::span<const uint8_t> take(std::size_t count)
    {
        // m_at never passes the size, so the subtraction cannot wrap as m_at + count could. A
        // failure sticks, which lets callers read several fields and ask ok() once afterwards.
        if (!m_ok || m_bytes.size() - m_at < count) {
            m_ok = false;
            return {};
        }
        const std::span<const uint8_t> part = m_bytes.subspan(m_at, count);
        m_at += count;
        return part;
    }
    uint8_t u8()
    {
        // A failed read gives 0, which looks like a real value until ok() is asked.
        const auto part = take(1);
        return part.empty() ? 0 : part[0];
    }
    uint16_t u16()
    {
        const auto part = take(2);
        return part.empty() ? 0 : static_cast<uint16_t>(part[0] | (part[1] << 8));
    }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_at { 0 };
    bool m_ok { true };
};

uint32_t get32(const uint8_t* in)
{
    // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed
    // int. The bytes 10 27 00 00 give 10000.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16
         | static_cast<uint32_t>(in[3]) << 24;
}

// Colour cycle ranges as putCycles wrote them: at most as many as a set
// keeps, each one a set can keep.
std::optional<EditHistory::Cycles> getCycles(Cursor& in)
{
    // A count that could not be read comes back as 0 and gives an empty list, so the caller still
    // has to ask the cursor whether it is ok.
    const uint8_t count = in.u8();
    if (count > gfx::kMaxCycleRanges)
        return std::nullopt;
    EditHistory::Cycles cycles;
    for (uint8_t n = 0; n < count; ++n) {
        gfx::CycleRange range;
        range.first = in.u8();
        range.last = in.u8();
        const auto speed = in.take(4);
        const uint8_t direction = in.u8();
        const uint8_t on = in.u8();
        // This has to come before get32, since speed is empty after a failed read, and before the
        // cast, so that only known directions become a CycleDirection.
        if (!in.ok() || direction > static_cast<uint8_t>(gfx::CycleDirection::PingPong) || on > 1)
            return std::nullopt;
        range.speed = get32(speed.data());
        range.direction = static_cast<gfx::CycleDirection>(direction);
        range.on = on == 1;
        if (gfx::cycleRangeFault(range))
            return std::nullopt;
        cycles.push_back(range);
    }
    return cycles;
}

bool paletteInRange(std::span<const uint8_t> palette)
{
    return std::all_of(palette.begin(), palette.end(), [](uint8_t c) { return c <= kMostComponent; });
}

struct Sizes {
    int16_t count { 0 };
    int16_t width { 0 };
    int16_t height { 0 };
};

// A step as the history records it for sprites of these sizes: each frame
// once and in range, rows rising and in range, the pixels of every row
// before and after, a palette in range; something changed.
std::optional<Step> getStep(Cursor& in, const Sizes& sizes)
{
    Step step;
    // More frames than the set has would mean one is repeated or out of range, so the count alone
    // is enough to refuse them.
    const uint16_t frames = in.u16();
    if (frames > sizes.count)
        return std::nullopt;
    for (uint16_t n = 0; n < frames; ++n) {
        FrameRows f;
        // Numbers above 32767 turn negative in the cast and fall to the test for less than 0.
        f.frame = static_cast<int16_t>(in.u16());
        const uint16_t rows = in.u16();
        if (f.frame < 0 || f.frame >= sizes.count || rows == 0 || rows > sizes.height)
            return std::nullopt;
        // apply and followsFrom take each frame's rows on their own, so a frame may appear only
        // once in a step.
        for (const FrameRows& other : step.frames)
            if (other.frame == f.frame)
                return std::nullopt;
        // Strictly rising rows rule out repeats too: 3, 5, 5 is refused at the second 5.
        for (uint16_t r = 0; r < rows; ++r) {
            const auto row = static_cast<int16_t>(in.u16());
            if (row < 0 || row >= sizes.height || (!f.rows.empty() && row <= f.rows.back()))
                return std::nullopt;
            f.rows.push_back(row);
        }
        // rows and width are both within the set's sizes by now, so the product stays small. The
        // one ok() after the two takes also covers the row numbers read above.
        const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(sizes.width);
        const auto before = in.take(bytes);
        const auto after = in.take(bytes);
        if (!in.ok())
            return std::nullopt;
        f.before.assign(before.begin(), before.end());
        f.after.assign(after.begin(), after.end());
        step.frames.push_back(std::move(f));
    }
    const uint8_t holds = in.u8();
    // A value above 3 has a bit with no known meaning, and what follows it could not be read.
    if (holds > (kStepPalette | kStepCycles))
        return std::nullopt;
    if ((holds & kStepPalette) != 0) {
        const auto before = in.take(gfx::kPaletteBytes);
        const auto after = in.take(gfx::kPaletteBytes);
        if (!in.ok() || !paletteInRange(before) || !paletteInRange(after))
            return std::nullopt;
        step.paletteBefore.emplace();
        step.paletteAfter.emplace();
        std::copy(before.begin(), before.end(), step.paletteBefore->begin());
        std::copy(after.begin(), after.end(), step.paletteAfter->begin());
    }
    if ((holds & kStepCycles) != 0) {
        // The two lists must be read in the order putStep wrote them. Equal lists are refused, as
        // a recorded step holds ranges only when they changed.
        step.cyclesBefore = getCycles(in);
        step.cyclesAfter = getCycles(in);
        if (!step.cyclesBefore || !step.cyclesAfter || *step.cyclesBefore == *step.cyclesAfter)
            return std::nullopt;
    }
    // Catches a read that failed anywhere above, and a step that holds no change at all, which
    // close would not have recorded.
    if (!in.ok() || (step.frames.empty() && !step.paletteBefore && !step.cyclesBefore))
        return std::nullopt;
    return step;
}

// The step was made on the set as it now is: its pixels and palette before
// are the set's.
bool followsFrom(const Step& step, const Document& document)
{
    // applyRecorded overwrites without comparing, so this check is what keeps a later undo from
    // bringing back pixels the document never had. It indexes the sprites by the step's frames and
    // rows, so getStep must have checked their ranges first.
    const std::size_t width = static_cast<std::size_t>(document.spriteWidth());
    for (const FrameRows& f : step.frames) {
        const uint8_t* pixels = document.sprites().frame(f.frame);
        for (std::size_t r = 0; r < f.rows.size(); ++r)
            if (std::memcmp(pixels + static_cast<std::size_t>(f.rows[r]) * width, f.before.data() + r * width, width)
                != 0)
                return false;
    }
    if (step.cyclesBefore && *step.cyclesBefore != document.cycles())
        return false;
    return !step.paletteBefore
        || std::memcmp(step.paletteBefore->data(), document.palette(), step.paletteBefore->size()) == 0;
}

Contents damaged(std::string problem)
{
    // The result carries no document, only the reason.
    Contents contents;
    contents.problem = std::move(problem);
    return contents;
}

// The snapshot record's payload (after its kind) as a document; `cycles`
// tells whether it held the set's colour cycle ranges.
std::unique_ptr<Document> getSnapshot(Cursor& in, std::string& problem, bool& cycles)
{
    const uint16_t nameLength = in.u16();
    const auto name = in.take(nameLength);
    Sizes sizes;
    sizes.count = static_cast<int16_t>(in.u16());
    sizes.width = static_cast<int16_t>(in.u16());
    sizes.height = static_cast<int16_t>(in.u16());
    // The signed casts above turn oversized values negative, and the lower bounds refuse those.
    // The sizes must pass here before any byte count is worked out from them.
    const bool sizesFit = sizes.count >= 1 && sizes.count <= kMostCount && sizes.width >= kLeastSide
        && sizes.width <= kMostSide && sizes.height >= kLeastSide && sizes.height <= kMostSide;
    if (!in.ok() || !sizesFit) {
        problem = "the snapshot's sizes are not those of a set";
        return nullptr;
    }
    // The last sprite's lower edge is held against the sheet's 200 rows: at height 16, y = 184
    // just fits and 185 does not.
    int16_t x = 0;
    int16_t y = 0;
    files::sheetPlace(static_cast<int16_t>(sizes.count - 1), sizes.width, sizes.height, x, y);
    if (y + sizes.height > 200) {
        problem = "the snapshot's sprites do not fit on a sheet";
        return nullptr;
    }
    // These are views into the payload and not copies, so the payload must stay unchanged until
    // the document has been filled from them.
    const auto header = in.take(files::kPcxHeaderBytes);
    const auto pixels = in.take(gfx::kSurfaceBytes);
    const auto palette = in.take(gfx::kPaletteBytes);
    const std::size_t frameBytes = static_cast<std::size_t>(sizes.width) * static_cast<std::size_t>(sizes.height);
    // With the limits above this asks for at most 64 * 64 * 99 = 405504 bytes.
    const auto frames = in.take(frameBytes * static_cast<std::size_t>(sizes.count));
    if (!in.ok() || !paletteInRange(palette)) {
        problem = "the snapshot's sheet or palette is cut or out of range";
        return nullptr;
    }
    const uint16_t stepCount = in.u16();
    const uint16_t done = in.u16();
    // done may equal stepCount, when nothing was undone, but cannot pass it.
    if (stepCount > EditHistory::kCapacity || done > stepCount) {
        problem = "the snapshot's history is longer than a history";
        return nullptr;
    }
    std::deque<Step> steps;
    for (uint16_t n = 0; n < stepCount; ++n) {
        std::optional<Step> step = getStep(in, sizes);
        if (!step) {
            problem = "a step of the snapshot's history does not fit the set";
            return nullptr;
        }
        steps.push_back(std::move(*step));
    }
    std::optional<EditHistory::Cycles> ranges;
    // The ranges are optional: a snapshot that ends after its steps held none, and any bytes left
    // over are read as ranges.
    cycles = in.ok() && !in.atEnd();
    if (cycles) {
        ranges = getCycles(in);
        if (!ranges) {
            problem = "the snapshot's colour cycle ranges are not those of a set";
            return nullptr;
        }
    }
    // Refuses bytes left after the ranges, and a step count or list of ranges that was cut short.
    if (!in.atEnd() || !in.ok()) {
        problem = "the snapshot is longer than its parts";
        return nullptr;
    }
    // Built only once every part has been read and checked, so a failure above never leaves a
    // half-filled document.
    auto document = std::make_unique<Document>(sizes.count, sizes.width, sizes.height);
    std::array<uint8_t, files::kPcxHeaderBytes> headerBytes {};
    std::copy(header.begin(), header.end(), headerBytes.begin());
    document->sheet().assign(headerBytes, pixels.data(), palette.data());
    for (int16_t i = 0; i < sizes.count; ++i)
        std::memcpy(document->sprites().frame(i), frames.data() + static_cast<std::size_t>(i) * frameBytes,
                    frameBytes);
    document->setFileName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
    // restore leaves no position saved, so the history counts as modified after a recovery.
    document->history().restore(std::move(steps), done);
    if (ranges)
        document->cycles() = std::move(*ranges);
    return document;
}

bool allZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// Applies one later record to the document; false when it does not fit it.
bool replay(Cursor& in, RecordKind kind, Document& document)
{
    // The kind byte has been taken already, so the cursor stands at the first byte after it.
    switch (kind) {
    case RecordKind::Step: {
        const Sizes sizes { document.spriteCount(), document.spriteWidth(), document.spriteHeight() };
        std::optional<Step> step = getStep(in, sizes);
        // followsFrom comes last because it needs a step whose frames and rows are known to be in
        // range.
        if (!step || !in.atEnd() || !followsFrom(*step, document))
            return false;
        document.history().applyRecorded(std::move(*step), document.sprites(), document.palette(),
                                         &document.cycles());
        return true;
    }
    case RecordKind::Undo:
    case RecordKind::Redo: {
        if (!in.atEnd())
            return false;
        const bool undo = kind == RecordKind::Undo;
        // False when there is no step to undo or redo: the record then cannot have come from a
        // history like this one.
        return (undo ? document.undo() : document.redo()).has_value();
    }
    case RecordKind::Name: {
        const uint16_t length = in.u16();
        const auto name = in.take(length);
        if (!in.ok() || !in.atEnd())
            return false;
        document.setFileName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        return true;
    }
    // A second snapshot is refused. read handles strokes and settings itself and does not pass
    // them here.
    case RecordKind::Snapshot:
    case RecordKind::Stroke:
    case RecordKind::Settings:
        return false;
    }
    // Reached by a kind byte that matches none of the record kinds.
    return false;
}

// A stroke so far read back: applied when it fits the set; false when not.
bool applyStroke(Document& document, Step stroke)
{
    if (!followsFrom(stroke, document))
        return false;
    // Recorded as an ordinary step, so a stroke that was never finished can be undone after it is
    // read back.
    document.history().applyRecorded(std::move(stroke), document.sprites(), document.palette(), &document.cycles());
    return true;
}

// The journal's bytes in order, counted, never more than kLongestJournal.
class Stream {
public:
    explicit Stream(const ReadBytes& source) : m_source(source) {}

    // Fills `into` as far as the journal goes; the bytes given.
    std::size_t fill(std::span<uint8_t> into)
    {
        std::size_t got = 0;
        // The source may give fewer bytes than asked for, say 5 and then 3 of 8; only 0 means the
        // end.
        while (got < into.size()) {
            const std::size_t n = m_source(into.subspan(got));
            if (n == 0)
                break;
            got += n;
        }
        m_consumed += got;
        return got;
    }
    // Nothing but zeros up to the end (as far as a journal may reach).
    bool restIsZero()
    {
        std::vector<uint8_t> chunk(1U << 16);
        for (;;) {
            const std::size_t n = fill(chunk);
            if (n == 0)
                return true;
            // False has two causes here, so read asks tooLong() again afterwards to tell them
            // apart.
            if (tooLong() || !allZero(std::span<const uint8_t>(chunk.data(), n)))
                return false;
        }
    }
    bool tooLong() const { return m_consumed > kLongestJournal; }

private:
    // Held by reference, so the source must outlive the stream.
    const ReadBytes& m_source;
    uint64_t m_consumed { 0 };
};

}  // namespace

uint32_t checksum(std::span<const uint8_t> bytes)
{
    // With a null buffer zlib gives the starting value for a new checksum.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; a record is never longer than one.
    crc = ::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> start(const Document& document, const Step* open)
{
    std::vector<uint8_t> out(kMark.begin(), kMark.end());
    // Saves the vector from moving while it grows; the bytes written do not depend on the size
    // being exact.
    out.reserve(startSize(document));
    const std::size_t begin = openRecord(out, RecordKind::Snapshot);
    putName(out, document.fileName());
    put16(out, static_cast<uint16_t>(document.spriteCount()));
    put16(out, static_cast<uint16_t>(document.spriteWidth()));
    put16(out, static_cast<uint16_t>(document.spriteHeight()));
    const files::PcxImage& sheet = document.sheet();
    putBytes(out, sheet.header().data(), sheet.header().size());
    putBytes(out, sheet.pixels(), gfx::kSurfaceBytes);
    // The snapshot shows the state before the open step. The record that later brings this step is
    // compared by followsFrom with the document, and would not fit one that had the change
    // already.
    putBytes(out, open != nullptr && open->paletteBefore ? open->paletteBefore->data() : document.palette(),
             gfx::kPaletteBytes);
    const std::size_t width = static_cast<std::size_t>(document.spriteWidth());
    const std::size_t frameBytes = width * static_cast<std::size_t>(document.spriteHeight());
    for (int16_t i = 0; i < document.spriteCount(); ++i) {
        const std::size_t at = out.size();
        // The frame goes in as it is now, then the changed rows are overwritten in the output.
        // `at` is where this frame begins there, so row 3 at width 16 lies at at + 48.
        putBytes(out, document.sprites().frame(i), frameBytes);
        // The rows the open step changed, as they were before it.
        if (open == nullptr)
            continue;
        for (const FrameRows& f : open->frames)
            if (f.frame == i)
                for (std::size_t r = 0; r < f.rows.size(); ++r)
                    std::memcpy(out.data() + at + static_cast<std::size_t>(f.rows[r]) * width,
                                f.before.data() + r * width, width);
    }
    const EditHistory& history = document.history();
    put16(out, history.steps().size());
    // Undone steps are written too, and this count tells the reader where they begin, so redo
    // still works after reading back.
    put16(out, history.undoCount());
    for (const Step& step : history.steps())
        putStep(out, step);
    // Written even when there are no ranges, as a single 0 byte, which lets getSnapshot tell an
    // empty list from a snapshot without one.
    putCycles(out, open != nullptr && open->cyclesBefore ? *open->cyclesBefore : document.cycles());
    closeRecord(out, begin);
    return out;
}

std::size_t leastStartSize(const Document& document)
{
    // Each step is its kept bytes and at least its frame count and palette flag.
    const EditHistory& history = document.history();
    // Found without walking the steps: 10 steps that keep 2000 bytes add 2030. Row numbers, frame
    // heads and ranges inside the steps are left out, which makes this a lower bound.
    return kMark.size() + kRecordHead + 1 + 2 + std::min<std::size_t>(document.fileName().size(), 0xFFFF) + 6
        + files::kPcxHeaderBytes + gfx::kSurfaceBytes + gfx::kPaletteBytes
        + static_cast<std::size_t>(document.spriteCount()) * static_cast<std::size_t>(document.spriteWidth())
            * static_cast<std::size_t>(document.spriteHeight())
        + 4 + history.bytesKept() + 3 * history.steps().size() + cyclesSize(document.cycles());
}

std::size_t startSize(const Document& document)
{
    const EditHistory& history = document.history();
    // Takes the rough share of the steps out again and puts their exact sizes in its place.
    std::size_t size = leastStartSize(document) - history.bytesKept() - 3 * history.steps().size();
    for (const Step& step : history.steps())
        size += stepSize(step);
    return size;
}

void addStep(std::vector<uint8_t>& out, const EditHistory::Step& step)
{
    const std::size_t begin = openRecord(out, RecordKind::Step);
    putStep(out, step);
    closeRecord(out, begin);
}

// Laid out like a step and told apart only by its kind. It carries the whole stroke so far, so the
// last one is enough by itself.
void addStroke(std::vector<uint8_t>& out, const EditHistory::Step& soFar)
{
    const std::size_t begin = openRecord(out, RecordKind::Stroke);
    putStep(out, soFar);
    closeRecord(out, begin);
}

// The inner call runs first and leaves a payload of just the kind byte; its offset then tells
// closeRecord where the head is.
void addUndo(std::vector<uint8_t>& out) { closeRecord(out, openRecord(out, RecordKind::Undo)); }

void addRedo(std::vector<uint8_t>& out) { closeRecord(out, openRecord(out, RecordKind::Redo)); }

void addName(std::vector<uint8_t>& out, std::string_view fileName)
{
    const std::size_t begin = openRecord(out, RecordKind::Name);
    putName(out, fileName);
    closeRecord(out, begin);
}

void addSettings(std::vector<uint8_t>& out, std::string_view text)
{
    const std::size_t begin = openRecord(out, RecordKind::Settings);
    // Goes through putName for its length and bytes, so text past 65535 bytes is cut.
    putName(out, text);
    closeRecord(out, begin);
}

Contents read(const ReadBytes& source)
{
    Stream in(source);
    std::array<uint8_t, kMark.size()> mark {};
    if (in.fill(mark) < mark.size() || mark != kMark)
        return damaged("not a journal of this program");
    Contents contents;
    std::optional<Step> stroke;
    std::vector<uint8_t> payload;
    for (;;) {
        std::array<uint8_t, kRecordHead> head {};
        const std::size_t headBytes = in.fill(head);
        // The journal ends right after a whole record, which is its normal end and leaves no
        // problem set.
        if (headBytes == 0)
            break;
        // A head cut short gives length 0. No whole record has that length, since its kind byte
        // alone makes 1.
        const uint32_t length = headBytes == head.size() ? get32(head.data()) : 0;
        const bool fits = length > 0 && length <= kLongestRecord;
        // The length is tested before the buffer is sized, so a damaged one cannot ask for more
        // than kLongestRecord.
        payload.resize(fits ? length : 0);
        const std::size_t got = fits ? in.fill(payload) : 0;
        if (in.tooLong())
            return damaged("longer than any journal");
        if (!fits || got < length || checksum(payload) != get32(head.data() + 4)) {
            // A crash cuts the last record short, or leaves it written in
            // part with zeros where the disk had not yet written it (its
            // length too, maybe): nothing but zeros lies beyond the record
            // as far as its length reaches.
            const bool tornTail = headBytes < head.size() || (fits && got < length) || in.restIsZero();
            if (in.tooLong())
                return damaged("longer than any journal");
            // Without a snapshot there is no document to fall back on, so even a record that was
            // merely cut short fails the whole reading.
            if (contents.document == nullptr)
                return damaged("the snapshot is not whole");
            // A torn tail is no problem to report: the document stands as of the last whole
            // record. With other damage it is given back as well, but with the problem named.
            if (!tornTail)
                contents.problem = "a record in the middle is damaged";
            break;
        }
        Cursor record(payload);
        const auto kind = static_cast<RecordKind>(record.u8());
        if (contents.document == nullptr) {
            if (kind != RecordKind::Snapshot)
                return damaged("the journal does not begin with a snapshot");
            std::string problem;
            contents.document = getSnapshot(record, problem, contents.cycles);
            if (contents.document == nullptr)
                return damaged(problem);
            // The snapshot is not counted in records, so record 1 is the first one after it.
            continue;
        }
        // A stroke so far is replaced by whatever comes after it.
        stroke.reset();
        bool fitted = false;
        // A stroke is only parsed here and not applied. The step that finishes it was made on the
        // document as it was before the stroke, and would no longer follow if the stroke were
        // already in.
        if (kind == RecordKind::Stroke) {
            const Sizes sizes { contents.document->spriteCount(), contents.document->spriteWidth(),
                                contents.document->spriteHeight() };
            stroke = getStep(record, sizes);
            fitted = stroke.has_value() && record.atEnd();
        } else if (kind == RecordKind::Settings) {
            const uint16_t textLength = record.u16();
            const auto text = record.take(textLength);
            // The text is replaced only by a record that reads whole, and the last such record
            // wins.
            fitted = record.ok() && record.atEnd();
            if (fitted)
                contents.settings.assign(reinterpret_cast<const char*>(text.data()), text.size());
        } else {
            fitted = replay(record, kind, *contents.document);
        }
        // Records after this one may build on it, so reading stops here. With 4 counted, the
        // message names record 5.
        if (!fitted) {
            stroke.reset();
            contents.problem = "record " + std::to_string(contents.records + 1) + " does not fit the set";
            break;
        }
        ++contents.records;
    }
    if (contents.document == nullptr)
        return damaged("the journal holds no snapshot");
    // A stroke still pending had nothing after it that replaced it, so it is applied now. It was
    // counted when it was parsed: if it does not follow from the document, a count of 7 goes back
    // to 6 and the message names record 7.
    if (stroke && !applyStroke(*contents.document, std::move(*stroke))) {
        --contents.records;
        contents.problem = "record " + std::to_string(contents.records + 1) + " does not fit the set";
    }
    return contents;
}

Contents read(std::span<const uint8_t> bytes)
{
    std::size_t at = 0;
    // Hands out the bytes piece by piece and gives 0 once `at` reaches the end, which Stream takes
    // as the end of the journal.
    const ReadBytes source = [&](std::span<uint8_t> into) {
        const std::size_t n = std::min(into.size(), bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
        at += n;
        return n;
    };
    return read(source);
}

}  // namespace bp::doc::journal
