/*
 * Records edits as rows, palettes and colour cycle ranges before and after, and moves a document
 * back and forth through them. The keep functions copy state before an edit, openStep compares
 * those copies with the present state, and close records the difference. undo and redo close the
 * open step first, then move m_done across one step and let apply write its bytes back. New steps
 * from close and applyRecorded both go through record, which keeps m_done, m_saved and m_bytes in
 * line with the deque.
 */
#include "doc/EditHistory.h"

#include <algorithm>
#include <cstring>

#include "doc/SpriteSet.h"

namespace bp::doc {

std::size_t EditHistory::Step::bytes() const
{
    // A step holds both palettes or neither, so one test covers the two. Ranges are not counted.
    // record subtracts this same figure when it drops a step.
    std::size_t total = (paletteBefore ? 2 * sizeof(PaletteBytes) : 0);
    for (const FrameRows& f : frames)
        total += f.before.size() + f.after.size() + f.rows.size() * sizeof(int16_t);
    return total;
}

void EditHistory::keepFrame(const SpriteSet& sprites, int16_t i)
{
    m_open = true;
    // A second copy would take half-edited pixels as the state before the edit, and would list the
    // frame twice in the step.
    const bool kept = std::any_of(m_keptFrames.begin(), m_keptFrames.end(),
                                  [i](const KeptFrame& k) { return k.frame == i; });
    if (kept)
        return;
    const uint8_t* pixels = sprites.frame(i);
    const std::size_t size = static_cast<std::size_t>(sprites.width()) * static_cast<std::size_t>(sprites.height());
    m_keptFrames.push_back(KeptFrame { i, std::vector<uint8_t>(pixels, pixels + size) });
}

void EditHistory::keepPalette(gfx::ConstPalette palette)
{
    m_open = true;
    if (m_keptPalette)
        return;
    PaletteBytes bytes {};
    std::memcpy(bytes.data(), palette, bytes.size());
    m_keptPalette = bytes;
}

void EditHistory::keepCycles(const Cycles& cycles)
{
    m_open = true;
    if (!m_keptCycles)
        m_keptCycles = cycles;
}

void EditHistory::cancel()
{
    m_open = false;
    m_keptFrames.clear();
    m_keptPalette.reset();
    m_keptCycles.reset();
}

std::optional<EditHistory::Step> EditHistory::openStep(const SpriteSet& sprites, gfx::ConstPalette palette,
                                                       const Cycles* cycles) const
{
    if (!m_open)
        return std::nullopt;
    Step step;
    const std::size_t width = static_cast<std::size_t>(sprites.width());
    for (const KeptFrame& kept : m_keptFrames) {
        const uint8_t* now = sprites.frame(kept.frame);
        FrameRows rows { kept.frame, {}, {}, {} };
        for (int16_t j = 0; j < sprites.height(); ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * width;
            // Rows are compared whole: at width 16, row 3 is bytes 48 to 63, and one differing
            // pixel keeps all 16, before and after.
            if (std::memcmp(now + at, kept.pixels.data() + at, width) == 0)
                continue;
            rows.rows.push_back(j);
            rows.before.insert(rows.before.end(), kept.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                               kept.pixels.begin() + static_cast<std::ptrdiff_t>(at + width));
            rows.after.insert(rows.after.end(), now + at, now + at + width);
        }
        if (!rows.rows.empty())
            step.frames.push_back(std::move(rows));
    }
    // Before and after are set together, as apply tests only the former and then reads either.
    if (m_keptPalette && std::memcmp(m_keptPalette->data(), palette, m_keptPalette->size()) != 0) {
        step.paletteBefore = m_keptPalette;
        PaletteBytes after {};
        std::memcpy(after.data(), palette, after.size());
        step.paletteAfter = after;
    }
    if (m_keptCycles && cycles != nullptr && *m_keptCycles != *cycles) {
        step.cyclesBefore = m_keptCycles;
        step.cyclesAfter = *cycles;
    }
    if (step.frames.empty() && !step.paletteBefore && !step.cyclesBefore)
        return std::nullopt;
    return step;
}

bool EditHistory::close(const SpriteSet& sprites, gfx::ConstPalette palette, const Cycles* cycles)
{
    // The step has to be worked out before cancel, which throws away the copies it is compared
    // with.
    std::optional<Step> step = openStep(sprites, palette, cycles);
    cancel();
    if (!step)
        return false;
    record(std::move(*step));
    return true;
}

void EditHistory::record(Step step)
{
    // The undone steps are no longer reachable, nor is a saved position among them.
    if (m_saved && *m_saved > m_done)
        m_saved.reset();
    // With 5 steps and m_done at 3, the two undone ones go, so the new step lands at index 3.
    while (m_steps.size() > m_done) {
        m_bytes -= m_steps.back().bytes();
        m_steps.pop_back();
    }
    m_bytes += step.bytes();
    m_steps.push_back(std::move(step));
    ++m_done;
    // Dropping the oldest step moves every position down by one: a saved position of 4 becomes 3,
    // while 0, the state before that step, can no longer be reached.
    if (m_steps.size() > kCapacity) {
        m_bytes -= m_steps.front().bytes();
        m_steps.pop_front();
        --m_done;
        if (m_saved)
            m_saved = *m_saved == 0 ? std::nullopt : std::optional<std::size_t>(*m_saved - 1);
    }
    if (m_listener != nullptr)
        m_listener->stepRecorded(m_steps.back());
}

void EditHistory::restore(std::deque<Step> steps, std::size_t done)
{
    cancel();
    m_steps = std::move(steps);
    m_done = std::min(done, m_steps.size());
    m_saved.reset();
    m_bytes = 0;
    for (const Step& step : m_steps)
        m_bytes += step.bytes();
}

EditHistory::Touched EditHistory::applyRecorded(Step step, SpriteSet& sprites, gfx::Palette palette,
                                                Cycles* cycles)
{
    // Copies kept before this step would make a later close record its changes a second time.
    cancel();
    Touched touched = apply(step, true, sprites, palette, cycles);
    record(std::move(step));
    return touched;
}

EditHistory::Touched EditHistory::apply(const Step& step, bool forward, SpriteSet& sprites,
                                        gfx::Palette palette, Cycles* cycles)
{
    Touched touched;
    const std::size_t width = static_cast<std::size_t>(sprites.width());
    for (const FrameRows& f : step.frames) {
        uint8_t* pixels = sprites.frame(f.frame);
        const std::vector<uint8_t>& source = forward ? f.after : f.before;
        // Rows that follow each other go back in one copy.
        for (std::size_t r = 0; r < f.rows.size();) {
            // Rows 4, 5, 6 and 9 take two copies: three rows to row 4, then one to row 9. The
            // source is packed, so it is indexed by r and not by row number.
            std::size_t n = 1;
            while (r + n < f.rows.size() && f.rows[r + n] == f.rows[r] + static_cast<int16_t>(n))
                ++n;
            std::memcpy(pixels + static_cast<std::size_t>(f.rows[r]) * width, source.data() + r * width, n * width);
            r += n;
        }
        touched.frames.push_back(f.frame);
    }
    if (step.paletteBefore) {
        const PaletteBytes& source = forward ? *step.paletteAfter : *step.paletteBefore;
        std::memcpy(palette, source.data(), source.size());
        touched.palette = true;
    }
    if (step.cyclesBefore && cycles != nullptr) {
        *cycles = forward ? *step.cyclesAfter : *step.cyclesBefore;
        touched.cycles = true;
    }
    return touched;
}

std::optional<EditHistory::Touched> EditHistory::undo(SpriteSet& sprites, gfx::Palette palette, Cycles* cycles)
{
    // An unfinished edit becomes the last step here and is then the one undone; the listener hears
    // of the recording before the undo.
    close(sprites, palette, cycles);
    if (!canUndo())
        return std::nullopt;
    --m_done;
    Touched touched = apply(m_steps[m_done], false, sprites, palette, cycles);
    if (m_listener != nullptr)
        m_listener->undone();
    return touched;
}

std::optional<EditHistory::Touched> EditHistory::redo(SpriteSet& sprites, gfx::Palette palette, Cycles* cycles)
{
    // If this records a step, the undone ones are dropped with it and there is nothing left to
    // redo.
    close(sprites, palette, cycles);
    if (!canRedo())
        return std::nullopt;
    // m_done counts steps, so the step brought again is at m_done - 1 once it has been raised.
    ++m_done;
    Touched touched = apply(m_steps[m_done - 1], true, sprites, palette, cycles);
    if (m_listener != nullptr)
        m_listener->redone();
    return touched;
}

}  // namespace bp::doc
