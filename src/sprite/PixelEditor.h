#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/CellBlock.h"
#include "doc/Document.h"
#include "doc/DocumentObserver.h"
#include "doc/LineCells.h"
#include "doc/MirrorCells.h"
#include "gfx/Surface.h"
#include "sprite/SelectGrid.h"
#include "sprite/tools/Tool.h"
#include "sprite/tools/ToolTable.h"

namespace bp::sprite {

class PalettePicker;
class SelectTool;

// A neighbour of the current sprite that the pixel editor can show under it:
// the one before it in the set, or the one after it.
enum class OnionSkin : uint8_t { Previous, Next };

// The magnified view of the document's current sprite: one cell per pixel.
// The left button works with a tool (chosen by the modifier held with the
// press: see ToolTable.h), a tool's key uses it on the cell under the
// cursor (Enter and Space paint it); the right button and Esc pick the
// colour under the cursor. Every change is made by the document, and the
// cells are drawn again from its reports; a tool's preview is drawn over
// them. Painting can be mirrored about the sprite's centre lines, which are
// then marked over the cells. Grid lines can be switched off, which makes
// the cells touch as one enlarged picture.
// The sprite before the one edited and the one after it can each be shown
// under it (an onion skin), in their own colours but see-through: a cell of
// colour 0 shows a neighbour's colour there on every other pixel, a checker
// over colour 0, or where that colour is near colour 0 itself, over the
// interface's dark grey so that it still shows; where both neighbours have
// differing colours, one takes each half of the checker. Only drawn: the
// sprite's data never holds it.
class PixelEditor : public SelectGrid, private doc::DocumentObserver {
public:
    PixelEditor(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour, int16_t cursorColour,
                doc::Document& document, PalettePicker* picker, gfx::Surface surface);
    ~PixelEditor() override;
    PixelEditor(const PixelEditor&) = delete;
    PixelEditor& operator=(const PixelEditor&) = delete;

    // Grid lines and cursor, every cell, then the cursor again.
    void show() override;
    // Redraw every cell from the frame (the cursor is not redrawn).
    void drawPixels();

    // A neighbour shown under the current sprite or not, each on its own;
    // the cells are drawn again when that changes. The first sprite has none
    // before it, the last none after it.
    void setOnionSkin(OnionSkin neighbour, bool on);
    bool showsOnionSkin(OnionSkin neighbour) const { return m_onion[index(neighbour)]; }
    // The sprite shown as that neighbour; -1 for none (off, or no sprite there).
    int16_t onionIndex(OnionSkin neighbour) const;
    // Its frame block; none: nullptr.
    const uint8_t* onionPixels(OnionSkin neighbour) const;
    // The colour the editor shows at screen pixel (x, y) of cell (k, j)'s
    // face (inside its grid lines): the sprite's pixel, or where that is 0,
    // the onion skin's drawing there.
    uint8_t faceColour(int16_t k, int16_t j, int x, int y) const;

    // The cell the last painting ended on (a click, a stroke, Enter or Space,
    // a line, a fill) in the frame edited; none before the first, and once
    // another frame is edited.
    std::optional<doc::Cell> lastPainted() const { return m_lastPainted; }
    // A drag reaches the tool at every cell on the line between two
    // successive pointer positions, as if the mouse had reported each pixel
    // of it: a slow drag paints the cells under its positions, a fast one
    // leaves no gaps.
    ui::EventResult handleEvent(const input::Event& event) override;
    // A mouse event (or an empty poll) that went elsewhere: during a drag
    // that has painted here, the part of the line to the new position that
    // lies inside the editor reaches the tool, so leaving and coming back in
    // leave no gaps either; the button let go there releases the tool.
    void followPointer(const input::Event& event);
    // A shape being dragged is dropped, nothing painted (its preview taken
    // off the cells), or the box being selected, or cells being moved go
    // back, and the rest of the press spent; whether there was one.
    bool dropShape();
    // A shape is being dragged (its preview is over the cells), or a box
    // selected or moved.
    bool isShaping() const;
    // A drag that painted here still has its button down.
    bool isDragging() const { return m_dragging; }
    // Works with the tools of `rows` (which must stay) in place of those of
    // toolRows(), which it starts with; the rows need one without a modifier.
    void setTools(std::span<const ToolRow> rows);
    // The tool a plain left click works with becomes that of key `code`
    // (see toolChoices()); whether the key chooses one. The pencil is the
    // first; a Shift or Ctrl click keeps its own tool whatever is chosen.
    bool chooseTool(uint16_t code);
    // The chosen tool's name.
    std::string_view toolName() const { return toolChoices()[m_chosen].name; }
    // The centre lines every tool's painting is mirrored about (its preview
    // too), marked over the cells while there are any; the cells are drawn
    // again when it changes.
    void setMirror(doc::Mirror mirror);
    doc::Mirror mirror() const { return m_mirror; }
    // What the window's title shows of the editor: the tool's name, then the
    // mirror's after a comma ("Pencil, mirror left-right"); nothing for the
    // pencil without a mirror.
    std::string modeName() const;
    // The selection tool's box, framed over the cells, while it has one.
    std::optional<doc::CellBox> selection() const;
    // The selection's cells into the clipboard (they stay); then, for a cut,
    // cleared to colour 0.
    void copySelection();
    void cutSelection();
    // The clipboard's cells floating at the cell cursor (their part that
    // fits the sprite, moved in as far as needed), the selection tool chosen.
    void pasteClipboard();
    // The selection's cells cleared to colour 0, or mirrored left to right
    // (or top to bottom).
    void clearSelection();
    void flipSelection(bool horizontally);
    // Ends the selection, a floating one put down where it is (the sprite
    // holds it already). Choosing another tool, another sprite becoming
    // current, undo and redo end it.
    void endSelection();
    // Copies go into and pastes come from `clipboard` (which must stay), in
    // place of the editor's own, so that they outlive the editor.
    void useClipboard(doc::CellBlock& clipboard) { m_clipboard = &clipboard; }
    // Grid On / Grid Off; nothing when already in the asked state.
    void showGrid();
    void hideGrid();

    // Every pixel equal to the one under the cursor becomes `value`.
    void replaceColour(uint8_t value);

    // The frame block of the current sprite, the one shown.
    const uint8_t* framePixels() const;
    bool isGridVisible() const { return m_gridVisible; }
    // The index the editor paints with.
    uint8_t paintColour() const { return m_document.currentColour().index(); }

private:
    void onFrameChanged(int16_t frame, doc::Cell first, doc::Cell last) override;
    void onCurrentSpriteChanged(int16_t previous) override;
    void onUndone() override;
    void onRedone() override;

    static std::size_t index(OnionSkin neighbour) { return neighbour == OnionSkin::Previous ? 0 : 1; }
    // The onion skin's two colours in cell (k, j), on the two halves of its
    // checker; both 0 where it shows nothing there.
    std::array<uint8_t, 2> onionColours(int16_t k, int16_t j) const;
    // The half of the checker screen pixel (x, y) of cell (k, j) lies on. A
    // face of one pixel takes its cell's place in a checker of cells.
    int onionHalf(int16_t k, int16_t j, int x, int y) const;
    // The entries near colour 0, and the colour the onion skin shows them
    // against, chosen each time the whole editor is drawn so that every cell
    // on the screen is drawn alike.
    void chooseOnionContrast();

    // One event as the mouse reported it: selection, paint, pick.
    ui::EventResult handleOne(const input::Event& event);
    // After the cell cursor left cell `was`: what erasing its box there took
    // off drawn again (the onion skin's drawing, the axes, the frame).
    void redrawAfterCursor(doc::Cell was);
    // Cell (k, j) filled with its pixel and, where that is 0, the onion
    // skin's drawing.
    void drawCell(int16_t k, int16_t j);
    // What lies over the cells, drawn again after they were: the tool's
    // preview, the mirror's axes, the selection's frame, the cell cursor.
    void drawOverCells();
    // The onion skin's drawing in cell (k, j), if it has one.
    void drawOnion(int16_t k, int16_t j);
    // The mirror's axes over the cells, then the cursor over them; nothing
    // without a mirror.
    void drawMirrorAxes();
    // Paints, as held-button events, the first (when coming back in) and the
    // last point after (m_dragX, m_dragY) up to (x, y) that lie strictly
    // inside the editor, (x, y) itself only when `withLast`.
    void paintLine(int16_t x, int16_t y, bool withLast);
    // Runs `use` on the tool at work, then draws its preview.
    template <typename Use>
    void useTool(Use use);
    // The tool of a click with these modifiers.
    Tool* toolForPress(bool ctrlHeld, bool shiftHeld);
    // The tool at work, if any, is released on the cursor's cell.
    void releaseTool();
    // The cells of the last preview drawn again from the frame, then the
    // tool's preview now in the painting colour.
    void showPreview();
    // The selection's frame drawn where the selection now is, and taken off
    // where it was.
    void showFrame();
    // The frame's rectangle on the screen: on the grid lines around the box,
    // or without lines over the edge of its cells, as the cursor is.
    ui::Rect frameRect(const doc::CellBox& box) const;
    // The frame in light and dark dashes, which show on any colour.
    void drawFrame(const doc::CellBox& box);
    void eraseFrame(const doc::CellBox& box);

    // The frame block is columns x rows pixels, row after row.
    uint8_t pixel(int16_t k, int16_t j) const { return framePixels()[j * getColumns() + k]; }

    doc::Document& m_document;
    std::array<bool, 2> m_onion {};
    std::array<bool, 256> m_nearBackground {};
    uint8_t m_onionContrast { 0 };
    doc::Mirror m_mirror { doc::Mirror::Off };
    std::optional<doc::Cell> m_lastPainted {};
    PalettePicker* m_picker { nullptr };
    // One of each tool of the table, in its order; the one at work from a
    // press (or a key) to its release.
    std::span<const ToolRow> m_toolRows {};
    std::vector<std::unique_ptr<Tool>> m_tools {};
    Tool* m_tool { nullptr };
    // One of each tool of toolChoices(); the one a plain click works with.
    std::vector<std::unique_ptr<Tool>> m_choices {};
    std::size_t m_chosen { 0 };
    std::vector<doc::Cell> m_preview {};
    // The chosen tool that selects, and its place among the choices.
    SelectTool* m_select { nullptr };
    std::size_t m_selectChoice { 0 };
    // Where the selection's frame is drawn.
    std::optional<doc::CellBox> m_framed {};
    doc::CellBlock m_ownClipboard {};
    doc::CellBlock* m_clipboard { &m_ownClipboard };
    bool m_gridVisible { true };
    int16_t m_savedGridColour { 0 };
    // The last position of a drag that painted here, while its button is down.
    bool m_dragging { false };
    // The next held-button event comes back into the editor from outside.
    bool m_reentering { false };
    int16_t m_dragX { 0 };
    int16_t m_dragY { 0 };
};

}  // namespace bp::sprite
