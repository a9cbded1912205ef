/*
 * Writes a document and its later edits as a run of bytes, and builds the document again from
 * them. The bytes are a mark, one snapshot record, then step, undo, redo and name records in the
 * order they were added. A record's head holds the payload's length and checksum, and the payload
 * begins with its kind. Reading checks each record against the document built so far before
 * applying it, so the writing and reading functions must agree on the order and width of every
 * part. An incomplete last record is left out, while other damage makes the whole read fail.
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

constexpr uint8_t kMostComponent = 63;
constexpr int16_t kMostCount = 99;
constexpr int16_t kLeastSide = 2;
constexpr int16_t kMostSide = 64;

// Low byte first, two bytes whatever the value: 300 is written as 0x2C 0x01. Higher bits are
// dropped, so callers must keep the value within 65535.
void put16(std::vector<uint8_t>& out, std::size_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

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
    // An index, not a pointer, since the buffer may move as the payload is appended.
    const std::size_t begin = out.size();
    out.resize(begin + kRecordHead);
    out.push_back(static_cast<uint8_t>(kind));
    return begin;
}

void closeRecord(std::vector<uint8_t>& out, std::size_t begin)
{
    // The payload is taken to reach the end of the buffer, so a record must be closed before
    // anything else is appended. Its length counts the kind byte but not the head: an undo record,
    // which is a kind alone, has length 1.
    const std::span<const uint8_t> payload(out.data() + begin + kRecordHead, out.size() - begin - kRecordHead);
    put32(out.data() + begin, static_cast<uint32_t>(payload.size()));
    put32(out.data() + begin + 4, checksum(payload));
}

void putName(std::vector<uint8_t>& out, std::string_view name)
{
    // Cut to 65535 bytes so that the length written before it fits its two bytes.
    name = name.substr(0, 0xFFFF);
    put16(out, name.size());
    putBytes(out, reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

void putStep(std::vector<uint8_t>& out, const Step& step)
{
    put16(out, step.frames.size());
    for (const FrameRows& f : step.frames) {
        put16(out, static_cast<uint16_t>(f.frame));
        put16(out, f.rows.size());
        for (int16_t row : f.rows)
            put16(out, static_cast<uint16_t>(row));
        // No pixel length is written: the reader multiplies the row count by the sprite width from
        // the snapshot, so three rows at width 24 mean 72 bytes before and 72 after.
        putBytes(out, f.before.data(), f.before.size());
        putBytes(out, f.after.data(), f.after.size());
    }
    out.push_back(step.paletteBefore ? 1 : 0);
    if (step.paletteBefore) {
        putBytes(out, step.paletteBefore->data(), step.paletteBefore->size());
        putBytes(out, step.paletteAfter->data(), step.paletteAfter->size());
    }
}

// Reads the parts of one payload; any read past its end fails it for good.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    // Returns a view into the payload, not a copy, so the journal bytes must outlive it. A request
    // that does not fit yields an empty span, as does a count of zero, so only ok() tells them
    // apart.
    std::span<const uint8_t> take(std::size_t count)
    {
        // m_at never passes the size, so the subtraction cannot wrap, where adding a huge count to
        // m_at could.
        if (!m_ok || m_bytes.size() - m_at < count) {
            m_ok = false;
            return {};
        }
        const std::span<const uint8_t> part = m_bytes.subspan(m_at, count);
        m_at += count;
        return part;
    }
    // Zero also stands for a failed read, so a caller must check ok() before relying on it.
    uint8_t u8()
    {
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
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16
         | static_cast<uint32_t>(in[3]) << 24;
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
    const uint16_t frames = in.u16();
    // Bounding the count by the sprites also bounds the work, since no frame may come twice.
    if (frames > sizes.count)
        return std::nullopt;
    for (uint16_t n = 0; n < frames; ++n) {
        FrameRows f;
        // A stored value above 32767 turns negative in the cast and is refused by the range check
        // below.
        f.frame = static_cast<int16_t>(in.u16());
        const uint16_t rows = in.u16();
        if (f.frame < 0 || f.frame >= sizes.count || rows == 0 || rows > sizes.height)
            return std::nullopt;
        for (const FrameRows& other : step.frames)
            if (other.frame == f.frame)
                return std::nullopt;
        for (uint16_t r = 0; r < rows; ++r) {
            const auto row = static_cast<int16_t>(in.u16());
            // Rising order rules out a row listed twice: after row 7, both 7 and 5 are refused.
            if (row < 0 || row >= sizes.height || (!f.rows.empty() && row <= f.rows.back()))
                return std::nullopt;
            f.rows.push_back(row);
        }
        const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(sizes.width);
        const auto before = in.take(bytes);
        const auto after = in.take(bytes);
        if (!in.ok())
            return std::nullopt;
        f.before.assign(before.begin(), before.end());
        f.after.assign(after.begin(), after.end());
        step.frames.push_back(std::move(f));
    }
    const uint8_t palette = in.u8();
    if (palette > 1)
        return std::nullopt;
    if (palette == 1) {
        const auto before = in.take(gfx::kPaletteBytes);
        const auto after = in.take(gfx::kPaletteBytes);
        if (!in.ok() || !paletteInRange(before) || !paletteInRange(after))
            return std::nullopt;
        step.paletteBefore.emplace();
        step.paletteAfter.emplace();
        std::copy(before.begin(), before.end(), step.paletteBefore->begin());
        std::copy(after.begin(), after.end(), step.paletteAfter->begin());
    }
    // Catches a payload that ended early, where the flag came back as zero, as well as a step that
    // changes nothing, which close() would not have recorded.
    if (!in.ok() || (step.frames.empty() && !step.paletteBefore))
        return std::nullopt;
    return step;
}

// The step was made on the set as it now is: its pixels and palette before
// are the set's.
bool followsFrom(const Step& step, const Document& document)
{
    const std::size_t width = static_cast<std::size_t>(document.spriteWidth());
    for (const FrameRows& f : step.frames) {
        const uint8_t* pixels = document.sprites().frame(f.frame);
        for (std::size_t r = 0; r < f.rows.size(); ++r)
            if (std::memcmp(pixels + static_cast<std::size_t>(f.rows[r]) * width, f.before.data() + r * width, width)
                != 0)
                return false;
    }
    return !step.paletteBefore
        || std::memcmp(step.paletteBefore->data(), document.palette(), step.paletteBefore->size()) == 0;
}

Contents damaged(std::string problem)
{
    Contents contents;
    contents.problem = std::move(problem);
    return contents;
}

// The snapshot record's payload (after its kind) as a document.
std::unique_ptr<Document> getSnapshot(Cursor& in, gfx::Surface screen, std::string& problem)
{
    const uint16_t nameLength = in.u16();
    const auto name = in.take(nameLength);
    Sizes sizes;
    sizes.count = static_cast<int16_t>(in.u16());
    sizes.width = static_cast<int16_t>(in.u16());
    sizes.height = static_cast<int16_t>(in.u16());
    // Negative values from the casts fail here too, and the limits hold the sprites' pixels below
    // to at most 99 * 64 * 64 = 405504 bytes.
    const bool sizesFit = sizes.count >= 1 && sizes.count <= kMostCount && sizes.width >= kLeastSide
        && sizes.width <= kMostSide && sizes.height >= kLeastSide && sizes.height <= kMostSide;
    if (!in.ok() || !sizesFit) {
        problem = "the snapshot's sizes are not those of a set";
        return nullptr;
    }
    int16_t x = 0;
    int16_t y = 0;
    // Placing the last sprite alone relies on sheetPlace putting no earlier one lower. With height
    // 24, a last sprite at y 176 just fits and one at 177 does not.
    files::sheetPlace(static_cast<int16_t>(sizes.count - 1), sizes.width, sizes.height, x, y);
    if (y + sizes.height > 200) {
        problem = "the snapshot's sprites do not fit on a sheet";
        return nullptr;
    }
    // These parts stay views until the whole payload has been checked, and must be taken in the
    // order start() wrote them.
    const auto header = in.take(files::kPcxHeaderBytes);
    const auto pixels = in.take(gfx::kSurfaceBytes);
    const auto palette = in.take(gfx::kPaletteBytes);
    const std::size_t frameBytes = static_cast<std::size_t>(sizes.width) * static_cast<std::size_t>(sizes.height);
    const auto frames = in.take(frameBytes * static_cast<std::size_t>(sizes.count));
    if (!in.ok() || !paletteInRange(palette)) {
        problem = "the snapshot's sheet or palette is cut or out of range";
        return nullptr;
    }
    const uint16_t stepCount = in.u16();
    const uint16_t done = in.u16();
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
    if (!in.atEnd() || !in.ok()) {
        problem = "the snapshot is longer than its parts";
        return nullptr;
    }
    // Built only now that no check is left to fail, so a bad snapshot never yields a document with
    // some parts filled.
    auto document = std::make_unique<Document>(sizes.count, sizes.width, sizes.height, screen);
    std::array<uint8_t, files::kPcxHeaderBytes> headerBytes {};
    std::copy(header.begin(), header.end(), headerBytes.begin());
    document->sheet().assign(headerBytes, pixels.data(), palette.data());
    for (int16_t i = 0; i < sizes.count; ++i)
        std::memcpy(document->sprites().frame(i), frames.data() + static_cast<std::size_t>(i) * frameBytes,
                    frameBytes);
    document->setFileName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
    // The sprites already hold the state after the first `done` steps, so the history is put in
    // place without applying a step.
    document->history().restore(std::move(steps), done);
    return document;
}

// Applies one later record to the document; false when it does not fit it.
bool replay(Cursor& in, RecordKind kind, Document& document)
{
    switch (kind) {
    case RecordKind::Step: {
        const Sizes sizes { document.spriteCount(), document.spriteWidth(), document.spriteHeight() };
        std::optional<Step> step = getStep(in, sizes);
        // The order matters: getStep() has checked frames and rows, so followsFrom() can index the
        // sprites with them.
        if (!step || !in.atEnd() || !followsFrom(*step, document))
            return false;
        // Goes through the history, so a replayed step drops the undone ones and keeps to the
        // capacity as a fresh edit does.
        document.history().applyRecorded(std::move(*step), document.sprites(), document.palette());
        return true;
    }
    case RecordKind::Undo:
    case RecordKind::Redo: {
        if (!in.atEnd())
            return false;
        const bool undo = kind == RecordKind::Undo;
        // Without a step to undo or redo the result is empty, and the record does not fit.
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
    case RecordKind::Snapshot:
        return false;
    }
    return false;
}

bool allZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

uint32_t checksum(std::span<const uint8_t> bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; a record is never longer than one.
    crc = ::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> start(const Document& document)
{
    std::vector<uint8_t> out(kMark.begin(), kMark.end());
    const std::size_t begin = openRecord(out, RecordKind::Snapshot);
    putName(out, document.fileName());
    put16(out, static_cast<uint16_t>(document.spriteCount()));
    put16(out, static_cast<uint16_t>(document.spriteWidth()));
    put16(out, static_cast<uint16_t>(document.spriteHeight()));
    const files::PcxImage& sheet = document.sheet();
    putBytes(out, sheet.header().data(), sheet.header().size());
    putBytes(out, sheet.pixels(), gfx::kSurfaceBytes);
    putBytes(out, document.palette(), gfx::kPaletteBytes);
    const std::size_t frameBytes =
        static_cast<std::size_t>(document.spriteWidth()) * static_cast<std::size_t>(document.spriteHeight());
    for (int16_t i = 0; i < document.spriteCount(); ++i)
        putBytes(out, document.sprites().frame(i), frameBytes);
    const EditHistory& history = document.history();
    // Undone steps are written too, and the count of done ones tells the reader where to divide
    // them: five steps with three done leave two to redo.
    put16(out, history.steps().size());
    put16(out, history.undoCount());
    for (const Step& step : history.steps())
        putStep(out, step);
    closeRecord(out, begin);
    return out;
}

void addStep(std::vector<uint8_t>& out, const EditHistory::Step& step)
{
    const std::size_t begin = openRecord(out, RecordKind::Step);
    putStep(out, step);
    closeRecord(out, begin);
}

void addUndo(std::vector<uint8_t>& out) { closeRecord(out, openRecord(out, RecordKind::Undo)); }

void addRedo(std::vector<uint8_t>& out) { closeRecord(out, openRecord(out, RecordKind::Redo)); }

void addName(std::vector<uint8_t>& out, std::string_view fileName)
{
    const std::size_t begin = openRecord(out, RecordKind::Name);
    putName(out, fileName);
    closeRecord(out, begin);
}

Contents read(std::span<const uint8_t> bytes, gfx::Surface screen)
{
    if (bytes.size() < kMark.size() || !std::equal(kMark.begin(), kMark.end(), bytes.begin()))
        return damaged("not a journal of this program");
    Contents contents;
    std::size_t at = kMark.size();
    while (at < bytes.size()) {
        const std::span<const uint8_t> rest = bytes.subspan(at);
        const uint32_t length = rest.size() >= kRecordHead ? get32(rest.data()) : 0;
        // The size is tested before the head is subtracted from it, since the unsigned difference
        // would wrap otherwise. A length of 0 is refused because even the shortest payload has its
        // kind byte.
        const bool fits = rest.size() >= kRecordHead && length > 0 && length <= kLongestRecord
            && length <= rest.size() - kRecordHead;
        const std::span<const uint8_t> payload = fits ? rest.subspan(kRecordHead, length) : std::span<const uint8_t> {};
        if (!fits || checksum(payload) != get32(rest.data() + 4)) {
            // A crash cuts the last record short, or leaves it written in
            // part with zeros where the disk had not yet written it (its
            // length too, maybe): nothing but zeros lies beyond the record
            // as far as its length reaches.
            const std::size_t extent = length > 0 && length <= kLongestRecord
                ? kRecordHead + static_cast<std::size_t>(length) : kRecordHead;
            // A length of 100 with 40 payload bytes left reaches past the end and counts as torn.
            // A bad checksum with whole records behind it does not, as their bytes are not all
            // zero.
            const bool tornTail = extent >= rest.size() || allZero(rest.subspan(extent));
            // A torn snapshot leaves nothing to build on, so it is an error; a torn later record
            // ends the reading with what came before it.
            if (contents.document == nullptr || !tornTail)
                return damaged(contents.document == nullptr ? "the snapshot is not whole"
                                                            : "a record in the middle is damaged");
            break;
        }
        Cursor in(payload);
        const auto kind = static_cast<RecordKind>(in.u8());
        if (contents.document == nullptr) {
            if (kind != RecordKind::Snapshot)
                return damaged("the journal does not begin with a snapshot");
            std::string problem;
            contents.document = getSnapshot(in, screen, problem);
            if (contents.document == nullptr)
                return damaged(problem);
        } else {
            if (!replay(in, kind, *contents.document))
                return damaged("record " + std::to_string(contents.records + 1) + " does not fit the set");
            ++contents.records;
        }
        // The length was checked against the rest, so this lands at the end of the bytes at the
        // furthest.
        at += kRecordHead + length;
    }
    // The loop did not run: the mark was all there was.
    if (contents.document == nullptr)
        return damaged("the journal holds no snapshot");
    return contents;
}

}  // namespace bp::doc::journal
