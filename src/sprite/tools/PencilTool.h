#pragma once

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// Paints the cell pressed and every cell a drag goes over (the drag's path
// reaches each cell in turn), as one stroke: one step of the history until
// the button is up.
class PencilTool final : public Tool {
public:
    void press(ToolContext& context, doc::Cell cell) override;
    void drag(ToolContext& context, doc::Cell cell) override;
};

}  // namespace bp::sprite
