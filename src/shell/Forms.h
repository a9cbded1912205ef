#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"

namespace bp::shell {

// The entry fields and form dialogs the commands ask with, made once when the
// main screen is built and kept until exit; each field keeps its text from one
// use of its dialog to the next. The dialogs refer to the fields and do not
// own them.
class Forms {
public:
    // The fields, in the order the dialogs hand their texts over.
    enum Field : std::size_t {
        SaveAsName,
        OpenPaletteName,
        SavePaletteName,
        QuickSequence,
        LeftSequence,
        RightSequence,
        UpSequence,
        DownSequence,
        StopSprite,
        CopyFrom,
        CopyTo,
        kFieldCount
    };

    Forms() = default;
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // The eleven fields: face 7, light 15, dark 8, the label and the entered
    // text in the colours given.
    void buildEntryFields(gfx::Surface surface, const gfx::Font* font, int16_t labelColour, int16_t entryColour);
    // The six dialogs over the fields (which must exist): OK and Cancel,
    // margin 3, bevel width 2, caption and button labels in textColour.
    void buildDialogs(gfx::Surface surface, const gfx::Font* font, int16_t textColour);

    ui::EntryField& field(Field f) { return *m_fields[f]; }

    ui::FormDialog& saveAs() { return *m_saveAs; }
    ui::FormDialog& openPalette() { return *m_openPalette; }
    ui::FormDialog& savePalette() { return *m_savePalette; }
    ui::FormDialog& quickAnimate() { return *m_quickAnimate; }
    ui::FormDialog& fullAnimate() { return *m_fullAnimate; }
    ui::FormDialog& copySprite() { return *m_copySprite; }

private:
    // The fields first, so that the dialogs that point to them go before them.
    std::array<std::unique_ptr<ui::EntryField>, kFieldCount> m_fields {};
    std::unique_ptr<ui::FormDialog> m_saveAs {};
    std::unique_ptr<ui::FormDialog> m_openPalette {};
    std::unique_ptr<ui::FormDialog> m_savePalette {};
    std::unique_ptr<ui::FormDialog> m_quickAnimate {};
    std::unique_ptr<ui::FormDialog> m_fullAnimate {};
    std::unique_ptr<ui::FormDialog> m_copySprite {};
};

}  // namespace bp::shell
