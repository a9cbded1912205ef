#pragma once

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// Fills, from the cell pressed, the area of its colour (cells that meet by
// an edge) with the painting colour, as one step; an area of that colour
// already is left alone and paints nothing.
class FillTool final : public Tool {
public:
    void press(ToolContext& context, doc::Cell cell) override;
    bool drags() const override { return false; }
};

}  // namespace bp::sprite
