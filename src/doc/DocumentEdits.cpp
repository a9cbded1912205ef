// The document's edits and the reports of what they change.
#include <algorithm>
#include <utility>

#include "doc/Document.h"
#include "doc/FloodFill.h"

namespace bp::doc {

// Withdrawn while the members still exist, so the history cannot report to a document that is
// partly destroyed.
Document::~Document() { m_history.setListener(nullptr); }

// As in the other reporting loops, an observer must not add or remove observers during the call,
// since that would invalidate the iteration over the vector.
void Document::stepRecorded(const EditHistory::Step& step)
{
    for (DocumentObserver* observer : m_observers)
        observer->onStepRecorded(step);
}

void Document::undone()
{
    for (DocumentObserver* observer : m_observers)
        observer->onUndone();
}

void Document::redone()
{
    for (DocumentObserver* observer : m_observers)
        observer->onRedone();
}

// Duplicates are not filtered: an observer added twice is told twice, and removeObserver() takes
// out both entries.
void Document::addObserver(DocumentObserver& observer) { m_observers.push_back(&observer); }

void Document::removeObserver(DocumentObserver& observer) { std::erase(m_observers, &observer); }

void Document::reportFrame(int16_t frame, Cell first, Cell last)
{
    for (DocumentObserver* observer : m_observers)
        observer->onFrameChanged(frame, first, last);
}

void Document::reportWholeFrame(int16_t frame)
{
    // The corners are inclusive, so a 24 x 24 sprite is reported as (0, 0) to (23, 23).
    reportFrame(frame, Cell { 0, 0 },
                Cell { static_cast<int16_t>(spriteWidth() - 1), static_cast<int16_t>(spriteHeight() - 1) });
}

void Document::reportPalette()
{
    for (DocumentObserver* observer : m_observers)
        observer->onPaletteChanged();
}

void Document::selectSprite(int16_t i)
{
    if (i < 0 || i >= spriteCount() || i == m_currentSprite)
        return;
    // The new number is in place before anyone is told: observers read it from currentSprite() and
    // get the old one as the argument.
    const int16_t previous = std::exchange(m_currentSprite, i);
    for (DocumentObserver* observer : m_observers)
        observer->onCurrentSpriteChanged(previous);
}

FrameBlock Document::currentBlock()
{
    return FrameBlock { m_sprites.frame(m_currentSprite), spriteWidth(), spriteHeight() };
}

// The order matters: the frame is kept before the edit touches it, so that undo has the old
// pixels, and the step is closed before the report, so that observers find the edit complete. The
// whole frame is reported even if no pixel changed.
template <typename Edit>
void Document::editCurrent(Edit edit)
{
    m_history.keepFrame(m_sprites, m_currentSprite);
    edit(currentBlock());
    finishEdit();
    reportWholeFrame(m_currentSprite);
}

void Document::paintCell(Cell cell, uint8_t colour)
{
    // Asked for at every cell, because the current sprite may have changed since the stroke began
    // and the new one must be kept too.
    m_history.keepFrame(m_sprites, m_currentSprite);
    // Rows lie end to end: in a sprite 24 wide, column 3 of row 2 is index 51. The cell is not
    // checked and must be inside the sprite.
    m_sprites.frame(m_currentSprite)[cell.j * spriteWidth() + cell.k] = colour;
    reportFrame(m_currentSprite, cell, cell);
}

// One closing call serves paint, cycle and palette steps alike, so it hands over everything a step
// may have to compare or store.
void Document::finishEdit() { m_history.close(m_sprites, palette(), &m_cycles); }

int Document::fillArea(Cell start, uint8_t colour) { return fillAreas(std::span { &start, 1 }, colour); }

int Document::fillAreas(std::span<const Cell> starts, uint8_t colour)
{
    int changed = 0;
    // The lambda runs before editCurrent() returns, so capturing the local count by reference is
    // sound. All starts fall into one step because the step is closed only after the loop.
    editCurrent([&](FrameBlock block) {
        for (const Cell& start : starts)
            changed += floodFill(block, start.k, start.j, colour);
    });
    return changed;
}

void Document::paintCells(std::span<const Cell> cells, uint8_t colour)
{
    if (cells.empty())
        return;
    m_history.keepFrame(m_sprites, m_currentSprite);
    uint8_t* pixels = m_sprites.frame(m_currentSprite);
    // The box to report grows from the first cell, which is why an empty list has to return
    // earlier. Cells (2, 5) and (7, 3) give (2, 3) to (7, 5).
    Cell first = cells.front();
    Cell last = first;
    for (const Cell& cell : cells) {
        pixels[cell.j * spriteWidth() + cell.k] = colour;
        first = Cell { std::min(first.k, cell.k), std::min(first.j, cell.j) };
        last = Cell { std::max(last.k, cell.k), std::max(last.j, cell.j) };
    }
    finishEdit();
    reportFrame(m_currentSprite, first, last);
}

CellBlock Document::cellsAt(const CellBox& box) const
{
    CellBlock block = CellBlock::filled(box.width(), box.height());
    const uint8_t* pixels = m_sprites.frame(m_currentSprite);
    // Copies row by row, since sprite rows are spriteWidth() apart and block rows only
    // block.width. The box is not clipped here.
    for (int16_t j = 0; j < block.height; ++j)
        std::copy_n(pixels + (box.first.j + j) * spriteWidth() + box.first.k, block.width,
                    block.pixels.begin() + j * block.width);
    return block;
}

void Document::putCells(Cell at, const CellBlock& block, bool seeThrough)
{
    if (block.empty())
        return;
    m_history.keepFrame(m_sprites, m_currentSprite);
    uint8_t* pixels = m_sprites.frame(m_currentSprite);
    for (int16_t j = 0; j < block.height; ++j)
        for (int16_t k = 0; k < block.width; ++k) {
            const uint8_t value = block.pixels[static_cast<std::size_t>(j * block.width + k)];
            // Without seeThrough a 0 is written like any other colour and so erases what was
            // there.
            if (value != 0 || !seeThrough)
                pixels[(at.j + j) * spriteWidth() + at.k + k] = value;
        }
    // Reports the block's full rectangle, see-through cells included, and leaves the step open so
    // that further blocks can join it.
    reportFrame(m_currentSprite, at,
                Cell { static_cast<int16_t>(at.k + block.width - 1), static_cast<int16_t>(at.j + block.height - 1) });
}

void Document::operateOnSprite(void (*operation)(FrameBlock)) { editCurrent(operation); }

void Document::fillSprite(uint8_t colour)
{
    editCurrent([colour](FrameBlock block) { fillFrame(block, colour); });
}

void Document::replaceColour(uint8_t from, uint8_t to)
{
    editCurrent([from, to](FrameBlock block) { doc::replaceColour(block, from, to); });
}

void Document::copySprite(int16_t destination, int16_t source)
{
    // Keeps the destination, not the current sprite, as that is the only frame the copy
    // overwrites.
    m_history.keepFrame(m_sprites, destination);
    m_sprites.copyFrame(destination, source);
    finishEdit();
    reportWholeFrame(destination);
}

void Document::beginColourEdit() { m_history.keepPalette(palette()); }

void Document::keepColourEdit()
{
    // Calls close() itself rather than finishEdit(), which discards the result needed here to
    // decide whether to report.
    if (m_history.close(m_sprites, palette(), &m_cycles))
        reportPalette();
}

void Document::editCycles(std::vector<gfx::CycleRange> cycles)
{
    // The old ranges must be kept before the move below replaces them.
    m_history.keepCycles(m_cycles);
    m_cycles = std::move(cycles);
    finishEdit();
}

files::PcxResult Document::loadPalette(std::string_view fileName)
{
    // One step even when it changes nothing, so that undoing an older colour
    // edit never brings back colours from before the load.
    m_history.keepPalette(palette());
    const files::PcxResult result = m_sheet.loadPalette(fileName);
    // Runs after a failed load as well; otherwise the step would stay open and later edits would
    // fall into it.
    finishEdit();
    if (result == files::PcxResult::Ok)
        reportPalette();
    return result;
}

// Changed cycle ranges cause no report here; a caller of undo() or redo() has to look at the
// returned value for them.
void Document::reportTouched(const EditHistory::Touched& touched)
{
    if (touched.palette)
        reportPalette();
    for (const int16_t frame : touched.frames)
        reportWholeFrame(frame);
}

std::optional<EditHistory::Touched> Document::undo()
{
    // The history writes the old state straight into the sprites, palette and ranges, so observers
    // are told only afterwards and read the restored data. An empty result means nothing is
    // reported.
    std::optional<EditHistory::Touched> touched = m_history.undo(m_sprites, palette(), &m_cycles);
    if (touched)
        reportTouched(*touched);
    return touched;
}

std::optional<EditHistory::Touched> Document::redo()
{
    std::optional<EditHistory::Touched> touched = m_history.redo(m_sprites, palette(), &m_cycles);
    if (touched)
        reportTouched(*touched);
    return touched;
}

}  // namespace bp::doc
