#pragma once

#include <cstdint>

#include "doc/EditHistory.h"
#include "doc/LineCells.h"

namespace bp::doc {

// Told by the document of what each of its edits changed, as the edit is
// made, undone or redone: whatever shows the document draws again from these
// reports only, and whoever keeps a copy of its history elsewhere (the
// journal) follows the steps. Every report has an empty default, so an
// observer takes only the ones it needs.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // Cells of frame i changed, all within the box from `first` to `last`
    // (both included): their rows first.j to last.j, and in those only the
    // columns first.k to last.k.
    virtual void onFrameChanged(int16_t /*frame*/, Cell /*first*/, Cell /*last*/) {}
    // The palette changed (a colour edited, a palette opened, either undone
    // or redone).
    virtual void onPaletteChanged() {}
    // Another sprite became the current one; `previous` was current before.
    virtual void onCurrentSpriteChanged(int16_t /*previous*/) {}
    // A step of the history was recorded (an edit closed, or a step read
    // back), undone or redone.
    virtual void onStepRecorded(const EditHistory::Step& /*step*/) {}
    virtual void onUndone() {}
    virtual void onRedone() {}

protected:
    DocumentObserver() = default;
    DocumentObserver(const DocumentObserver&) = default;
    DocumentObserver& operator=(const DocumentObserver&) = default;
};

}  // namespace bp::doc
