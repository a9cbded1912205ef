#pragma once

#include <optional>

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// The shapes a shape tool draws.
enum class Shape : uint8_t { Rectangle, Ellipse };

// A rectangle or an ellipse from the cell pressed to the cell the button is
// let go over (its opposite corner), outlined or filled: previewed while the
// button is down, painted as one step at the release.
class ShapeTool final : public Tool {
public:
    ShapeTool(Shape shape, bool filled) : m_shape(shape), m_filled(filled) {}

    void press(ToolContext& context, doc::Cell cell) override;
    void drag(ToolContext& context, doc::Cell cell) override;
    void release(ToolContext& context, doc::Cell cell) override;
    std::vector<doc::Cell> preview() const override;
    bool cancel() override;

private:
    std::vector<doc::Cell> cells(doc::Cell corner) const;

    Shape m_shape;
    bool m_filled;
    // The corner pressed, and the cell the pointer is over, while the button is down.
    std::optional<doc::Cell> m_from {};
    doc::Cell m_to {};
};

}  // namespace bp::sprite
