#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::shell {

// Everything the running editor holds, from start-up to exit.
struct EditorState {
    static constexpr std::size_t kFileNameCapacity = 50;

    gfx::Surface screen { nullptr };
    std::vector<uint8_t> backBufferStorage {};
    gfx::Surface backBuffer { nullptr };
    int16_t savedVideoMode { 0 };
    gfx::Font font {};
    std::string fileName {};
    std::string paletteFileName {};
    int16_t textColour { 1 };
    int16_t messageColour { 4 };
    int16_t bevelWidth { 2 };
    int16_t gridColour { 4 };
    int16_t cursorColour { 7 };
    int16_t spriteCount { 60 };
    int16_t spriteWidth { 24 };
    int16_t spriteHeight { 24 };
    int16_t command { 0 };
};

}  // namespace bp::shell
