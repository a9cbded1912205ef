#pragma once

#include <optional>

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// Paints the cell pressed and, for each cell the drag reaches, the cells of
// the line from the stroke's cell before (the line Shift+click paints, so
// that a fast move leaves no staircase; not across a way out of the editor
// and back), as one stroke: one step of the history until the button is up.
class PencilTool final : public Tool {
public:
    void press(ToolContext& context, doc::Cell cell) override;
    void drag(ToolContext& context, doc::Cell cell) override;
    void reenter(ToolContext& context, doc::Cell cell) override;
    void release(ToolContext& context, doc::Cell cell) override;

private:
    // The cell this stroke painted last; none between strokes.
    std::optional<doc::Cell> m_strokeLast {};
};

}  // namespace bp::sprite
