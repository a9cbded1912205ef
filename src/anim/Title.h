#pragma once

#include <cstdint>

#include "anim/StartupSupport.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::anim {

// The version and credit lines of the title screen; BITPAINT_VERSION is the
// project's version, which --version prints too.
constexpr const char* kVersionLine = "Version " BITPAINT_VERSION;
constexpr const char* kCreditLine = "by the Bitpaint developers";

// The title animation from VORLUNE.DAT until a key or a click, then a fade to
// black; keys still waiting afterwards are dropped so that none reaches the
// editor. Ok when it ran, and also when the file failed its check (the user
// is told and the start-up goes on without the title); CannotOpen (cannot be
// opened, or no whole sheet) or NoMemory after telling the user; Closed,
// without the fade, when a request to close the program ended it.
StartupResult playTitle(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour,
                          Intro intro = Intro::Play);

}  // namespace bp::anim
