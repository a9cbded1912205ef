#pragma once

#include <cstdint>

#include "gfx/Surface.h"

namespace bp::gfx {

// Drawing primitives. Nothing is clipped: callers keep every pixel on the
// surface. Rectangles given by corners include both corners; corners may come
// in either order. Only the low byte of a colour is used.
void clearSurface(Surface surface);
void copySurface(Surface destination, const uint8_t* source);
void setVideoMode(uint16_t mode);

void copyRectToBuffer(uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* surface);
void copyBufferToRect(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, Surface surface);
void copyBufferToRectMasked(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h, Surface surface);
void copyRect(int16_t dx, int16_t dy, Surface destination, int16_t sx, int16_t sy, const uint8_t* source,
              int16_t w, int16_t h);

void drawHLine(int16_t x1, int16_t y, int16_t x2, uint16_t colour, Surface surface);
void drawVLine(int16_t x, int16_t y1, int16_t y2, uint16_t colour, Surface surface);
void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour, Surface surface);
void invertRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface surface);
// Every pixel p of the inclusive rectangle becomes table[p].
void mapRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* table, Surface surface);

}  // namespace bp::gfx
