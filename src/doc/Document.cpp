/*
 * Keeps sheet and sprites in step: a successful load or blank cuts the sprites anew, and
 * layoutSheet() writes them back to the places they were cut from, both using sheetPlace().
 */
#include "doc/Document.h"

#include "files/SheetLayout.h"

namespace bp::doc {

Document::Document(int16_t count, int16_t width, int16_t height)
    : m_sprites(count, width, height)
{
    // The history keeps reporting to this object, which therefore must stay at its address; the
    // destructor withdraws it.
    m_history.setListener(this);
}

files::PcxResult Document::makeBlank()
{
    const files::PcxResult result = m_sheet.makeBlank();
    if (result == files::PcxResult::Ok)
        cutSprites();
    return result;
}

files::PcxResult Document::load(std::string_view fileName)
{
    const files::PcxResult result = m_sheet.load(fileName);
    if (result == files::PcxResult::Ok)
        cutSprites();
    return result;
}

void Document::cutSprites()
{
    for (int16_t i = 0; i < m_sprites.frameCount(); ++i) {
        int16_t x = 0;
        int16_t y = 0;
        files::sheetPlace(i, m_sprites.width(), m_sprites.height(), x, y);
        m_sprites.grabFrame(m_sheet.pixels(), i, x, y);
    }
}

void Document::layoutSheet()
{
    for (int16_t i = 0; i < m_sprites.frameCount(); ++i) {
        int16_t x = 0;
        int16_t y = 0;
        files::sheetPlace(i, m_sprites.width(), m_sprites.height(), x, y);
        m_sprites.putFrame(i, x, y, m_sheet.pixels());
    }
}

}  // namespace bp::doc
