/*
 * Passes the tools' painting on to the document, adding the images that the mirror and the
 * sprite's size give.
 */
#include "sprite/tools/Tool.h"

#include "doc/Document.h"

namespace bp::sprite {

std::vector<doc::Cell> ToolContext::mirrored(std::span<const doc::Cell> cells) const
{
    return doc::mirroredCells(cells, mirror, document.spriteWidth(), document.spriteHeight());
}

void ToolContext::paintCell(doc::Cell cell) const
{
    // A stroke's every cell comes here: without a mirror, the cell alone.
    if (mirror == doc::Mirror::Off) {
        document.paintCell(cell, colour);
        return;
    }
    for (const doc::Cell& each : doc::mirrorImages(cell, mirror, document.spriteWidth(), document.spriteHeight()))
        document.paintCell(each, colour);
}

// The images are gathered before the single call, so that they share one step with the cells.
void ToolContext::paintCells(std::span<const doc::Cell> cells) const { document.paintCells(mirrored(cells), colour); }

int ToolContext::fillArea(doc::Cell start) const
{
    const doc::MirrorImages starts = doc::mirrorImages(start, mirror, document.spriteWidth(), document.spriteHeight());
    // Only the first `count` images are passed on. FillTool tests the result to see whether
    // anything was painted.
    return document.fillAreas(std::span { starts.begin(), starts.count }, colour);
}

}  // namespace bp::sprite
