/*
 * Turns the history's callbacks into journal bytes in m_pending, which write() puts into the file.
 * A broken journal waits there for its retry time, a due snapshot waits for the first record, and
 * otherwise pending bytes are appended and then synced. In the first two cases a snapshot of the
 * document as it now stands replaces the pending records.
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
        m_document->history().setListener(nullptr);
    m_document = nullptr;
}

void JournalWriter::begin(Document& document, bool changed, uint64_t now)
{
    // The history followed so far must stop calling this writer before another document takes its
    // place.
    detach();
    m_document = &document;
    document.history().setListener(this);
    m_pending.clear();
    m_name = document.fileName();
    m_broken = false;
    m_file.remove();
    m_snapshotDue = true;
    if (changed)
        writeSnapshot(now);
}

void JournalWriter::writeSnapshot(uint64_t now)
{
    // These changes are already in the document, so records left here would be replayed a second
    // time on top of the snapshot.
    m_pending.clear();
    m_name = m_document->fileName();
    m_snapshotDue = false;
    m_broken = !m_file.begin(journal::start(*m_document));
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
    if (!m_failureTold) {
        m_failureTold = true;
        m_failureNew = true;
    }
}

void JournalWriter::write(uint64_t now)
{
    if (m_document == nullptr)
        return;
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
    if (m_document->fileName() != m_name) {
        m_name = m_document->fileName();
        journal::addName(m_pending, m_name);
    }
    if (!m_pending.empty()) {
        if (!m_file.append(m_pending)) {
            failed(now);
            return;
        }
        // Cleared only after the append succeeded; sync below works on what the file already has.
        m_pending.clear();
        m_unsynced = true;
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

void JournalWriter::remove()
{
    detach();
    m_pending.clear();
    m_file.remove();
}

bool JournalWriter::takeFailure() { return std::exchange(m_failureNew, false); }

void JournalWriter::stepRecorded(const EditHistory::Step& step)
{
    // While the journal is broken nothing is queued, so m_pending does not grow until a new
    // snapshot covers the gap.
    if (!m_broken)
        journal::addStep(m_pending, step);
}

void JournalWriter::undone()
{
    if (!m_broken)
        journal::addUndo(m_pending);
}

void JournalWriter::redone()
{
    if (!m_broken)
        journal::addRedo(m_pending);
}

}  // namespace bp::doc
