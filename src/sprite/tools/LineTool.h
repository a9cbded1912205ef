#pragma once

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// Paints the straight line from the last cell painted to the cell pressed
// (only that cell when none was painted yet), as one step.
class LineTool final : public Tool {
public:
    void press(ToolContext& context, doc::Cell cell) override;
    bool drags() const override { return false; }
};

}  // namespace bp::sprite
