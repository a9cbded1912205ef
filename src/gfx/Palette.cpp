/*
 * Passes colour-table reads and writes on to the machine and builds two effects from them. Both
 * effects read the table into a local copy, change that, wait for a retrace and load all 256
 * entries back. No palette is kept here between calls.
 */
#include "gfx/Palette.h"

#include <array>
#include <cstring>

#include "gfx/Primitives.h"
#include "platform/Machine.h"

namespace bp::gfx {

void setDacBlock(ConstPalette palette, int16_t first, int16_t count)
{
    platform::machine().loadColours(palette, first, count);
}

void readDac(Palette palette) { platform::machine().readColours(palette); }

void setDacColour(int16_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    platform::machine().setColour(index, red, green, blue);
}

void waitRetrace() { platform::machine().waitRetrace(); }

void fadeOut(Surface surface, uint32_t delay)
{
    std::array<uint8_t, kPaletteBytes> saved {};
    std::array<uint8_t, kPaletteBytes> working {};
    readDac(saved.data());
    working = saved;

    bool lowered = false;
    // The pass that finds nothing left to lower still waits and loads, so a highest component of
    // 63 takes 64 passes.
    do {
        lowered = false;
        for (uint8_t& component : working) {
            if (component != 0) {
                --component;
                lowered = true;
            }
        }
        waitRetrace();
        setDacBlock(working.data(), 0, 256);
        if (delay != 0)
            platform::machine().wait(delay);
    } while (lowered);

    // Cleared while the table is still black; with the colours back first, the old picture would
    // show again.
    clearSurface(surface);
    setDacBlock(saved.data(), 0, 256);
}

namespace {

// Entry numbers go round the table, whatever the step: never outside 0..255.
int16_t wrapEntry(int index) { return static_cast<int16_t>(((index % 256) + 256) % 256); }

}  // namespace

void cyclePalette(int16_t first, int16_t last, int16_t step)
{
    first = wrapEntry(first);
    last = wrapEntry(last);
    std::array<uint8_t, kPaletteBytes> working {};
    readDac(working.data());
    auto entry = [&working](int16_t index) { return working.data() + static_cast<std::size_t>(index) * 3; };

    std::array<uint8_t, 3> kept {};
    // The walk overwrites this entry first, so its colour is kept for `last`: with 1, 3 and step
    // 1, entry 1 takes 2's colour, 2 takes 3's and 3 the old 1's.
    std::memcpy(kept.data(), entry(first), 3);

    // A walk that cannot reach `last` (a step other than +1 or -1 that misses
    // it) stops after going once round the table instead of running forever.
    int16_t i = first;
    for (int guard = 0; i != last && guard < 256; ++guard) {
        int16_t next = wrapEntry(i + step);
        std::memcpy(entry(i), entry(next), 3);
        i = next;
    }
    std::memcpy(entry(last), kept.data(), 3);

    waitRetrace();
    setDacBlock(working.data(), 0, 256);
}

}  // namespace bp::gfx
