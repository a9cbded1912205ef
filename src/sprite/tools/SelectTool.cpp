/*
 * Turns drags into a selection box and moves, copies, clears, pastes or flips its cells. The press
 * sets m_drag, which tells drag, release and cancel what is under way; copy, clear, paste and flip
 * do nothing until it is None again. While m_floating is set, m_cells and m_under both have the
 * box's size, and the sprite holds the first laid over the second.
 */
#include "sprite/tools/SelectTool.h"

#include <algorithm>
#include <utility>

#include "doc/Document.h"

namespace bp::sprite {

namespace {

// `at` moved as little as needed for a box of width x height there to lie
// inside the sprite (which it must fit).
doc::Cell fitted(const doc::Document& document, doc::Cell at, int16_t width, int16_t height)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // In a sprite 16 wide, a box 5 wide is kept at 0 to 11.
    const auto clamp = [](int value, int most) {
        return static_cast<int16_t>(std::clamp(value, 0, std::max(most, 0)));
    };
    return doc::Cell { clamp(at.k, document.spriteWidth() - width), clamp(at.j, document.spriteHeight() - height) };
}

}  // namespace

void SelectTool::press(ToolContext& context, doc::Cell cell)
{
    m_document = &context.document;
    if (m_box && m_box->contains(cell)) {
        // Must come before lift, which would otherwise keep floating cells that the sprite no
        // longer shows.
        settle(context.document);
        lift(context.document);
        m_drag = Drag::Moving;
        m_grab = cell;
        m_start = m_box->first;
        return;
    }
    end();
    m_drag = Drag::Marking;
    m_anchor = cell;
    m_reached = false;
    m_box = doc::CellBox { cell, cell };
}

void SelectTool::drag(ToolContext& context, doc::Cell cell)
{
    switch (m_drag) {
    case Drag::Marking:
        // Stays true once set, so a drag that returns to the pressed cell still selects that cell.
        m_reached = m_reached || cell != m_anchor;
        m_box = doc::CellBox::between(m_anchor, cell);
        break;
    case Drag::Moving:
        // Measured from the press, not from the last drag: a box at 4, grabbed at 6 with the
        // pointer now at 9, goes to 7.
        moveTo(context.document, fitted(context.document,
                                        doc::Cell { static_cast<int16_t>(m_start.k + cell.k - m_grab.k),
                                                    static_cast<int16_t>(m_start.j + cell.j - m_grab.j) },
                                        m_box->width(), m_box->height()));
        break;
    case Drag::None: break;
    }
}

void SelectTool::release(ToolContext& context, doc::Cell cell)
{
    drag(context, cell);
    // A click marks nothing: it only ended the selection before.
    if (m_drag == Drag::Marking && !m_reached)
        m_box.reset();
    if (m_drag == Drag::Moving)
        context.document.finishEdit();
    m_drag = Drag::None;
}

bool SelectTool::cancel()
{
    // m_drag is reset first, so the release that follows finds None and does nothing.
    switch (std::exchange(m_drag, Drag::None)) {
    case Drag::Marking:
        m_box.reset();
        return true;
    case Drag::Moving:
        // Uses the document kept by press, as cancel is given no context.
        moveTo(*m_document, m_start);
        m_document->finishEdit();
        return true;
    case Drag::None: break;
    }
    return false;
}

void SelectTool::end()
{
    m_box.reset();
    m_floating = false;
    m_cells = {};
    m_under = {};
    m_drag = Drag::None;
}

void SelectTool::settle(const doc::Document& document)
{
    // A difference means something else wrote into the box; moving on would then put back outdated
    // cells. The box stays selected.
    if (m_floating && document.cellsAt(*m_box) != m_cells.over(m_under)) {
        m_floating = false;
        m_cells = {};
        m_under = {};
    }
}

void SelectTool::lift(const doc::Document& document)
{
    if (m_floating)
        return;
    m_cells = document.cellsAt(*m_box);
    m_under = doc::CellBlock::filled(m_box->width(), m_box->height());
    m_floating = true;
}

void SelectTool::moveTo(doc::Document& document, doc::Cell at)
{
    if (at == m_box->first)
        return;
    // Order matters where the old and new places overlap: the cells under are put back first, so
    // that m_under is read without the floating cells in it.
    document.putCells(m_box->first, m_under, false);
    m_box = m_box->movedTo(at);
    m_under = document.cellsAt(*m_box);
    document.putCells(at, m_cells, true);
}

bool SelectTool::copy(const doc::Document& document, doc::CellBlock& clipboard)
{
    if (!m_box || m_drag != Drag::None)
        return false;
    settle(document);
    clipboard = m_floating ? m_cells : document.cellsAt(*m_box);
    return true;
}

void SelectTool::clear(doc::Document& document)
{
    if (!m_box || m_drag != Drag::None)
        return;
    m_floating = false;
    m_cells = {};
    m_under = {};
    document.putCells(m_box->first, doc::CellBlock::filled(m_box->width(), m_box->height()), false);
    document.finishEdit();
}

void SelectTool::paste(doc::Document& document, const doc::CellBlock& block, doc::Cell at)
{
    if (block.empty() || m_drag != Drag::None)
        return;
    end();
    // Cropped before it is placed, since fitted needs a box no larger than the sprite.
    m_cells = block.cropped(document.spriteWidth(), document.spriteHeight());
    m_box = doc::CellBox::sized(fitted(document, at, m_cells.width, m_cells.height), m_cells.width, m_cells.height);
    m_under = document.cellsAt(*m_box);
    m_floating = true;
    document.putCells(m_box->first, m_cells, true);
    document.finishEdit();
}

void SelectTool::flip(doc::Document& document, bool horizontally)
{
    if (!m_box || m_drag != Drag::None)
        return;
    settle(document);
    lift(document);
    if (horizontally)
        m_cells.flipHorizontally();
    else
        m_cells.flipVertically();
    // Flipping moves the colour 0 gaps too, so the cells under are restored first; the old picture
    // would otherwise show through the new gaps.
    document.putCells(m_box->first, m_under, false);
    document.putCells(m_box->first, m_cells, true);
    document.finishEdit();
}

}  // namespace bp::sprite
