#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/TextPanel.h"

namespace bp::shell {

struct EditorState;

// Widget colours of the main screen.
constexpr int16_t kFaceColour = 7;
constexpr int16_t kLightColour = 15;
constexpr int16_t kDarkColour = 8;

// A one-line message box on the editor's screen with its font; returns the
// flag of the button chosen.
int16_t tell(const EditorState& state, std::string_view text, int16_t buttons, int16_t textColour);

// The "Please Wait..." panel shown while files are read or written; it saves
// what it covers, so hiding it puts the screen back.
std::unique_ptr<ui::TextPanel> makeWaitPanel(gfx::Surface screen, const gfx::Font* font);

// True when a typed name denotes the protected file `name` in the current
// folder: the same name ignoring case, or a path that leads to that file.
bool namesProtectedFile(std::string_view typed, std::string_view name);

}  // namespace bp::shell
