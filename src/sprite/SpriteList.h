#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/BevelPanel.h"
#include "ui/TextPanel.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::sprite {

class PixelEditor;

// Which neighbour of the current sprite the pixel editor shows faintly under
// it: none, the one before it in the set, or the one after it.
enum class OnionSkin : uint8_t { Off, Previous, Next };

// The panel of actual-size thumbnails of every sprite, each in a small raised
// frame with its number (from 1) underneath, one page at a time. The current
// sprite's frame is drawn sunken; it is the one the pixel editor edits.
// Clicking a thumbnail makes it current; the arrow buttons in the right margin
// and PgUp/PgDn turn the pages.
class SpriteList : public ui::TextPanel {
public:
    SpriteList(const ui::Rect& rect, const ui::Colours& colours, int16_t bevelWidth, const ui::DrawContext& context,
               int16_t textColour, doc::SpriteSet* sprites, PixelEditor* editor);

    // Panel (unless shown), the page's thumbnails with their numbers, the
    // selection mark, and the arrow buttons that have a page in their direction.
    void show() override;
    // Left button over a thumbnail: make it current. Release over a shown
    // arrow button: turn the page (the button sinks while held over it).
    // PgUp / PgDn: turn the page.
    ui::EventResult handleEvent(const input::Event& event) override;
    // Redraw the current sprite's thumbnail from its frame.
    void refreshCurrent();
    // Write `colour` into pixel (k, j) of the current thumbnail; nothing else
    // is drawn and the pointer is not suspended.
    void plotPixel(int16_t k, int16_t j, uint8_t colour);
    int16_t currentIndex() const { return m_currentSprite; }
    // Make sprite i current as a click on its thumbnail would, turning to its
    // page first when another page is shown.
    void select(int16_t i);

    // The neighbour the editor shows under the current sprite; the editor is
    // drawn again when it changes. The first sprite has none before it, the
    // last none after it.
    void setOnionSkin(OnionSkin onion);
    OnionSkin onionSkin() const { return m_onion; }
    // Whether the editor shows sprite i, as the one edited or under it.
    bool editorShows(int16_t i) const;
    // Give the editor the current sprite (and the one under it) again, and
    // draw it.
    void refreshEditor();

    int16_t getSpriteCount() const { return m_spriteCount; }
    int16_t getPerPage() const { return m_perPage; }
    int16_t getPageColumns() const { return m_pageColumns; }
    int16_t getPageRows() const { return m_pageRows; }
    int16_t getPageCount() const { return m_pageCount; }
    int16_t getCurrentPage() const { return m_currentPage; }
    const ui::BevelPanel& thumbnail(int16_t i) const { return *m_thumbnails[static_cast<std::size_t>(i)]; }
    const ui::TextPanel& upButton() const { return *m_upButton; }
    const ui::TextPanel& downButton() const { return *m_downButton; }

private:
    void previousPage();
    void nextPage();
    // Steps shared by both page turns once the page and sprite are set: the
    // buttons go, the editor takes the new sprite, the panel is redrawn.
    void turnedPage();
    // Sprite i of the page shown becomes current: the marks move, the editor
    // takes it.
    void makeCurrent(int16_t i);
    // The sprite shown under the current one; -1 for none.
    int16_t onionIndex() const;
    // Where frame i is drawn in its thumbnail.
    void framePosition(int16_t i, int16_t& x, int16_t& y) const;

    int16_t m_spriteCount { 0 };
    int16_t m_perPage { 1 };
    int16_t m_pageColumns { 0 };
    int16_t m_pageRows { 1 };
    int16_t m_pageCount { 1 };
    int16_t m_currentPage { 0 };
    int16_t m_currentSprite { 0 };
    OnionSkin m_onion { OnionSkin::Off };
    doc::SpriteSet* m_sprites { nullptr };
    std::unique_ptr<ui::TextPanel> m_upButton {};
    std::unique_ptr<ui::TextPanel> m_downButton {};
    PixelEditor* m_editor { nullptr };
    std::vector<std::unique_ptr<ui::BevelPanel>> m_thumbnails {};
};

}  // namespace bp::sprite
