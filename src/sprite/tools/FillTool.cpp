/*
 * Fills on the press; only a fill that changed cells moves lastPainted.
 */
#include "sprite/tools/FillTool.h"

#include "doc/Document.h"

namespace bp::sprite {

void FillTool::press(ToolContext& context, doc::Cell cell)
{
    if (context.fillArea(cell) > 0)
        context.lastPainted = cell;
}

}  // namespace bp::sprite
