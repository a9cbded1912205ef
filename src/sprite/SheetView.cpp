/*
 * Copies the document's sheet over the whole screen and later puts the covered contents back from
 * a buffer, with m_shown telling whether there is anything to put back.
 */
#include "sprite/SheetView.h"

#include <cstring>
#include <new>

#include "doc/Document.h"
#include "gfx/Palette.h"

namespace bp::sprite {

SheetView::SheetView(gfx::Surface screen)
    : m_screen(screen)
{
}

SheetView::~SheetView() { restore(); }

void SheetView::applyPalette(const doc::Document& document) { gfx::setDacBlock(document.palette(), 0, 256); }

files::PcxResult SheetView::show(const doc::Document& document)
{
    // Saving again now would replace the kept screen with the sheet itself.
    if (m_shown)
        return files::PcxResult::Ok;
    try {
        // Saved before the screen is touched, so NoMemory leaves the picture unchanged.
        m_saved.assign(m_screen, m_screen + gfx::kSurfaceBytes);
    } catch (const std::bad_alloc&) {
        return files::PcxResult::NoMemory;
    }
    std::memcpy(m_screen, document.sheet().pixels(), gfx::kSurfaceBytes);
    m_shown = true;
    return files::PcxResult::Ok;
}

void SheetView::restore()
{
    if (!m_shown)
        return;
    std::memcpy(m_screen, m_saved.data(), gfx::kSurfaceBytes);
    m_saved = {};
    m_shown = false;
}

}  // namespace bp::sprite
