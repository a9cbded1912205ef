#pragma once

#include <optional>

#include "doc/CellBlock.h"
#include "sprite/tools/Tool.h"

namespace bp::sprite {

// A box of cells marked by a drag, which then stays until it is ended. A
// drag that starts inside it moves its cells: those it leaves become colour
// 0, and its colour 0 lets the cells under it show, as one step. Moved (or
// pasted, or flipped) cells float: they stay apart from the cells under
// them, which come back as they were when the selection moves on, until the
// selection ends or something else changes its cells (that puts them down
// where they are). The sprite always holds what the screen shows: a
// floating selection's cells are in it, so ending one writes nothing.
class SelectTool final : public Tool {
public:
    void press(ToolContext& context, doc::Cell cell) override;
    void drag(ToolContext& context, doc::Cell cell) override;
    void release(ToolContext& context, doc::Cell cell) override;
    // A box being marked is dropped; cells being moved go back to where the
    // press found them.
    bool cancel() override;

    // The box selected, or being marked; none.
    std::optional<doc::CellBox> selection() const { return m_box; }
    // Ends the selection, a floating one put down where it is.
    void end();

    // The selection's cells into `clipboard`: the floating ones as they are
    // (colour 0 too), or the sprite's; false without a selection.
    bool copy(const doc::Document& document, doc::CellBlock& clipboard);
    // Its cells become colour 0, as one step (floating cells are dropped and
    // those under them cleared too); the box stays selected.
    void clear(doc::Document& document);
    // `block` (its part that fits the sprite) floating with its top-left
    // cell at `at`, or as near as it fits, as one step; the selection
    // before is ended first.
    void paste(doc::Document& document, const doc::CellBlock& block, doc::Cell at);
    // The selection's cells mirrored left to right (or top to bottom) in its
    // box, floating over the cells under them, as one step.
    void flip(doc::Document& document, bool horizontally);

private:
    enum class Drag : uint8_t { None, Marking, Moving };

    // The floating cells put down if the sprite no longer shows them.
    void settle(const doc::Document& document);
    // The sprite's cells of the box lifted to float (those under them
    // becoming colour 0 once they move); nothing when they float already.
    void lift(const doc::Document& document);
    // The floating cells moved to have their top-left cell at `at`: those
    // under them put back, the ones under the new place kept.
    void moveTo(doc::Document& document, doc::Cell at);

    std::optional<doc::CellBox> m_box {};
    // While the selection floats: its cells, and those of the sprite under them.
    bool m_floating { false };
    doc::CellBlock m_cells {};
    doc::CellBlock m_under {};

    Drag m_drag { Drag::None };
    // Marking: the cell pressed, and whether the drag reached another one.
    doc::Cell m_anchor {};
    bool m_reached { false };
    // Moving: the cell pressed and where the box was then, in the document pressed.
    doc::Cell m_grab {};
    doc::Cell m_start {};
    doc::Document* m_document { nullptr };
};

}  // namespace bp::sprite
