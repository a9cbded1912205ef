#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/CurrentColour.h"
#include "doc/EditHistory.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "gfx/Palette.h"

namespace bp::doc {

// What the user edits and saves: the sheet image, the sprites cut from it,
// the current painting colour and the file name. The sheet's palette is the
// program's one palette: the colour table is loaded from it, and whatever
// changes colours writes it. The sprite size and count are the sprite set's,
// kept nowhere else.
class Document {
public:
    // The sprites of the editor at start-up.
    static constexpr int16_t kStartCount = 60;
    static constexpr int16_t kStartWidth = 24;
    static constexpr int16_t kStartHeight = 24;

    // An all-zero sheet, and `count` sprites of width x height. Throws
    // std::bad_alloc.
    Document(int16_t count, int16_t width, int16_t height);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // A blank sheet with the default palette, or the sheet read from a file;
    // on Ok the sprites are cut from it, otherwise the document is unchanged.
    files::PcxResult makeBlank();
    files::PcxResult load(std::string_view fileName);

    // Cuts every sprite from the sheet's pixels in the sheet layout.
    void cutSprites();
    // Draws every sprite onto the sheet's pixels in the sheet layout, as the
    // sheet is before it is saved or viewed.
    void layoutSheet();

    files::PcxImage& sheet() { return m_sheet; }
    const files::PcxImage& sheet() const { return m_sheet; }
    SpriteSet& sprites() { return m_sprites; }
    const SpriteSet& sprites() const { return m_sprites; }
    gfx::Palette palette() { return m_sheet.palette(); }
    gfx::ConstPalette palette() const { return m_sheet.palette(); }
    CurrentColour& currentColour() { return m_currentColour; }
    const CurrentColour& currentColour() const { return m_currentColour; }

    int16_t spriteCount() const { return m_sprites.frameCount(); }
    int16_t spriteWidth() const { return m_sprites.width(); }
    int16_t spriteHeight() const { return m_sprites.height(); }

    // The steps of editing that undo and redo take back and bring again. A
    // document starts with none and as saved, so Open and New, which make a
    // new one, start a fresh history with no changes to save.
    EditHistory& history() { return m_history; }
    const EditHistory& history() const { return m_history; }
    // Undo or redo the last step on the document's sprites and palette.
    std::optional<EditHistory::Touched> undo() { return m_history.undo(m_sprites, palette()); }
    std::optional<EditHistory::Touched> redo() { return m_history.redo(m_sprites, palette()); }

    // The name the sheet is saved under; empty for a sheet never named.
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string_view name) { m_fileName.assign(name); }

private:
    files::PcxImage m_sheet;
    SpriteSet m_sprites;
    CurrentColour m_currentColour {};
    std::string m_fileName {};
    EditHistory m_history {};
};

}  // namespace bp::doc
