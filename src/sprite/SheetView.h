#pragma once

#include <cstdint>
#include <vector>

#include "files/PcxImage.h"
#include "gfx/Surface.h"

namespace bp::doc {
class Document;
}  // namespace bp::doc

namespace bp::sprite {

// The document's sheet on the screen: View puts the whole sheet there and
// takes it off again, and the colour table is loaded from the sheet's
// palette. The document knows no screen; this is what draws its sheet.
class SheetView {
public:
    explicit SheetView(gfx::Surface screen);
    // Puts back what a show covered.
    ~SheetView();
    SheetView(const SheetView&) = delete;
    SheetView& operator=(const SheetView&) = delete;

    // Loads the whole colour table from the document's palette.
    static void applyPalette(const doc::Document& document);

    // Puts the document's sheet on the screen, keeping what was there; a
    // second show does nothing. Ok or NoMemory.
    files::PcxResult show(const doc::Document& document);
    // Puts the kept contents back on the screen; nothing without show.
    void restore();
    bool shown() const { return m_shown; }

private:
    gfx::Surface m_screen;
    std::vector<uint8_t> m_saved {};
    bool m_shown { false };
};

}  // namespace bp::sprite
