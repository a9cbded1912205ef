#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "doc/DocumentObserver.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/BevelPanel.h"
#include "ui/TextPanel.h"

namespace bp::doc {
class Document;
}

namespace bp::sprite {

// The panel of actual-size thumbnails of every sprite, each in a small raised
// frame with its number (from 1) underneath, one page at a time. The
// document's current sprite's frame is drawn sunken; it is the one the pixel
// editor edits. Clicking a thumbnail makes it current; the arrow buttons in
// the right margin and PgUp/PgDn turn the pages. The thumbnails and the page
// follow the document's reports.
class SpriteList : public ui::TextPanel, private doc::DocumentObserver {
public:
    SpriteList(const ui::Rect& rect, const ui::Colours& colours, int16_t bevelWidth, const ui::DrawContext& context,
               int16_t textColour, doc::Document& document);
    ~SpriteList() override;
    SpriteList(const SpriteList&) = delete;
    SpriteList& operator=(const SpriteList&) = delete;

    // Panel (unless shown), the page's thumbnails with their numbers, the
    // selection mark, and the arrow buttons that have a page in their direction.
    void show() override;
    // Left button over a thumbnail: make it current. Release over a shown
    // arrow button: turn the page (the button sinks while held over it).
    // PgUp / PgDn: turn the page.
    ui::EventResult handleEvent(const input::Event& event) override;
    int16_t getSpriteCount() const { return m_spriteCount; }
    int16_t getPerPage() const { return m_perPage; }
    int16_t getPageColumns() const { return m_pageColumns; }
    int16_t getPageRows() const { return m_pageRows; }
    int16_t getPageCount() const { return m_pageCount; }
    int16_t getCurrentPage() const { return m_currentPage; }
    const ui::BevelPanel& thumbnail(int16_t i) const { return *m_thumbnails[static_cast<std::size_t>(i)]; }
    const ui::TextPanel& upButton() const { return *m_upButton; }
    const ui::TextPanel& downButton() const { return *m_downButton; }

    // The preview: frame `frame` drawn in the current sprite's place instead
    // of its own, there also after a page turn or another sprite made current,
    // until endPreview draws the current sprite's own frame back. Meanwhile
    // a change to the current sprite shows in its place only with the next
    // frame the preview draws. Only the screen changes.
    void showPreview(int16_t frame);
    void endPreview();
    std::optional<int16_t> previewFrame() const { return m_previewFrame; }

private:
    // The changed part of a frame on the page shown is drawn again.
    void onFrameChanged(int16_t frame, doc::Cell first, doc::Cell last) override;
    // The marks move to the current sprite, on its page.
    void onCurrentSpriteChanged(int16_t previous) override;
    int16_t currentSprite() const;
    void previousPage();
    void nextPage();
    // The page of the current sprite is drawn: the buttons go, the panel is
    // redrawn.
    void turnedPage();
    // Where frame i is drawn in its thumbnail.
    void framePosition(int16_t i, int16_t& x, int16_t& y) const;
    // Frame `frame` in sprite i's place, with the pointer out of the way.
    void drawInPlace(int16_t i, int16_t frame) const;
    // What sprite i's place shows: its own frame, or the preview's there.
    int16_t frameShownAt(int16_t i) const;

    int16_t m_spriteCount { 0 };
    int16_t m_perPage { 1 };
    int16_t m_pageColumns { 0 };
    int16_t m_pageRows { 1 };
    int16_t m_pageCount { 1 };
    int16_t m_currentPage { 0 };
    doc::Document& m_document;
    std::unique_ptr<ui::TextPanel> m_upButton {};
    std::unique_ptr<ui::TextPanel> m_downButton {};
    std::vector<std::unique_ptr<ui::BevelPanel>> m_thumbnails {};
    std::optional<int16_t> m_previewFrame {};
};

}  // namespace bp::sprite
