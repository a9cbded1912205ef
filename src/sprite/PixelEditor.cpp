#include "sprite/PixelEditor.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gfx/ColourDistance.h"
#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "input/Input.h"
#include "sprite/PalettePicker.h"
#include "sprite/tools/SelectTool.h"
#include "ui/Colours.h"
#include "ui/InterfaceColours.h"

namespace bp::sprite {

PixelEditor::PixelEditor(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour,
                         int16_t cursorColour, doc::Document& document, PalettePicker* picker,
                         gfx::Surface surface)
    : SelectGrid(columns, rows, rect, gridColour, cursorColour, surface)
    , m_document(document)
    , m_picker(picker)
    , m_savedGridColour(gridColour)
{
    setTools(toolRows());
    for (const ToolChoice& choice : toolChoices()) {
        m_choices.push_back(choice.make());
        if (auto* select = dynamic_cast<SelectTool*>(m_choices.back().get())) {
            m_select = select;
            m_selectChoice = m_choices.size() - 1;
        }
    }
    m_document.addObserver(*this);
}

void PixelEditor::setTools(std::span<const ToolRow> rows)
{
    m_tool = nullptr;
    m_toolRows = rows;
    m_tools.clear();
    for (const ToolRow& row : rows)
        m_tools.push_back(row.make());
}

bool PixelEditor::chooseTool(uint16_t code)
{
    const std::size_t choice = choiceForKey(toolChoices(), code);
    if (choice >= m_choices.size())
        return false;
    if (choice != m_selectChoice)
        endSelection();
    m_chosen = choice;
    return true;
}

Tool* PixelEditor::toolForPress(bool ctrlHeld, bool shiftHeld)
{
    const std::size_t row = toolForClick(m_toolRows, ctrlHeld, shiftHeld);
    // The pencil chosen: the table's own plain tool.
    if (m_toolRows[row].click != ToolModifier::None || m_chosen == 0)
        return m_tools[row].get();
    return m_choices[m_chosen].get();
}

PixelEditor::~PixelEditor() { m_document.removeObserver(*this); }

const uint8_t* PixelEditor::framePixels() const { return m_document.sprites().frame(m_document.currentSprite()); }

int16_t PixelEditor::onionIndex(OnionSkin neighbour) const
{
    if (!showsOnionSkin(neighbour))
        return -1;
    const int16_t current = m_document.currentSprite();
    const auto under = static_cast<int16_t>(neighbour == OnionSkin::Previous ? current - 1 : current + 1);
    return under >= 0 && under < m_document.spriteCount() ? under : int16_t { -1 };
}

const uint8_t* PixelEditor::onionPixels(OnionSkin neighbour) const
{
    const int16_t under = onionIndex(neighbour);
    return under < 0 ? nullptr : m_document.sprites().frame(under);
}

void PixelEditor::setOnionSkin(OnionSkin neighbour, bool on)
{
    if (on == showsOnionSkin(neighbour))
        return;
    m_onion[index(neighbour)] = on;
    drawPixels();
    drawOverCells();
}

void PixelEditor::setMirror(doc::Mirror mirror)
{
    if (mirror == m_mirror)
        return;
    m_mirror = mirror;
    // The grid lines too: an axis may lie on one. A shape being dragged
    // comes back with the new mode's images at the next poll, which a held
    // button always brings.
    show();
}

std::string PixelEditor::modeName() const
{
    static constexpr std::array<std::string_view, 4> kMirrorNames = { "", "mirror left-right", "mirror top-bottom",
                                                                      "mirror both ways" };
    const std::string_view mirror = kMirrorNames[static_cast<std::size_t>(m_mirror)];
    if (mirror.empty())
        return m_chosen == 0 ? std::string {} : std::string(toolName());
    return std::string(toolName()) + ", " + std::string(mirror);
}

void PixelEditor::drawMirrorAxes()
{
    const bool upright = m_mirror == doc::Mirror::LeftRight || m_mirror == doc::Mirror::Both;
    const bool level = m_mirror == doc::Mirror::TopBottom || m_mirror == doc::Mirror::Both;
    if (!upright && !level)
        return;
    input::PointerSuspended hidden;
    // Through the middle of the grid: on the line between the two middle
    // columns (rows) of an even side, through the middle cell's middle of an
    // odd one. Dashes of white and black, two pixels each (placed by the
    // screen's coordinates, so that every redraw puts them alike), show on
    // any colour; the grid's outer lines stay.
    const ui::Rect& r = getRect();
    const auto across = static_cast<int16_t>(r.x1 + getColumns() * getCellWidth() / 2);
    const auto down = static_cast<int16_t>(r.y1 + getRows() * getCellHeight() / 2);
    const auto dash = [](int16_t at) { return ui::shown((at / 2) % 2 == 0 ? 15 : 0); };
    for (auto y = static_cast<int16_t>(r.y1 + 1); upright && y < r.y2; ++y)
        gfx::drawVLine(across, y, y, dash(y), getSurface());
    for (auto x = static_cast<int16_t>(r.x1 + 1); level && x < r.x2; ++x)
        gfx::drawHLine(x, down, x, dash(x), getSurface());
    drawCellCursor();
}

void PixelEditor::chooseOnionContrast()
{
    // Nearer than this (in CIELAB) to colour 0, a colour on every other pixel
    // of colour 0 hardly shows: dark outlines on a black background.
    constexpr double kNear = 32.0 * 32.0;
    using platform::ColourTable;
    const gfx::ConstPalette palette = m_document.palette();
    const auto lab = [&palette](std::size_t i) {
        return gfx::labOf(ColourTable::eightBit(palette[3 * i]), ColourTable::eightBit(palette[3 * i + 1]),
                          ColourTable::eightBit(palette[3 * i + 2]));
    };
    const gfx::Lab background = lab(0);
    for (std::size_t i = 0; i < m_nearBackground.size(); ++i)
        m_nearBackground[i] = gfx::labDistance(lab(i), background) < kNear;
    // The interface's dark grey, or its light grey where the dark one is near
    // colour 0 too.
    const uint16_t dark = ui::shown(ui::kWidgetColours.dark);
    m_onionContrast = static_cast<uint8_t>(m_nearBackground[dark] ? ui::shown(ui::kWidgetColours.face) : dark);
}

std::array<uint8_t, 2> PixelEditor::onionColours(int16_t k, int16_t j) const
{
    if (pixel(k, j) != 0)
        return {};
    const auto at = [&](OnionSkin neighbour) {
        const uint8_t* under = onionPixels(neighbour);
        return under == nullptr ? uint8_t { 0 } : under[j * getColumns() + k];
    };
    const uint8_t before = at(OnionSkin::Previous);
    const uint8_t after = at(OnionSkin::Next);
    if (before != 0 && after != 0 && before != after)
        return { before, after };
    const uint8_t shown = before != 0 ? before : after;
    if (shown == 0)
        return {};
    return { shown, m_nearBackground[shown] ? m_onionContrast : uint8_t { 0 } };
}

int PixelEditor::onionHalf(int16_t k, int16_t j, int x, int y) const
{
    const int g = m_gridVisible ? 1 : 0;
    if (getCellWidth() - g == 1 && getCellHeight() - g == 1)
        return (k + j) & 1;
    return (x + y) & 1;
}

uint8_t PixelEditor::faceColour(int16_t k, int16_t j, int x, int y) const
{
    const std::array<uint8_t, 2> onion = onionColours(k, j);
    if (onion[0] == 0)
        return pixel(k, j);
    return onion[static_cast<std::size_t>(onionHalf(k, j, x, y))];
}

void PixelEditor::onFrameChanged(int16_t frame, doc::Cell first, doc::Cell last)
{
    if (frame != m_document.currentSprite() && frame != onionIndex(OnionSkin::Previous) &&
        frame != onionIndex(OnionSkin::Next))
        return;
    input::PointerSuspended hidden;
    for (int16_t j = first.j; j <= last.j; ++j)
        for (int16_t k = first.k; k <= last.k; ++k)
            drawCell(k, j);
    // A shape being dragged stays over the cells an undo or redo changes.
    // Without grid lines the cells cover the cursor's box and the frame;
    // with them they leave the lines those lie on alone, but the axes cross
    // the frame. A plain stroke has nothing over its cells to draw again.
    if (!m_preview.empty() || m_mirror != doc::Mirror::Off || !m_gridVisible)
        drawOverCells();
}

void PixelEditor::onCurrentSpriteChanged(int16_t /*previous*/)
{
    m_lastPainted.reset();
    endSelection();
    drawPixels();
    drawOverCells();
}

void PixelEditor::onUndone() { endSelection(); }

void PixelEditor::onRedone() { endSelection(); }

void PixelEditor::show()
{
    SelectGrid::show();
    drawPixels();
    m_framed = selection();
    if (m_framed)
        drawFrame(*m_framed);
    drawCellCursor();
}

void PixelEditor::drawPixels()
{
    if (m_onion[0] || m_onion[1])
        chooseOnionContrast();
    input::PointerSuspended hidden;
    for (int16_t j = 0; j < getRows(); ++j)
        for (int16_t k = 0; k < getColumns(); ++k)
            drawCell(k, j);
    drawMirrorAxes();
}

void PixelEditor::drawOverCells()
{
    input::PointerSuspended hidden;
    const int16_t g = m_gridVisible ? 1 : 0;
    for (const doc::Cell& cell : m_preview)
        fillCell(cell.k, cell.j, g, paintColour());
    drawMirrorAxes();
    if (m_framed)
        drawFrame(*m_framed);
    drawCellCursor();
}

void PixelEditor::drawCell(int16_t k, int16_t j)
{
    // With the lines off each cell also covers its right and bottom line.
    fillCell(k, j, m_gridVisible ? 1 : 0, pixel(k, j));
    if (m_onion[0] || m_onion[1])
        drawOnion(k, j);
}

void PixelEditor::drawOnion(int16_t k, int16_t j)
{
    const std::array<uint8_t, 2> onion = onionColours(k, j);
    if (onion[0] == 0)
        return;
    const int g = m_gridVisible ? 1 : 0;
    const int left = x1() + k * getCellWidth() + 1;
    const int top = y1() + j * getCellHeight() + 1;
    const gfx::Surface surface = getSurface();
    for (int y = top; y <= y1() + (j + 1) * getCellHeight() - g; ++y)
        for (int x = left; x <= x1() + (k + 1) * getCellWidth() - g; ++x)
            surface[y * gfx::kSurfaceWidth + x] = onion[static_cast<std::size_t>(onionHalf(k, j, x, y))];
}

ui::EventResult PixelEditor::handleEvent(const input::Event& event)
{
    if (event.isMouse() && event.leftHeld() && !event.leftPressed() && m_dragging)
        paintLine(event.x(), event.y(), false);
    const ui::EventResult result = handleOne(event);
    if (event.isMouse() || event.kind() == input::EventKind::None) {
        if (!event.leftDown())
            releaseTool();
        m_dragging = event.leftDown() && (m_tool == nullptr || m_tool->drags());
        m_dragX = event.x();
        m_dragY = event.y();
    }
    return result;
}

bool PixelEditor::dropShape()
{
    if (m_tool == nullptr || !m_tool->cancel())
        return false;
    m_tool = nullptr;
    m_dragging = false;
    showPreview();
    showFrame();
    input::devices().spendPress();
    return true;
}

bool PixelEditor::isShaping() const
{
    return m_dragging && (!m_preview.empty() || (m_tool != nullptr && m_tool == m_select));
}

void PixelEditor::followPointer(const input::Event& event)
{
    if (event.isKey())
        return;
    if (!event.leftDown()) {
        releaseTool();
        m_dragging = false;
        return;
    }
    if (!m_dragging)
        return;
    paintLine(event.x(), event.y(), true);
    m_dragX = event.x();
    m_dragY = event.y();
}

void PixelEditor::paintLine(int16_t x, int16_t y, bool withLast)
{
    // Strictly inside, as the main screen decides which events are the editor's.
    // The editor is a rectangle, so the screen line from the last position
    // meets it in one run: the run's first pixel (where it comes back in) and
    // last go to the tool, which paints the cells between as the line
    // Shift+click paints. Cells visited pixel by pixel would make a staircase.
    const ui::Rect& r = getRect();
    const auto inside = [&r](doc::Cell p) { return p.k > r.x1 && p.k < r.x2 && p.j > r.y1 && p.j < r.y2; };
    const std::vector<doc::Cell> points = doc::lineCells(doc::Cell { m_dragX, m_dragY }, doc::Cell { x, y });
    const auto first = std::find_if(points.begin() + 1, points.end(), inside);
    if (first == points.end())
        return;
    const auto last = std::find_if(points.rbegin(), points.rend(), inside).base() - 1;
    const auto deliver = [&](doc::Cell p) {
        if (withLast || p.k != x || p.j != y)
            handleOne(input::Event::mouse(input::mouse_bits::LeftHeld, p.k, p.j));
    };
    m_reentering = !inside(points.front());
    if (m_reentering)
        deliver(*first);
    if (last != first || !m_reentering)
        deliver(*last);
}

void PixelEditor::redrawAfterCursor(doc::Cell was)
{
    // Without grid lines the cursor's box lay on the cell's face, and
    // erasing it left colour 0 on the onion skin's drawing there.
    if (!m_gridVisible) {
        input::PointerSuspended hidden;
        drawOnion(was.k, was.j);
    }
    // Erasing the box took the axes off the cells under it, and may have
    // taken a part of the selection's frame.
    drawMirrorAxes();
    if (m_framed) {
        input::PointerSuspended hidden;
        drawFrame(*m_framed);
        drawCellCursor();
    }
}

ui::EventResult PixelEditor::handleOne(const input::Event& event)
{
    // With the lines off, erasing the cursor gives the cell its own colour back.
    const auto erase = static_cast<int16_t>(m_gridVisible ? ui::shown(getColour()) : pixel(getCol(), getRow()));
    const doc::Cell was { getCol(), getRow() };
    ui::EventResult result = followEvent(event, erase);
    const doc::Cell cell { getCol(), getRow() };
    if (cell != was)
        redrawAfterCursor(was);

    if (event.isMouse() && event.leftPressed()) {
        // The press chooses the tool; a tool that works on the press alone
        // spends the rest of it.
        m_tool = toolForPress(event.ctrlHeld(), event.shifted());
        useTool([&](Tool& tool, ToolContext& context) { tool.press(context, cell); });
        if (!m_tool->drags())
            input::devices().spendPress();
        result = ui::EventResult::handled();
    } else if (event.isMouse() && event.leftDown()) {
        // A drag that came in from elsewhere paints as a plain press would.
        if (m_tool == nullptr)
            m_tool = toolForPress(false, false);
        const bool back = std::exchange(m_reentering, false);
        useTool([&](Tool& tool, ToolContext& context) {
            if (back)
                tool.reenter(context, cell);
            else
                tool.drag(context, cell);
        });
        result = ui::EventResult::handled();
    } else if (const std::size_t row = toolForKey(m_toolRows, event.keyCode()); event.isKey() && row < m_tools.size()) {
        m_tool = m_tools[row].get();
        useTool([&](Tool& tool, ToolContext& context) { tool.press(context, cell); });
        releaseTool();
        result = ui::EventResult::handled();
    }
    // The right button during a shape's drag drops the shape, and the rest
    // of the press with it.
    if (event.isMouse() && event.rightPressed() && dropShape())
        return ui::EventResult::handled();
    if ((event.isMouse() && (event.rightPressed() || event.rightReleased())) || event.isKey(platform::key::Esc)) {
        const uint8_t picked = pixel(getCol(), getRow());
        m_document.currentColour().set(picked);
        const int16_t columns = m_picker->getColumns();
        m_picker->selectCell(static_cast<int16_t>(picked % columns), static_cast<int16_t>(picked / columns));
        result = ui::EventResult::handled();
    }
    return result;
}

template <typename Use>
void PixelEditor::useTool(Use use)
{
    ToolContext context { m_document, paintColour(), m_lastPainted, m_mirror };
    use(*m_tool, context);
    showPreview();
    showFrame();
}

void PixelEditor::releaseTool()
{
    if (m_tool == nullptr)
        return;
    useTool([this](Tool& tool, ToolContext& context) { tool.release(context, doc::Cell { getCol(), getRow() }); });
    m_tool = nullptr;
}

void PixelEditor::showPreview()
{
    std::vector<doc::Cell> cells = m_tool == nullptr ? std::vector<doc::Cell> {} : m_tool->preview();
    if (m_mirror != doc::Mirror::Off && !cells.empty())
        cells = doc::mirroredCells(cells, m_mirror, getColumns(), getRows());
    if (cells == m_preview)
        return;
    input::PointerSuspended hidden;
    for (const doc::Cell& cell : m_preview)
        drawCell(cell.k, cell.j);
    const int16_t g = m_gridVisible ? 1 : 0;
    for (const doc::Cell& cell : cells)
        fillCell(cell.k, cell.j, g, paintColour());
    drawMirrorAxes();
    drawCellCursor();
    m_preview = cells;
}

std::optional<doc::CellBox> PixelEditor::selection() const
{
    return m_select != nullptr ? m_select->selection() : std::nullopt;
}

void PixelEditor::copySelection()
{
    if (m_select != nullptr)
        m_select->copy(m_document, *m_clipboard);
}

void PixelEditor::cutSelection()
{
    if (m_select != nullptr && m_select->copy(m_document, *m_clipboard))
        clearSelection();
}

void PixelEditor::pasteClipboard()
{
    if (m_select == nullptr || m_clipboard->empty())
        return;
    m_chosen = m_selectChoice;
    m_select->paste(m_document, *m_clipboard, doc::Cell { getCol(), getRow() });
    showFrame();
}

void PixelEditor::clearSelection()
{
    if (m_select != nullptr)
        m_select->clear(m_document);
}

void PixelEditor::flipSelection(bool horizontally)
{
    if (m_select != nullptr)
        m_select->flip(m_document, horizontally);
}

void PixelEditor::endSelection()
{
    if (m_select == nullptr)
        return;
    m_select->end();
    showFrame();
}

void PixelEditor::showFrame()
{
    const std::optional<doc::CellBox> box = selection();
    if (box == m_framed)
        return;
    input::PointerSuspended hidden;
    if (m_framed)
        eraseFrame(*m_framed);
    // The axes where the frame was, the new frame over them.
    drawMirrorAxes();
    m_framed = box;
    if (m_framed)
        drawFrame(*m_framed);
    drawCellCursor();
}

ui::Rect PixelEditor::frameRect(const doc::CellBox& box) const
{
    const int16_t inset = m_gridVisible ? 0 : 1;
    return ui::Rect { static_cast<int16_t>(x1() + box.first.k * getCellWidth() + inset),
                      static_cast<int16_t>(y1() + box.first.j * getCellHeight() + inset),
                      static_cast<int16_t>(x1() + (box.last.k + 1) * getCellWidth()),
                      static_cast<int16_t>(y1() + (box.last.j + 1) * getCellHeight()) };
}

void PixelEditor::drawFrame(const doc::CellBox& box)
{
    const ui::Rect r = frameRect(box);
    const uint8_t light = static_cast<uint8_t>(ui::shown(15));
    const uint8_t dark = static_cast<uint8_t>(ui::shown(0));
    gfx::Surface surface = getSurface();
    // Dashes two pixels long, light and dark in turn, running round the box.
    const auto dot = [&](int16_t x, int16_t y) {
        surface[y * gfx::kSurfaceWidth + x] = ((x + y) / 2) % 2 == 0 ? light : dark;
    };
    for (int16_t x = r.x1; x <= r.x2; ++x) {
        dot(x, r.y1);
        dot(x, r.y2);
    }
    for (int16_t y = r.y1; y <= r.y2; ++y) {
        dot(r.x1, y);
        dot(r.x2, y);
    }
}

void PixelEditor::eraseFrame(const doc::CellBox& box)
{
    if (m_gridVisible) {
        // The frame lies on grid lines only.
        const ui::Rect r = frameRect(box);
        const uint16_t line = ui::shown(getColour());
        gfx::drawHLine(r.x1, r.y1, r.x2, line, getSurface());
        gfx::drawHLine(r.x1, r.y2, r.x2, line, getSurface());
        gfx::drawVLine(r.x1, r.y1, r.y2, line, getSurface());
        gfx::drawVLine(r.x2, r.y1, r.y2, line, getSurface());
        return;
    }
    // Without lines it covers the edge of the box's outer cells.
    for (int16_t k = box.first.k; k <= box.last.k; ++k) {
        drawCell(k, box.first.j);
        drawCell(k, box.last.j);
    }
    for (int16_t j = box.first.j; j <= box.last.j; ++j) {
        drawCell(box.first.k, j);
        drawCell(box.last.k, j);
    }
}

void PixelEditor::showGrid()
{
    // The early return also keeps the cursor box right: a second call would shift its left and top
    // edges once more.
    if (m_gridVisible)
        return;
    const ui::Rect cursor = cursorRect();
    // Takes the left and top edges back onto the grid lines, undoing the shift made by hideGrid.
    setCursorRect(ui::Rect { static_cast<int16_t>(cursor.x1 - 1), static_cast<int16_t>(cursor.y1 - 1), cursor.x2, cursor.y2 });
    setColour(m_savedGridColour);
    m_gridVisible = true;
    show();
}

void PixelEditor::hideGrid()
{
    if (!m_gridVisible)
        return;
    const ui::Rect cursor = cursorRect();
    // Without lines a cell's picture begins one pixel after its left and top border, so the box
    // shrinks to fit it. Later moves go by whole cells and keep this offset.
    setCursorRect(ui::Rect { static_cast<int16_t>(cursor.x1 + 1), static_cast<int16_t>(cursor.y1 + 1), cursor.x2, cursor.y2 });
    setColour(0);
    // Must change before show, because drawCell reads it to decide whether to cover the lines.
    m_gridVisible = false;
    show();
}

void PixelEditor::replaceColour(uint8_t value)
{
    m_document.replaceColour(pixel(getCol(), getRow()), value);
}

}  // namespace bp::sprite
