#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/DocumentObserver.h"
#include "doc/EditHistory.h"
#include "platform/JournalFiles.h"

namespace bp::doc {

class Document;

// Keeps the journal of the set being edited, so that a program that dies
// leaves its unsaved work for the next one: a snapshot of the set (with its
// history), then every step, undo, redo and new file name as it comes. The
// journal is begun afresh at start-up, Open, New and after each save; a set
// as its file (or a new set) has it leaves nothing to lose, so the file is
// made only once the set changes, its snapshot then holding that first
// change, and it goes again while undo has brought the set back to its
// file. Records wait in memory until write(), which the editor calls
// between its strokes; they reach the disk (fdatasync) at most once a
// second. A journal that outgrows kGrowth times the snapshot it would now
// take begins again from a new snapshot. While a stroke goes on,
// writeStroke() puts the stroke so far at the journal's end every
// kStrokeInterval, in place of the one before, without syncing; the step of
// the whole stroke takes its place at its end. A journal that cannot be
// written is said once (takeFailure) and then begun again from a new
// snapshot, tried every few seconds, while editing goes on.
class JournalWriter final : public DocumentObserver {
public:
    static constexpr uint64_t kSyncInterval = 1000000;   // microseconds
    static constexpr uint64_t kRetryInterval = 5000000;  // microseconds
    static constexpr uint64_t kStrokeInterval = 500000;  // microseconds

    explicit JournalWriter(std::filesystem::path path);
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Follows `document` from now on: the file of the set followed before
    // goes, and the new one is written at once when `changed` (the set is
    // not as its file, or a new set, has it, whatever its history says),
    // else at the first change. The
    // document must stay until the writer follows another or goes.
    void begin(Document& document, bool changed, uint64_t now);
    // Writes the records made since the last write, and puts the file on the
    // disk when a second has passed since it last was; a failed journal is
    // begun again when its time comes. Called where no step is open.
    void write(uint64_t now);
    // While a step is open (a stroke going on): writes the records made
    // before it and the stroke so far when kStrokeInterval has passed since
    // the stroke so far was last written (or the stroke began). When the
    // next one is due, in microseconds from `now` (none while nothing waits).
    std::optional<uint64_t> writeStroke(uint64_t now);
    // The program ends as it should: the journal goes.
    void remove();

    // True once after a write failed (the first failure of the run only).
    bool takeFailure();
    const std::filesystem::path& path() const { return m_file.path(); }
    // Records made and not yet written.
    std::size_t pendingBytes() const { return m_pending.size(); }
    bool working() const { return m_file.isOpen(); }

    // The sheet's settings (the text of its settings file) changed since the
    // set was saved: they go into the journal, and into every fresh snapshot
    // after, until the next begin. A set whose settings changed has
    // something to lose even while its history is as saved.
    void settingsChanged(std::string text);

    void onStepRecorded(const EditHistory::Step& step) override;
    void onUndone() override;
    void onRedone() override;

private:
    void detach();
    void failed(uint64_t now);
    void writeSnapshot(uint64_t now, const EditHistory::Step* open = nullptr);
    // The records waiting, and after them `stroke`, put where the stroke so
    // far begins (or at the end); false when the file failed.
    bool writeTail(std::span<const uint8_t> stroke);

    platform::JournalFile m_file;
    Document* m_document { nullptr };
    std::vector<uint8_t> m_pending {};
    std::string m_name {};
    // Nothing written yet since begin: the first change writes the snapshot.
    bool m_snapshotDue { false };
    // Begun as not as its file: no undo brings the set back to its file.
    bool m_changedAtBegin { false };
    // The settings changed since begin; empty while they have not.
    std::string m_settings {};
    bool m_unsynced { false };
    // Where the stroke so far begins in the file, while it is there.
    std::optional<uint64_t> m_strokeAt {};
    // When the open step was first seen, or its stroke so far last written.
    std::optional<uint64_t> m_strokeTime {};
    std::vector<uint8_t> m_stroke {};
    uint64_t m_syncedAt { 0 };
    uint64_t m_failedAt { 0 };
    bool m_broken { false };
    bool m_failureNew { false };
    bool m_failureTold { false };
};

}  // namespace bp::doc
