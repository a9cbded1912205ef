#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Surface.h"
#include "input/Event.h"
#include "ui/EventResult.h"
#include "ui/Rect.h"

namespace bp::ui {

// The root of every widget: a rectangle on a surface that draws itself as a
// filled box and removes itself again. With save-under on, `show` first keeps
// a copy of the pixels it covers and `hide` puts them back; without it, `hide`
// leaves colour 0 (or the colour given to `hideWith`).
//
// Every drawing brackets its screen access with the mouse's suspend/resume.
// Destroying a widget hides it first (each class whose hideWith differs does so
// in its own destructor, guarded by the visible flag).
class Region {
public:
    Region(const Rect& rect, int16_t colour, bool saveUnder, gfx::Surface surface);
    virtual ~Region();

    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // Draw the widget unless it is already visible.
    virtual void show();
    // Remove the widget if it is visible: restore the saved pixels or fill with
    // 0. It is hideWith(0), so a class that removes more overrides hideWith.
    virtual void hide();
    // As hide, leaving `colour` where no pixels were saved.
    virtual void hideWith(int16_t colour);
    // React to one polled event; a plain region ignores every event.
    virtual EventResult handleEvent(const input::Event& event);

    // New corners; a visible widget is hidden first and shown again after.
    void moveTo(const Rect& rect);
    // Copy the pixels under the rectangle (replacing any copy held).
    void savePixels();
    // Put the saved pixels back and drop the copy; nothing if none is held.
    void restorePixels();

    int16_t getColour() const { return m_colour; }
    void setColour(int16_t colour) { m_colour = colour; }
    const Rect& getRect() const { return m_rect; }
    // Whether (x, y) lies in the rectangle, borders included.
    bool contains(int16_t x, int16_t y) const { return m_rect.contains(x, y); }
    bool isVisible() const { return m_visible; }
    bool hasSavedPixels() const { return m_pixelsSaved; }
    bool savesUnder() const { return m_saveUnder; }
    gfx::Surface getSurface() const { return m_surface; }

protected:
    // Free the copy of the pixels, if any.
    void dropSavedPixels();
    int16_t x1() const { return m_rect.x1; }
    int16_t y1() const { return m_rect.y1; }
    int16_t x2() const { return m_rect.x2; }
    int16_t y2() const { return m_rect.y2; }
    int16_t width() const { return static_cast<int16_t>(m_rect.x2 - m_rect.x1 + 1); }
    int16_t height() const { return static_cast<int16_t>(m_rect.y2 - m_rect.y1 + 1); }

private:
    Rect m_rect {};
    int16_t m_colour { 0 };
    bool m_saveUnder { false };
    bool m_pixelsSaved { false };
    bool m_visible { false };
    gfx::Surface m_surface { nullptr };
    std::vector<uint8_t> m_savedPixels {};
};

}  // namespace bp::ui
