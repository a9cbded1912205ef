#pragma once

#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::ui {

// Where a widget draws and with which font. The font is shared and must
// outlive the widgets drawn with it.
struct DrawContext {
    gfx::Surface surface { nullptr };
    const gfx::Font* font { nullptr };
};

}  // namespace bp::ui
