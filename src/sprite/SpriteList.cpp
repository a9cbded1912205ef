/*
 * Lays out a thumbnail for every sprite at construction, sharing one set of places among the
 * pages, and afterwards draws the page that holds the current sprite. Clicks and page keys don't
 * move the marks themselves: they ask the document to select a sprite, and onCurrentSpriteChanged
 * then moves the marks or turns the page. Drawing relies on m_currentPage being the current
 * sprite's page, which that method maintains. A preview frame may stand in for the current
 * sprite's own picture, so drawing code asks frameShownAt what belongs in a place.
 */
#include "sprite/SpriteList.h"

#include <algorithm>
#include <string>

#include "doc/Document.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::sprite {

namespace {

// The font's up- and down-arrow glyphs.
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;

}  // namespace

SpriteList::SpriteList(const ui::Rect& rect, const ui::Colours& colours, int16_t bevelWidth,
                       const ui::DrawContext& context, int16_t textColour, doc::Document& document)
    : TextPanel(rect, colours, bevelWidth, false, context, ui::Caption { "", textColour })
    , m_spriteCount(document.spriteCount())
    , m_document(document)
{
    const doc::SpriteSet* sprites = &document.sprites();
    const int16_t x1 = rect.x1;
    const int16_t y1 = rect.y1;
    const int16_t x2 = rect.x2;
    const int16_t y2 = rect.y2;
    const gfx::Font* font = context.font;
    const int16_t b = bevelWidth;
    const int16_t fw = font->glyphWidth;
    const int16_t fh = font->glyphHeight;
    // A thumbnail is the sprite plus a bevel on both sides. With 16 x 16 sprites, a bevel of 1 and
    // an 8 x 8 font, pw and ph are 18, the gaps hg and vg are 15 and the margin m is 9; the number
    // under each thumbnail goes in the vertical gap.
    const auto pw = static_cast<int16_t>(sprites->width() + 2 * b);
    const auto ph = static_cast<int16_t>(sprites->height() + 2 * b);
    const auto hg = static_cast<int16_t>(2 * fw - 1);
    const auto vg = static_cast<int16_t>(2 * fh - 1);
    const auto m = static_cast<int16_t>(fh + 1);
    const auto right = static_cast<int16_t>(x2 - (2 * fw - 1));  // room for the buttons
    const auto bottom = static_cast<int16_t>(y2 - m);

    const auto buttonLeft = static_cast<int16_t>(x2 - b - fw - 4);
    const std::string up(1, kUpArrow);
    const std::string down(1, kDownArrow);
    m_upButton = std::make_unique<ui::TextPanel>(
        ui::Rect { buttonLeft, static_cast<int16_t>(y1 + b), static_cast<int16_t>(x2 - b),
                   static_cast<int16_t>(y1 + b + fh + 4) },
        colours, b, true, context, ui::Caption { up, textColour });
    m_downButton = std::make_unique<ui::TextPanel>(
        ui::Rect { buttonLeft, static_cast<int16_t>(y2 - b - fh - 4), static_cast<int16_t>(x2 - b),
                   static_cast<int16_t>(y2 - b) },
        colours, b, true, context, ui::Caption { down, textColour });

    // Thumbnails row by row; a row that would stick out at the bottom starts a
    // new page at the top, and every page uses the same places.
    auto left = static_cast<int16_t>(x1 + m);
    auto top = static_cast<int16_t>(y1 + m);
    bool firstRowFull = false;
    m_thumbnails.reserve(static_cast<std::size_t>(m_spriteCount > 0 ? m_spriteCount : 0));
    for (int16_t i = 0; i < m_spriteCount; ++i) {
        // Right and bottom edges are inclusive, hence the -1: 18 pixels from 9 end at 26.
        m_thumbnails.push_back(std::make_unique<ui::BevelPanel>(
            ui::Rect { left, top, static_cast<int16_t>(left + pw - 1), static_cast<int16_t>(top + ph - 1) }, colours, b,
            false, context.surface));
        // Leaving before the position advances keeps a last page that is exactly full from opening
        // an empty one after it.
        if (i == m_spriteCount - 1)
            break;
        left = static_cast<int16_t>(left + pw + hg);
        // Counted before the wrap test, so the thumbnail that ends the row is included. With the
        // sizes above, x1 = 0 and right = 84, the second thumbnail starts at 42; the next would
        // start at 75 and end at 92, so the row wraps with 2 columns.
        if (!firstRowFull)
            ++m_pageColumns;
        if (left + pw - 1 > right) {
            firstRowFull = true;
            left = static_cast<int16_t>(x1 + m);
            top = static_cast<int16_t>(top + ph + vg);
            // Rows are counted on the first page alone. The row is added before it is known to
            // fit, and taken back below if it opens a new page instead.
            if (m_pageCount == 1)
                ++m_pageRows;
            if (top + ph - 1 > bottom) {
                top = static_cast<int16_t>(y1 + m);
                if (m_pageCount == 1)
                    --m_pageRows;
                ++m_pageCount;
            }
        }
    }
    if (!firstRowFull) {
        // All in one row: the page holds as many places as fit in the row.
        m_pageColumns = 0;
        // The loop above counted sprites, not places. In the same example 2 sprites leave the
        // count at 1, while this finds ends at 26 and 59 within 84 and 92 beyond it, giving 2.
        while (x1 + m + m_pageColumns * (pw + hg) + pw - 1 <= right)
            ++m_pageColumns;
    }
    m_perPage = static_cast<int16_t>(m_pageColumns * m_pageRows);
    // Integer division gives the page: with 4 places, sprite 5 is on page 1, counting from 0.
    m_currentPage = static_cast<int16_t>(currentSprite() / m_perPage);
    // Registered last, because the reports use the thumbnails and m_perPage set up above.
    m_document.addObserver(*this);
}

// The document must stop reporting to this list before its members are destroyed.
SpriteList::~SpriteList() { m_document.removeObserver(*this); }

int16_t SpriteList::currentSprite() const { return m_document.currentSprite(); }

void SpriteList::framePosition(int16_t i, int16_t& x, int16_t& y) const
{
    const ui::Rect& panel = m_thumbnails[static_cast<std::size_t>(i)]->getRect();
    x = static_cast<int16_t>(panel.x1 + getBevelWidth());
    y = static_cast<int16_t>(panel.y1 + getBevelWidth());
}

void SpriteList::drawInPlace(int16_t i, int16_t frame) const
{
    input::PointerSuspended hidden;
    int16_t x = 0, y = 0;
    framePosition(i, x, y);
    m_document.sprites().putFrame(frame, x, y, getSurface());
}

int16_t SpriteList::frameShownAt(int16_t i) const
{
    return m_previewFrame && i == currentSprite() ? *m_previewFrame : i;
}

void SpriteList::showPreview(int16_t frame)
{
    // A frame out of range is ignored and leaves a running preview as it is. A valid one is
    // remembered even while the panel is hidden, so the next show draws it.
    if (frame < 0 || frame >= m_spriteCount)
        return;
    m_previewFrame = frame;
    if (isVisible())
        drawInPlace(currentSprite(), frame);
}

void SpriteList::endPreview()
{
    if (!m_previewFrame)
        return;
    m_previewFrame.reset();
    if (isVisible())
        drawInPlace(currentSprite(), currentSprite());
}

void SpriteList::show()
{
    input::PointerSuspended hidden;
    TextPanel::show();
    // With 4 places a page, page 1 starts at sprite 4; if there are 6 sprites, the loop ends after
    // sprite 5.
    const auto first = static_cast<int16_t>(m_currentPage * m_perPage);
    for (int16_t i = first; i < first + m_perPage && i < m_spriteCount; ++i) {
        ui::BevelPanel& panel = *m_thumbnails[static_cast<std::size_t>(i)];
        panel.show();
        int16_t x = 0, y = 0;
        framePosition(i, x, y);
        m_document.sprites().putFrame(frameShownAt(i), x, y, getSurface());
        const ui::Rect& place = panel.getRect();
        gfx::drawText(*getFont(), place.x1, static_cast<int16_t>(place.y2 + 2), static_cast<uint8_t>(ui::shown(getTextColour())),
                      std::to_string(i + 1).c_str(), getSurface());
    }
    // The current sprite is on this page, so its frame was just drawn raised and can be sunk now.
    m_thumbnails[static_cast<std::size_t>(currentSprite())]->sink();
    // Both go first, so a button without a page in its direction stays off: on the first of two
    // pages just the down arrow returns.
    m_upButton->hide();
    m_downButton->hide();
    if (m_currentPage > 0)
        m_upButton->show();
    if (m_currentPage < m_pageCount - 1)
        m_downButton->show();
}

ui::EventResult SpriteList::handleEvent(const input::Event& event)
{
    if (event.isMouse() && event.leftButton()) {
        const int16_t x = event.x();
        const int16_t y = event.y();
        const auto first = static_cast<int16_t>(m_currentPage * m_perPage);
        for (int16_t i = first; i < first + m_perPage && i < m_spriteCount; ++i) {
            if (!m_thumbnails[static_cast<std::size_t>(i)]->contains(x, y))
                continue;
            m_document.selectSprite(i);
            break;
        }

        // A button is tested only while it has a page to turn to. Sliding off raises it again, so
        // a release elsewhere turns nothing.
        if (m_currentPage > 0) {
            if (!m_upButton->contains(x, y))
                m_upButton->raise();
            else if (event.leftReleased())
                previousPage();
            else
                m_upButton->sink();
        }
        if (m_currentPage < m_pageCount - 1) {
            if (!m_downButton->contains(x, y))
                m_downButton->raise();
            else if (event.leftReleased())
                nextPage();
            else
                m_downButton->sink();
        }
        return ui::EventResult::handled();
    }
    if (event.isKey()) {
        input::PointerSuspended hidden;
        if (event.keyCode() == platform::key::PgUp && m_currentPage > 0)
            previousPage();
        else if (event.keyCode() == platform::key::PgDn && m_currentPage < m_pageCount - 1)
            nextPage();
        // Every key counts as handled, even one that turns no page.
        return ui::EventResult::handled();
    }
    return ui::EventResult::ignored();
}

void SpriteList::onCurrentSpriteChanged(int16_t previous)
{
    const auto page = static_cast<int16_t>(currentSprite() / m_perPage);
    if (page != m_currentPage) {
        // Set before the redraw, since show picks its thumbnails by m_currentPage. That redraw
        // also covers the marks and the preview, so nothing below is needed.
        m_currentPage = page;
        turnedPage();
        return;
    }
    input::PointerSuspended hidden;
    const bool previousShown = previous / m_perPage == m_currentPage;
    // Raised before the current frame is sunk, so if both are the same sprite it ends up sunken.
    if (previousShown)
        m_thumbnails[static_cast<std::size_t>(previous)]->raise();
    m_thumbnails[static_cast<std::size_t>(currentSprite())]->sink();
    // The preview moves with the current sprite; the place it leaves gets
    // its own sprite back.
    if (m_previewFrame && isVisible()) {
        if (previousShown)
            drawInPlace(previous, previous);
        drawInPlace(currentSprite(), *m_previewFrame);
    }
}

// The sprite in the same place of the page before or after becomes current,
// which turns the page.
void SpriteList::previousPage() { m_document.selectSprite(static_cast<int16_t>(currentSprite() - m_perPage)); }

void SpriteList::nextPage()
{
    // The last page may be shorter.
    const int next = currentSprite() + m_perPage;
    // With 4 places and 6 sprites, going on from sprite 3 gives 7, which is cut to 5, the last
    // one.
    m_document.selectSprite(static_cast<int16_t>(next < m_spriteCount ? next : m_spriteCount - 1));
}

void SpriteList::turnedPage()
{
    input::PointerSuspended hidden;
    m_upButton->hide();
    m_downButton->hide();
    // The panel is hidden so that show paints it afresh, clearing the old page's thumbnails and
    // numbers.
    hideWith(getColour());
    show();
}

void SpriteList::onFrameChanged(int16_t frame, doc::Cell first, doc::Cell last)
{
    // Nothing to draw if the frame's place is on another page or is taken by the preview; in the
    // latter case endPreview draws the whole frame from the document, changes included.
    if (frame / m_perPage != m_currentPage || frameShownAt(frame) != frame)
        return;
    int16_t x = 0, y = 0;
    framePosition(frame, x, y);
    const int16_t width = m_document.spriteWidth();
    const uint8_t* pixels = m_document.sprites().frame(frame);
    // Both end cells belong to the change: columns 2 to 5 are 4 pixels.
    const auto columns = static_cast<std::size_t>(last.k - first.k + 1);
    // Cell coordinates serve as offsets on both sides: in a sprite 16 wide, cell (2, 3) is read at
    // 3 * 16 + 2 = 50 and written 2 right and 3 down from the thumbnail's picture corner.
    auto copyRows = [&] {
        for (int16_t j = first.j; j <= last.j; ++j)
            std::copy_n(pixels + j * width + first.k, columns,
                        getSurface() + (y + j) * gfx::kSurfaceWidth + x + first.k);
    };
    // A cell painted in a stroke, which comes from over the editor, is
    // written as it is; anything larger with the pointer out of the way.
    if (first == last) {
        copyRows();
        return;
    }
    // Must be in place before the copy; it lasts until the method returns.
    input::PointerSuspended hidden;
    copyRows();
}

}  // namespace bp::sprite
