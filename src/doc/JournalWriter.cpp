/*
 * Turns the edits of one document into journal records and puts them in the file in batches. The
 * observer calls only append encoded bytes to m_pending; write() and writeStroke() move these to
 * the file through writeTail(), or drop them for a fresh snapshot that already holds the changes.
 * begin() has to come first, as both return at once without a document. After a failure m_broken
 * stops the collecting until write() starts over from a snapshot.
 */
#include "doc/JournalWriter.h"

#include <utility>

#include "doc/Document.h"
#include "doc/JournalFormat.h"

namespace bp::doc {

JournalWriter::JournalWriter(std::filesystem::path path)
    : m_file(std::move(path))
{
}

JournalWriter::~JournalWriter() { detach(); }

void JournalWriter::detach()
{
    if (m_document != nullptr)
        m_document->removeObserver(*this);
    m_document = nullptr;
}

void JournalWriter::begin(Document& document, bool changed, uint64_t now)
{
    // Leaves the old document first, so that beginning again on the same one does not register
    // this observer twice.
    detach();
    m_document = &document;
    document.addObserver(*this);
    m_pending.clear();
    m_name = document.fileName();
    m_broken = false;
    m_file.remove();
    m_snapshotDue = true;
    m_strokeAt.reset();
    m_strokeTime.reset();
    m_changedAtBegin = changed;
    m_settings.clear();
    if (changed)
        writeSnapshot(now);
}

void JournalWriter::writeSnapshot(uint64_t now, const EditHistory::Step* open)
{
    // The waiting records are already in the document's history, so writing them after the
    // snapshot would replay them twice.
    m_pending.clear();
    m_name = m_document->fileName();
    m_snapshotDue = false;
    m_strokeAt.reset();
    std::vector<uint8_t> bytes = journal::start(*m_document, open);
    // The settings are not part of the snapshot, and their waiting record was just cleared, so
    // they follow as a record of their own.
    if (!m_settings.empty())
        journal::addSettings(bytes, m_settings);
    m_broken = !m_file.begin(bytes);
    m_unsynced = false;
    m_syncedAt = now;
    if (m_broken)
        failed(now);
}

void JournalWriter::failed(uint64_t now)
{
    m_broken = true;
    m_failedAt = now;
    m_pending.clear();
    m_strokeAt.reset();
    if (!m_failureTold) {
        m_failureTold = true;
        m_failureNew = true;
    }
}

bool JournalWriter::writeTail(std::span<const uint8_t> stroke)
{
    if (m_document->fileName() != m_name) {
        m_name = m_document->fileName();
        journal::addName(m_pending, m_name);
    }
    // Waiting records go over the old stroke and the new stroke after them: with the old one at
    // 1000 and 40 bytes waiting, the new one begins at 1040.
    const uint64_t at = m_strokeAt.value_or(m_file.size());
    const std::size_t records = m_pending.size();
    m_pending.insert(m_pending.end(), stroke.begin(), stroke.end());
    const bool written = m_file.replaceFrom(at, m_pending);
    m_pending.clear();
    m_strokeAt.reset();
    if (!written)
        return false;
    if (!stroke.empty())
        m_strokeAt = at + records;
    m_unsynced = true;
    return true;
}

void JournalWriter::write(uint64_t now)
{
    if (m_document == nullptr)
        return;
    m_strokeTime.reset();
    if (!m_changedAtBegin && m_settings.empty() && !m_document->history().isModified()) {
        // Undo brought the set back to its file (or nothing changed yet):
        // there is nothing to lose, and the next change begins afresh.
        if (!m_snapshotDue)
            m_file.remove();
        m_snapshotDue = true;
        m_broken = false;
        m_pending.clear();
        m_strokeAt.reset();
        return;
    }
    if (m_broken) {
        // Whatever was lost meanwhile is in the new snapshot.
        if (now - m_failedAt >= kRetryInterval)
            writeSnapshot(now);
        return;
    }
    if (m_snapshotDue) {
        // The snapshot holds the set as it is now, and the history with it.
        if (!m_pending.empty())
            writeSnapshot(now);
        return;
    }
    // A stroke so far with nothing waiting is one that left no step; writing an empty tail over it
    // takes it out of the file.
    if (!m_pending.empty() || m_strokeAt || m_document->fileName() != m_name) {
        if (!writeTail({})) {
            failed(now);
            return;
        }
        // A journal that outgrew the snapshot it would now take begins
        // again from one.
        const uint64_t size = m_file.size();
        // The cheap lower bound comes first, so the history's steps are gone through only when the
        // journal may really be too long.
        if (size > journal::kGrowth * journal::leastStartSize(*m_document)
            && size > journal::kGrowth * journal::startSize(*m_document)) {
            writeSnapshot(now);
            return;
        }
    }
    if (m_unsynced && now - m_syncedAt >= kSyncInterval) {
        if (!m_file.sync()) {
            failed(now);
            return;
        }
        m_unsynced = false;
        m_syncedAt = now;
    }
}

std::optional<uint64_t> JournalWriter::writeStroke(uint64_t now)
{
    if (m_document == nullptr || m_broken)
        return std::nullopt;
    if (!m_strokeTime)
        m_strokeTime = now;
    // A stroke first seen at 1,000,000 and asked about at 1,200,000 gives 300,000 microseconds to
    // wait.
    if (now - *m_strokeTime < kStrokeInterval)
        return *m_strokeTime + kStrokeInterval - now;
    const Document& document = *m_document;
    const std::optional<EditHistory::Step> soFar =
        document.history().openStep(document.sprites(), document.palette(), &document.cycles());
    if (!soFar)
        return std::nullopt;
    std::vector<uint8_t> stroke;
    journal::addStroke(stroke, *soFar);
    // The same bytes are already at the journal's end, so there is nothing to write or wait for.
    if (m_strokeAt && stroke == m_stroke && m_pending.empty())
        return std::nullopt;
    m_strokeTime = now;
    // The snapshot leaves the open step out, because writeTail() then adds it as the stroke;
    // holding it in both would apply it twice.
    if (m_snapshotDue)
        writeSnapshot(now, &*soFar);
    // Not synced: the stroke so far is for a program killed meanwhile, and
    // a sync in the middle of a drag would hold up its painting.
    if (!m_broken && !writeTail(stroke))
        failed(now);
    m_stroke = std::move(stroke);
    return std::nullopt;
}

void JournalWriter::remove()
{
    detach();
    m_pending.clear();
    m_strokeAt.reset();
    m_file.remove();
}

bool JournalWriter::takeFailure() { return std::exchange(m_failureNew, false); }

void JournalWriter::onStepRecorded(const EditHistory::Step& step)
{
    if (!m_broken)
        journal::addStep(m_pending, step);
}

void JournalWriter::settingsChanged(std::string text)
{
    if (text.empty() || text == m_settings)
        return;
    // Kept even while the journal is broken, so that the snapshot of the next retry takes it
    // along.
    m_settings = std::move(text);
    if (!m_broken)
        journal::addSettings(m_pending, m_settings);
}

void JournalWriter::onUndone()
{
    if (!m_broken)
        journal::addUndo(m_pending);
}

void JournalWriter::onRedone()
{
    if (!m_broken)
        journal::addRedo(m_pending);
}

}  // namespace bp::doc
