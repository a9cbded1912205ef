#include "sprite/tools/PencilTool.h"

#include "doc/Document.h"

namespace bp::sprite {

void PencilTool::press(ToolContext& context, doc::Cell cell)
{
    context.document.paintCell(cell, context.colour);
    context.lastPainted = cell;
}

void PencilTool::drag(ToolContext& context, doc::Cell cell) { press(context, cell); }

}  // namespace bp::sprite
