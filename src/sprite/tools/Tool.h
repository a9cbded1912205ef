#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "doc/LineCells.h"
#include "doc/MirrorCells.h"

namespace bp::doc {
class Document;
}

namespace bp::sprite {

// What a tool works on: the document (it edits the current sprite), the
// colour it paints with, the cell the last painting ended on in the sprite
// edited (none before the first), which a tool that paints sets, and the
// centre lines its painting is mirrored about.
struct ToolContext {
    doc::Document& document;
    uint8_t colour;
    std::optional<doc::Cell>& lastPainted;
    doc::Mirror mirror { doc::Mirror::Off };

    // The cells and their mirror images in the current sprite, each once.
    std::vector<doc::Cell> mirrored(std::span<const doc::Cell> cells) const;
    // The edits of the document with the painting colour, each also on the
    // mirror images: the cell into the stroke's open step; the cells as one
    // step; the fill from the cell and from each of its images in turn (one
    // already filled by the one before stays), as one step, with the cells
    // changed.
    void paintCell(doc::Cell cell) const;
    void paintCells(std::span<const doc::Cell> cells) const;
    int fillArea(doc::Cell start) const;
};

// A tool of the pixel editor: what the left button does in the cells, from
// its press to its release, ending in an operation of the document. A key
// that uses a tool (on the cell under the cursor) is a press and a release
// on that cell at once.
class Tool {
public:
    virtual ~Tool() = default;

    // The left button pressed over `cell`.
    virtual void press(ToolContext& context, doc::Cell cell) = 0;
    // The button still down, the pointer over `cell`: each cell of the
    // drag's path in turn.
    virtual void drag(ToolContext& /*context*/, doc::Cell /*cell*/) {}
    // The button still down, the pointer back in the editor over `cell`
    // after it left it: a drag that does not join the cell before.
    virtual void reenter(ToolContext& context, doc::Cell cell) { drag(context, cell); }
    // The button let go; `cell` is the last one the pointer was over.
    virtual void release(ToolContext& /*context*/, doc::Cell /*cell*/) {}
    // The cells the editor draws over the sprite in the painting colour
    // while the tool works, as they are after the last press, drag or
    // release; none by default.
    virtual std::vector<doc::Cell> preview() const { return {}; }
    // The work since the press dropped, nothing painted (the right button
    // during a drag); whether there was any to drop.
    virtual bool cancel() { return false; }
    // Whether the rest of a press comes to the tool as a drag. A tool that
    // does all its work on the press spends the rest of it, so that nothing
    // under the pointer gets it.
    virtual bool drags() const { return true; }

protected:
    Tool() = default;
    Tool(const Tool&) = default;
    Tool& operator=(const Tool&) = default;
};

}  // namespace bp::sprite
