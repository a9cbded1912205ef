/*
 * Joins the pixel editor to the document's cell algorithms: each tool takes the cursor's cell from
 * the editor, lets an algorithm find the cells and leaves the drawing to the editor.
 */
#include "shell/PaintTools.h"

#include <optional>
#include <vector>

#include "doc/FloodFill.h"
#include "doc/LineCells.h"
#include "sprite/PixelEditor.h"

namespace bp::shell {

void fillFromCursor(sprite::PixelEditor& editor)
{
    const ui::GridCell start { editor.getCol(), editor.getRow() };
    // The fill writes straight into the frame's pixels, so the screen needs its own update,
    // skipped when the count is zero.
    if (doc::floodFill(editor.getFramePixels(), editor.getColumns(), editor.getRows(), start.k, start.j,
                       editor.paintColour()) > 0)
        editor.showFillFrom(start);
}

void lineToCursor(sprite::PixelEditor& editor)
{
    const ui::GridCell to { editor.getCol(), editor.getRow() };
    const ui::GridCell from = editor.lastPainted().value_or(to);
    std::vector<ui::GridCell> cells;
    for (const doc::Cell& c : doc::lineCells(doc::Cell { from.k, from.j }, doc::Cell { to.k, to.j }))
        cells.push_back(ui::GridCell { c.k, c.j });
    editor.paintCells(cells);
}

}  // namespace bp::shell
