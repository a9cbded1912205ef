#include "ui/Region.h"

#include "gfx/Primitives.h"
#include "input/Mouse.h"

namespace bp::ui {

Region::Region(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t saveUnder,
               gfx::Surface surface)
    : m_x1(x1)
    , m_y1(y1)
    , m_x2(x2)
    , m_y2(y2)
    , m_colour(colour)
    , m_saveUnder(saveUnder)
    , m_surface(surface)
{
}

Region::~Region() { Region::hide(); }

void Region::show()
{
    if (m_visible != 0)
        return;
    dropSavedPixels();
    if (m_saveUnder != 0)
        savePixels();
    {
        input::PointerSuspended hidden;
        gfx::fillRect(m_x1, m_y1, m_x2, m_y2, static_cast<uint16_t>(m_colour), m_surface);
    }
    m_visible = 1;
}

void Region::hide() { hideWith(0); }

void Region::hideWith(int16_t colour)
{
    if (m_visible == 0)
        return;
    {
        input::PointerSuspended hidden;
        if (m_pixelsSaved != 0)
            restorePixels();
        else
            gfx::fillRect(m_x1, m_y1, m_x2, m_y2, static_cast<uint16_t>(colour), m_surface);
    }
    m_visible = 0;
}

EventResult Region::handleEvent(const input::Event&) { return EventResult::ignored(); }

void Region::moveTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    bool wasVisible = m_visible != 0;
    if (wasVisible)
        hide();
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    if (wasVisible)
        show();
}

void Region::savePixels()
{
    // The size is the rectangle's own, formed without 16-bit wrap-around, so a
    // copy always holds every pixel it covers.
    auto bytes = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
    m_savedPixels.assign(bytes, 0);
    {
        input::PointerSuspended hidden;
        gfx::copyRectToBuffer(m_savedPixels.data(), m_x1, m_y1, width(), height(), m_surface);
    }
    m_pixelsSaved = 1;
}

void Region::restorePixels()
{
    if (m_pixelsSaved == 0)
        return;
    {
        input::PointerSuspended hidden;
        gfx::copyBufferToRect(m_savedPixels.data(), m_x1, m_y1, width(), height(), m_surface);
    }
    dropSavedPixels();
}

void Region::dropSavedPixels()
{
    m_savedPixels.clear();
    m_savedPixels.shrink_to_fit();
    m_pixelsSaved = 0;
}

}  // namespace bp::ui
