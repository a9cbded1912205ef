/*
 * Each press paints from lastPainted and then moves it, so successive presses chain.
 */
#include "sprite/tools/LineTool.h"

#include "doc/Document.h"

namespace bp::sprite {

void LineTool::press(ToolContext& context, doc::Cell cell)
{
    context.paintCells(doc::lineCells(context.lastPainted.value_or(cell), cell));
    context.lastPainted = cell;
}

}  // namespace bp::sprite
