#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/BitmapOperations.h"
#include "doc/CellBlock.h"
#include "doc/CurrentColour.h"
#include "doc/DocumentObserver.h"
#include "doc/EditHistory.h"
#include "doc/LineCells.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "gfx/ColourCycles.h"
#include "gfx/Palette.h"

namespace bp::doc {

// What the user edits and saves: the sheet image, the sprites cut from it,
// the colour cycle ranges (kept in the sheet's settings file), the current
// painting colour and the file name. The sheet's palette is the
// program's one palette: the colour table is loaded from it, and whatever
// changes colours writes it. The sprite size and count are the sprite set's,
// kept nowhere else.
class Document : private EditHistory::Listener {
public:
    // The sprites of the editor at start-up.
    static constexpr int16_t kStartCount = 60;
    static constexpr int16_t kStartWidth = 24;
    static constexpr int16_t kStartHeight = 24;

    // An all-zero sheet, and `count` sprites of width x height. Throws
    // std::bad_alloc.
    Document(int16_t count, int16_t width, int16_t height);
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // A blank sheet with the default palette, or the sheet read from a file;
    // on Ok the sprites are cut from it, otherwise the document is unchanged.
    files::PcxResult makeBlank();
    files::PcxResult load(std::string_view fileName);

    // Cuts every sprite from the sheet's pixels in the sheet layout.
    void cutSprites();
    // Draws every sprite onto the sheet's pixels in the sheet layout, as the
    // sheet is before it is saved or viewed.
    void layoutSheet();

    files::PcxImage& sheet() { return m_sheet; }
    const files::PcxImage& sheet() const { return m_sheet; }
    SpriteSet& sprites() { return m_sprites; }
    const SpriteSet& sprites() const { return m_sprites; }
    gfx::Palette palette() { return m_sheet.palette(); }
    gfx::ConstPalette palette() const { return m_sheet.palette(); }
    // The colour cycle ranges, in order. Written here, they are the set's as
    // it came (from its settings file, or the journal); editCycles changes
    // them as a step.
    std::vector<gfx::CycleRange>& cycles() { return m_cycles; }
    const std::vector<gfx::CycleRange>& cycles() const { return m_cycles; }
    CurrentColour& currentColour() { return m_currentColour; }
    const CurrentColour& currentColour() const { return m_currentColour; }

    int16_t spriteCount() const { return m_sprites.frameCount(); }
    int16_t spriteWidth() const { return m_sprites.width(); }
    int16_t spriteHeight() const { return m_sprites.height(); }

    // The steps of editing that undo and redo take back and bring again. A
    // document starts with none and as saved, so Open and New, which make a
    // new one, start a fresh history with no changes to save.
    EditHistory& history() { return m_history; }
    const EditHistory& history() const { return m_history; }
    // Undo or redo the last step on the document's sprites, palette and
    // colour cycle ranges, and report what it changed (every row of each
    // frame it touched).
    std::optional<EditHistory::Touched> undo();
    std::optional<EditHistory::Touched> redo();

    // The sprite the pixel editor edits, by its number in the set (from 0).
    int16_t currentSprite() const { return m_currentSprite; }
    // Makes sprite i current and reports it; nothing when it is already
    // current or not in the set.
    void selectSprite(int16_t i);

    // Whoever shows the document: told of every change below, in the order
    // they were added. An observer must be removed before it goes.
    void addObserver(DocumentObserver& observer);
    void removeObserver(DocumentObserver& observer);

    // The edits. Each is one step of the history, reported as it is made,
    // except a paint stroke: its cells are painted one call at a time into
    // one step that finishEdit() closes (the first cell opens it, on
    // whichever sprite is current then, and a stroke may go on over another).
    void paintCell(Cell cell, uint8_t colour);
    // Closes the open step, if any (a step that changed nothing is dropped).
    void finishEdit();
    // A step is open: a stroke goes on, or a colour is being edited.
    bool editing() const { return m_history.isOpen(); }
    // Fills, in the current sprite, the area of the colour of `start` (cells
    // that meet by an edge) with `colour`; the cells changed.
    int fillArea(Cell start, uint8_t colour);
    // The same from each cell of `starts` in turn, as one step (an area that
    // one before has filled already stays as it is); the cells changed.
    int fillAreas(std::span<const Cell> starts, uint8_t colour);
    // Paints the cells (a line, a shape's outline) in the current sprite.
    void paintCells(std::span<const Cell> cells, uint8_t colour);
    // The cells of `box` (inside the sprite) of the current sprite.
    CellBlock cellsAt(const CellBox& box) const;
    // Puts `block` into the current sprite with its top-left cell at `at`
    // (all of it inside the sprite); with `seeThrough` its cells of colour 0
    // leave the sprite's as they are. Into the open step, opening one, as a
    // stroke's cell is: finishEdit() closes it.
    void putCells(Cell at, const CellBlock& block, bool seeThrough);
    // A whole-sprite operation of the Bit-Map menu on the current sprite.
    void operateOnSprite(void (*operation)(FrameBlock));
    void fillSprite(uint8_t colour);
    // Every pixel of the current sprite equal to `from` becomes `to`.
    void replaceColour(uint8_t from, uint8_t to);
    // Sprite `source` copied over sprite `destination`.
    void copySprite(int16_t destination, int16_t source);
    // A colour edited in place: begin keeps the palette as it is, and the
    // colours are then changed in the palette itself; keep ends the step
    // and reports it, withdraw forgets it (the caller puts the colours back).
    void beginColourEdit();
    void keepColourEdit();
    void withdrawColourEdit() { m_history.cancel(); }
    // The colour cycle ranges replaced by `cycles`, as one step (none when
    // they are the same).
    void editCycles(std::vector<gfx::CycleRange> cycles);
    // Reads a palette from a file in place of the sheet's, as one step; the
    // sheet's palette is unchanged and nothing is reported unless Ok.
    files::PcxResult loadPalette(std::string_view fileName);

    // The name the sheet is saved under; empty for a sheet never named.
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string_view name) { m_fileName.assign(name); }

private:
    files::PcxImage m_sheet;
    SpriteSet m_sprites;
    std::vector<gfx::CycleRange> m_cycles {};
    CurrentColour m_currentColour {};
    std::string m_fileName {};
    EditHistory m_history {};
    int16_t m_currentSprite { 0 };
    std::vector<DocumentObserver*> m_observers {};

    FrameBlock currentBlock();
    // Runs `edit` on the current sprite as one step, then reports its rows.
    template <typename Edit>
    void editCurrent(Edit edit);
    void reportFrame(int16_t frame, Cell first, Cell last);
    void reportWholeFrame(int16_t frame);
    void reportPalette();
    // The history's steps, passed on to the observers.
    void stepRecorded(const EditHistory::Step& step) override;
    void undone() override;
    void redone() override;
    void reportTouched(const EditHistory::Touched& touched);
};

}  // namespace bp::doc
