#pragma once

// The set as a save would write it, with its name: what a recovery must give
// back byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "doc/Document.h"

namespace bp::shell::test {

struct SetState {
    std::string name;
    int16_t count { 0 }, width { 0 }, height { 0 };
    std::vector<uint8_t> sprites, palette;
    bool operator==(const SetState&) const = default;

    static SetState of(const doc::Document& d)
    {
        SetState s { d.fileName(), d.spriteCount(), d.spriteWidth(), d.spriteHeight(), {}, {} };
        for (int16_t i = 0; i < d.spriteCount(); ++i)
            s.sprites.insert(s.sprites.end(), d.sprites().frame(i),
                             d.sprites().frame(i) + d.spriteWidth() * d.spriteHeight());
        s.palette.assign(d.palette(), d.palette() + gfx::kPaletteBytes);
        return s;
    }
};

}  // namespace bp::shell::test
