/*
 * Shows and removes a rectangle by keeping, painting and restoring screen pixels. With save-under,
 * show copies the pixels before it fills; hideWith puts a held copy back or else paints a colour.
 * A copy is whatever lay there when it was taken, so overlapping widgets that save must be hidden
 * in the reverse order of showing.
 */
#include "ui/Region.h"

#include "gfx/Primitives.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

Region::Region(const Rect& rect, int16_t colour, bool saveUnder, gfx::Surface surface)
    : m_rect(rect)
    , m_colour(colour)
    , m_saveUnder(saveUnder)
    , m_surface(surface)
{
}

// Virtual calls made from here stop at this class, so hide() reaches Region::hideWith whatever a
// derived class overrides.
Region::~Region() { Region::hide(); }

void Region::show()
{
    if (m_visible)
        return;
    dropSavedPixels();
    if (m_saveUnder)
        savePixels();
    {
        input::PointerSuspended hidden;
        gfx::fillRect(x1(), y1(), x2(), y2(), shown(m_colour), m_surface);
    }
    m_visible = true;
}

void Region::hide() { hideWith(0); }

void Region::hideWith(int16_t colour)
{
    if (!m_visible)
        return;
    {
        input::PointerSuspended hidden;
        // Tests for a copy, not m_saveUnder, so pixels kept by a direct savePixels call are put
        // back too.
        if (m_pixelsSaved)
            restorePixels();
        else
            gfx::fillRect(x1(), y1(), x2(), y2(), shown(colour), m_surface);
    }
    m_visible = false;
}

EventResult Region::handleEvent(const input::Event&) { return EventResult::ignored(); }

void Region::moveTo(const Rect& rect)
{
    const bool wasVisible = m_visible;
    // Must come before m_rect changes, because restoring writes to the current corners.
    if (wasVisible)
        hide();
    m_rect = rect;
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
        gfx::copyRectToBuffer(m_savedPixels.data(), x1(), y1(), width(), height(), m_surface);
    }
    m_pixelsSaved = true;
}

void Region::restorePixels()
{
    if (!m_pixelsSaved)
        return;
    {
        input::PointerSuspended hidden;
        gfx::copyBufferToRect(m_savedPixels.data(), x1(), y1(), width(), height(), m_surface);
    }
    dropSavedPixels();
}

void Region::dropSavedPixels()
{
    // clear() alone would keep the capacity.
    m_savedPixels.clear();
    m_savedPixels.shrink_to_fit();
    m_pixelsSaved = false;
}

}  // namespace bp::ui
