// The pixel editor's tools: which one a click or a key chooses, and the seam
// a tool of its own plugs into (press, drag, release, a preview over the
// cells, the document's operation at its end).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WidgetBench.h"
#include "doc/Document.h"
#include "platform/KeyCodes.h"
#include "sprite/tools/FillTool.h"
#include "sprite/tools/LineTool.h"
#include "sprite/tools/PencilTool.h"
#include "sprite/tools/ToolTable.h"

namespace bp::sprite {
namespace {

namespace key = platform::key;

using test::WidgetBench;

enum class Kind { Pencil, Line, Fill, None };

Kind kindOf(std::span<const ToolRow> rows, std::size_t row)
{
    if (row >= rows.size())
        return Kind::None;
    const std::unique_ptr<Tool> tool = rows[row].make();
    if (dynamic_cast<PencilTool*>(tool.get()) != nullptr)
        return Kind::Pencil;
    if (dynamic_cast<LineTool*>(tool.get()) != nullptr)
        return Kind::Line;
    if (dynamic_cast<FillTool*>(tool.get()) != nullptr)
        return Kind::Fill;
    return Kind::None;
}

struct ClickCase {
    bool ctrl;
    bool shift;
    Kind kind;
};

TEST(ToolTable, AClickChoosesByItsModifierCtrlFirst)
{
    for (const ClickCase c : { ClickCase { false, false, Kind::Pencil }, ClickCase { false, true, Kind::Line },
                               ClickCase { true, false, Kind::Fill }, ClickCase { true, true, Kind::Fill } }) {
        SCOPED_TRACE(std::to_string(c.ctrl) + std::to_string(c.shift));
        EXPECT_EQ(kindOf(toolRows(), toolForClick(toolRows(), c.ctrl, c.shift)), c.kind);
    }
}

TEST(ToolTable, KeysUseTheirTools)
{
    for (const auto& [code, kind] : { std::pair { key::LowerF, Kind::Fill }, std::pair { key::UpperF, Kind::Fill },
                                      std::pair { key::Enter, Kind::Pencil }, std::pair { key::Space, Kind::Pencil },
                                      std::pair { key::Esc, Kind::None }, std::pair { uint16_t { 0 }, Kind::None } }) {
        SCOPED_TRACE(code);
        EXPECT_EQ(kindOf(toolRows(), toolForKey(toolRows(), code)), kind);
    }
}

// A tool of the test's own, as a new tool would be: the outline of the box
// from the cell pressed to the cell the pointer is over, previewed while the
// button is down and painted as one step at the release.
class BoxTool final : public Tool {
public:
    void press(ToolContext&, doc::Cell cell) override { m_from = m_to = cell, m_down = true; }
    void drag(ToolContext&, doc::Cell cell) override { m_to = cell; }
    void release(ToolContext& context, doc::Cell cell) override
    {
        m_to = cell;
        context.document.paintCells(outline(), context.colour);
        m_down = false;
    }
    std::vector<doc::Cell> preview() const override { return m_down ? outline() : std::vector<doc::Cell> {}; }

    std::vector<doc::Cell> outline() const
    {
        std::vector<doc::Cell> cells;
        for (int16_t j = std::min(m_from.j, m_to.j); j <= std::max(m_from.j, m_to.j); ++j)
            for (int16_t k = std::min(m_from.k, m_to.k); k <= std::max(m_from.k, m_to.k); ++k)
                if (j == m_from.j || j == m_to.j || k == m_from.k || k == m_to.k)
                    cells.push_back(doc::Cell { k, j });
        return cells;
    }

private:
    doc::Cell m_from {};
    doc::Cell m_to {};
    bool m_down { false };
};

constexpr std::array kBoxRows = {
    ToolRow { ToolModifier::None, {}, [] { return std::unique_ptr<Tool> { std::make_unique<BoxTool>() }; } },
};

TEST(ToolSeam, AToolOfItsOwnPreviewsOverTheCellsAndEndsInOneStep)
{
    WidgetBench b(3, 24, 24);
    b.editor->setTools(kBoxRows);
    b.currentColour().set(33);
    b.sprites->frame(0)[3 * 24 + 3] = 9;  // inside the box: left alone
    b.editor->drawPixels();
    auto at = [&b](int16_t k, int16_t j) {
        int x = 0, y = 0;
        b.cellInterior(k, j, x, y);
        return std::pair { x + 2, y + 2 };
    };
    auto shown = [&b](int16_t k, int16_t j) {
        int x = 0, y = 0;
        b.cellInterior(k, j, x, y);
        return static_cast<int>(b.machine.pixel(x + 1, y + 1));
    };
    const auto [x1, y1] = at(2, 2);
    const auto [x2, y2] = at(5, 6);
    b.machine.moveTo(x1, y1).press().moveTo(x2, y2);
    b.run();
    // The preview: the outline in the cells, nothing in the sprite yet.
    EXPECT_EQ(shown(2, 2), 33);
    EXPECT_EQ(shown(5, 4), 33);
    EXPECT_EQ(shown(3, 6), 33);
    EXPECT_EQ(shown(3, 3), 9);
    EXPECT_EQ(b.sprites->frame(0)[2 * 24 + 2], 0);
    EXPECT_EQ(b.document->history().undoCount(), 0u);

    // Drawn back nearer: the cells the preview leaves show the sprite again.
    const auto [x3, y3] = at(4, 4);
    b.machine.moveTo(x3, y3);
    b.run();
    EXPECT_EQ(shown(5, 6), 0);
    EXPECT_EQ(shown(4, 4), 33);

    b.machine.release();
    b.run();
    const uint8_t* f = b.sprites->frame(0);
    EXPECT_EQ(f[2 * 24 + 2], 33);
    EXPECT_EQ(f[4 * 24 + 4], 33);
    EXPECT_EQ(f[2 * 24 + 4], 33);
    EXPECT_EQ(f[3 * 24 + 3], 9);
    EXPECT_EQ(f[6 * 24 + 5], 0);
    EXPECT_EQ(b.document->history().undoCount(), 1u);
    EXPECT_EQ(shown(4, 2), 33);
    EXPECT_EQ(shown(3, 3), 9);
    int tx = 0, ty = 0;
    b.thumbnailPixel(0, 4, 2, tx, ty);
    EXPECT_EQ(b.machine.pixel(tx, ty), 33);
}

}  // namespace
}  // namespace bp::sprite
