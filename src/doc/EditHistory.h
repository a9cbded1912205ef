#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "gfx/ColourCycles.h"
#include "gfx/Palette.h"

namespace bp::doc {

class SpriteSet;

// The undo and redo history of a document. An edit is recorded as one step:
// open it by keeping what it may change (frames, the palette, the colour
// cycle ranges) as they are before, then close it once the edit is done; the
// step holds only the rows of the kept frames that changed, before and after,
// and the palette and the ranges when they changed. Undo puts the rows,
// palette and ranges of the last step back as they were before it, redo as
// they were after it. The ranges are given where they are kept, closed and
// put back; a history given none leaves them out. A new step drops every step undone
// before it. The oldest steps go when more than kCapacity are kept.
//
// One position of the history can be the saved one: the document as it was
// last opened, made new or saved. A new history starts there.
class EditHistory {
public:
    static constexpr std::size_t kCapacity = 256;

    using PaletteBytes = std::array<uint8_t, gfx::kPaletteBytes>;
    using Cycles = std::vector<gfx::CycleRange>;
    // The changed rows of one frame: their numbers, and their pixels before and
    // after, row after row in the same order.
    struct FrameRows {
        int16_t frame { 0 };
        std::vector<int16_t> rows {};
        std::vector<uint8_t> before {};
        std::vector<uint8_t> after {};
        bool operator==(const FrameRows&) const = default;
    };
    // One recorded step: the frames it changed, each once, and the palette
    // and the colour cycle ranges before and after when they changed (both or
    // neither of each).
    struct Step {
        std::vector<FrameRows> frames {};
        std::optional<PaletteBytes> paletteBefore {};
        std::optional<PaletteBytes> paletteAfter {};
        std::optional<Cycles> cyclesBefore {};
        std::optional<Cycles> cyclesAfter {};
        std::size_t bytes() const;
        bool operator==(const Step&) const = default;
    };

    // Told of every change to the recorded steps, in order, as it is made:
    // the document, which passes them on to its observers (the journal keeps
    // a copy of the history).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void stepRecorded(const Step& step) = 0;
        virtual void undone() = 0;
        virtual void redone() = 0;

    protected:
        Listener() = default;
        Listener(const Listener&) = default;
        Listener& operator=(const Listener&) = default;
    };
    // One listener or none (null).
    void setListener(Listener* listener) { m_listener = listener; }

    // What an undo or redo changed, for whoever shows the document.
    struct Touched {
        std::vector<int16_t> frames {};  // each once, in no particular order
        bool palette { false };
        bool cycles { false };
    };

    // Keep frame i as it is now, opening a step if none is open; a frame the
    // open step keeps already stays as it was first kept.
    void keepFrame(const SpriteSet& sprites, int16_t i);
    // The same for the palette, and for the colour cycle ranges.
    void keepPalette(gfx::ConstPalette palette);
    void keepCycles(const Cycles& cycles);
    bool isOpen() const { return m_open; }
    // Closes the open step (none: nothing happens). A step that changed
    // nothing is dropped and leaves the redo steps alone; any other becomes
    // the last step. True when a step was recorded.
    bool close(const SpriteSet& sprites, gfx::ConstPalette palette, const Cycles* cycles = nullptr);
    // The open step as close would record it now, the step left open;
    // nothing when no step is open or it has changed nothing yet.
    std::optional<Step> openStep(const SpriteSet& sprites, gfx::ConstPalette palette,
                                 const Cycles* cycles = nullptr) const;
    // Forgets the open step, as an edit that was withdrawn.
    void cancel();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Steps that undo and redo can take back and bring again.
    std::size_t undoCount() const { return m_done; }
    std::size_t redoCount() const { return m_steps.size() - m_done; }
    // Bytes of pixels and palettes the recorded steps hold.
    std::size_t bytesKept() const { return m_bytes; }

    // The document as it is now (after the last step closed) is the saved one.
    void markSaved() { m_saved = m_done; }
    // No position is the saved one, as for a document that was never saved
    // in the state it is in.
    void markUnsaved() { m_saved.reset(); }
    // The closed steps leave the document other than it was saved: true until
    // undo or redo come back to the saved position, and for good once that
    // position is gone (dropped as a redo branch or past the capacity).
    bool isModified() const { return m_saved != m_done; }

    // Nothing when there is no step to undo (or redo); an open step is closed
    // first.
    std::optional<Touched> undo(SpriteSet& sprites, gfx::Palette palette, Cycles* cycles = nullptr);
    std::optional<Touched> redo(SpriteSet& sprites, gfx::Palette palette, Cycles* cycles = nullptr);

    // The recorded steps, oldest first; the first undoCount() are done.
    const std::deque<Step>& steps() const { return m_steps; }
    // Puts recorded steps in place of the history, the first `done` of them
    // done (at most all), as read back for a document that is as they left
    // it. An open step is forgotten, and no position is the saved one.
    void restore(std::deque<Step> steps, std::size_t done);
    // A step made elsewhere, read back: applied to the sprites and palette as
    // redo would, and recorded as if it had just been made. Its frames, rows
    // and sizes must fit the sprites.
    Touched applyRecorded(Step step, SpriteSet& sprites, gfx::Palette palette, Cycles* cycles = nullptr);

private:
    struct KeptFrame {
        int16_t frame { 0 };
        std::vector<uint8_t> pixels {};
    };

    static Touched apply(const Step& step, bool forward, SpriteSet& sprites, gfx::Palette palette, Cycles* cycles);
    void record(Step step);

    std::deque<Step> m_steps {};
    // Steps [0, m_done) are done and can be undone; the rest were undone.
    std::size_t m_done { 0 };
    // The saved position, as a value of m_done; none when it cannot come back.
    std::optional<std::size_t> m_saved { 0 };
    std::size_t m_bytes { 0 };
    bool m_open { false };
    std::vector<KeptFrame> m_keptFrames {};
    std::optional<PaletteBytes> m_keptPalette {};
    std::optional<Cycles> m_keptCycles {};
    Listener* m_listener { nullptr };
};

}  // namespace bp::doc
