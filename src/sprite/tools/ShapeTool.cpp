/*
 * Keeps two corners while the button is down and paints only at the release. m_from also marks
 * that a shape is being drawn: press sets it, release and cancel reset it. cells reads it
 * unchecked, so its callers test it first.
 */
#include "sprite/tools/ShapeTool.h"

#include "doc/Document.h"
#include "doc/ShapeCells.h"

namespace bp::sprite {

void ShapeTool::press(ToolContext& /*context*/, doc::Cell cell)
{
    m_from = cell;
    m_to = cell;
}

void ShapeTool::drag(ToolContext& /*context*/, doc::Cell cell) { m_to = cell; }

void ShapeTool::release(ToolContext& context, doc::Cell cell)
{
    // Reached without a corner after a cancel.
    if (!m_from)
        return;
    context.paintCells(cells(cell));
    context.lastPainted = cell;
    m_from.reset();
}

std::vector<doc::Cell> ShapeTool::preview() const { return m_from ? cells(m_to) : std::vector<doc::Cell> {}; }

bool ShapeTool::cancel()
{
    const bool drawing = m_from.has_value();
    m_from.reset();
    return drawing;
}

std::vector<doc::Cell> ShapeTool::cells(doc::Cell corner) const
{
    return m_shape == Shape::Rectangle ? doc::rectangleCells(*m_from, corner, m_filled)
                                       : doc::ellipseCells(*m_from, corner, m_filled);
}

}  // namespace bp::sprite
