#include "sprite/tools/PencilTool.h"

#include "doc/Document.h"

namespace bp::sprite {

void PencilTool::press(ToolContext& context, doc::Cell cell)
{
    context.paintCell(cell);
    context.lastPainted = cell;
    m_strokeLast = cell;
}

void PencilTool::drag(ToolContext& context, doc::Cell cell)
{
    if (!m_strokeLast) {
        press(context, cell);
        return;
    }
    if (cell == *m_strokeLast)
        return;
    // Each cell after the last one painted into the stroke's open step, as
    // a cell the pointer reached.
    const doc::Cell from = *m_strokeLast;
    doc::forEachLineCell(from, cell, [&](doc::Cell each) {
        if (each != from)
            context.paintCell(each);
    });
    context.lastPainted = cell;
    m_strokeLast = cell;
}

void PencilTool::reenter(ToolContext& context, doc::Cell cell) { press(context, cell); }

void PencilTool::release(ToolContext& /*context*/, doc::Cell /*cell*/) { m_strokeLast.reset(); }

}  // namespace bp::sprite
