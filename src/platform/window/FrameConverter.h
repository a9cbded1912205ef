#pragma once

#include <array>
#include <cstdint>

#include "platform/ColourTable.h"
#include "platform/Machine.h"
#include "platform/window/PictureLayout.h"

namespace bp::platform {

// Turns the 320x200 screen memory into the 32-bit picture the window shows:
// each byte through the colour table (six bits per component scaled to eight)
// to an ARGB pixel, with the mouse driver's arrow drawn over it.
class FrameConverter {
public:
    static constexpr int kWidth = Machine::kScreenWidth;
    static constexpr int kHeight = Machine::kScreenHeight;
    static constexpr int kPixels = Machine::kScreenBytes;

    // The opaque ARGB pixel of every colour table entry.
    static std::array<uint32_t, ColourTable::kEntries> lookup(const ColourTable& colours);
    // Fill `frame` (kPixels entries) from `screen` (kPixels bytes).
    static void convert(const uint8_t* screen, const ColourTable& colours, uint32_t* frame);
    // The same through a ready lookup.
    static void convert(const uint8_t* screen, const std::array<uint32_t, ColourTable::kEntries>& lut,
                        uint32_t* frame);
    // The same, with the pointer's tip at screen pixel (pointerX, pointerY).
    static void convert(const uint8_t* screen, const ColourTable& colours, uint32_t* frame, int pointerX,
                        int pointerY);
    // Only the pixels of `part` (inside the screen), through a ready lookup.
    static void convert(const uint8_t* screen, const std::array<uint32_t, ColourTable::kEntries>& lut,
                        uint32_t* frame, const PictureLayout::Rect& part);
};

}  // namespace bp::platform
