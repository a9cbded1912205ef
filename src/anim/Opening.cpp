#include "anim/Opening.h"

#include <array>
#include <memory>
#include <new>

#include "anim/DataFileCheck.h"
#include "anim/DataSheet.h"
#include "anim/StartupSupport.h"
#include "files/PcxImage.h"
#include "gfx/Palette.h"
#include "gfx/Primitives.h"
#include "platform/Machine.h"

namespace bp::anim {

namespace {

constexpr const char* kFileName = "MELBAX.DAT";

constexpr int16_t kLetters = 6;
constexpr int16_t kLetterSize = 50;
constexpr int16_t kRunners = 8;
constexpr int16_t kRunnerWidth = 30;
constexpr int16_t kRunnerHeight = 20;
constexpr int16_t kRunnerSheetY = 160;
constexpr int16_t kRunY = 120;

// Every pixel below this colour is a letter's and becomes shadow.
constexpr uint8_t kShadowBelow = 64;
constexpr uint8_t kShadowDarker = 12;

constexpr int kFinalWaits = 200;
constexpr uint32_t kFinalWaitStep = 19520;

struct Run {
    int16_t frame;
    bool fromRight;
    int16_t steps;
};

constexpr std::array<Run, kRunners> kRuns { {
    { 0, true, 140 }, { 7, false, 147 }, { 1, true, 120 }, { 6, false, 127 },
    { 2, true, 100 }, { 5, false, 107 }, { 3, true, 80 }, { 4, false, 87 },
} };

// The letters' shadows: the gradient colour of each row, 12 entries darker,
// wherever a letter was drawn.
void castShadows(gfx::Surface back)
{
    for (int y = 0; y < gfx::kSurfaceHeight; ++y) {
        uint8_t* row = back + y * gfx::kSurfaceWidth;
        const auto shadow = static_cast<uint8_t>(row[0] - kShadowDarker);
        for (int x = 0; x < gfx::kSurfaceWidth; ++x)
            if (row[x] < kShadowBelow)
                row[x] = shadow;
    }
}

// One run: the runner enters at its side and moves 2 pixels a step. A run
// from the right starts flush with the right edge (the first step, which
// the edge would stop there anyway, moves it by 0), so no frame is ever put
// past the end of a row.
void run(sprite::MovingSprite& runners, const Run& r, gfx::Surface back)
{
    const auto rightmost = static_cast<int16_t>(gfx::kSurfaceWidth - kRunnerWidth);
    runners.drawMasked(r.frame, r.fromRight ? rightmost : int16_t { 0 }, kRunY, back);
    for (int16_t step = 0; step < r.steps; ++step) {
        int16_t dx = r.fromRight ? int16_t { -2 } : int16_t { 2 };
        if (r.fromRight && step == 0)
            dx = 0;
        runners.moveMasked(dx, 0, r.frame);
        platform::machine().wait(kStepDelay);
    }
}

}  // namespace

StartupResult playOpening(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour,
                          Intro intro)
{
    std::unique_ptr<files::PcxImage> image;
    std::unique_ptr<Figure> letters;
    std::unique_ptr<Figure> runners;
    try {
        image = std::make_unique<files::PcxImage>();
        letters = std::make_unique<Figure>(kLetters, kLetterSize, kLetterSize, screen, backBuffer);
    } catch (const std::bad_alloc&) {
        tellUser("Not enough memory", screen, font, messageColour);
        return StartupResult::NoMemory;
    }

    switch (checkDataFile(kFileName)) {
    case CheckResult::CannotOpen:
        tellUser("Cannot open MELBAX.DAT", screen, font, messageColour);
        return StartupResult::CannotOpen;
    case CheckResult::Corrupt:
        tellUser("MELBAX.DAT is corrupt", screen, font, messageColour);
        return StartupResult::Corrupt;
    default: break;
    }
    switch (loadDataSheet(*image, kFileName)) {
    case DataSheetResult::Ok: break;
    case DataSheetResult::NoMemory:
        tellUser("Not enough memory", screen, font, messageColour);
        return StartupResult::NoMemory;
    case DataSheetResult::Corrupt:
        // It passed the check, but its picture ends early.
        tellUser("MELBAX.DAT is corrupt", screen, font, messageColour);
        return StartupResult::Corrupt;
    case DataSheetResult::CannotOpen:
        // Gone or unreadable since the check.
        tellUser("Cannot open MELBAX.DAT", screen, font, messageColour);
        return StartupResult::CannotOpen;
    }
    if (intro == Intro::CheckOnly)
        return StartupResult::Ok;

    for (int16_t i = 0; i < kLetters; ++i)
        letters->frames.grabFrame(image->pixels(), i, static_cast<int16_t>(kLetterSize * i), 0);
    try {
        runners = std::make_unique<Figure>(kRunners, kRunnerWidth, kRunnerHeight, screen, backBuffer);
    } catch (const std::bad_alloc&) {
        tellUser("Not enough memory", screen, font, messageColour);
        return StartupResult::NoMemory;
    }
    for (int16_t i = 0; i < kRunners; ++i)
        runners->frames.grabFrame(image->pixels(), i, static_cast<int16_t>(kRunnerWidth * i), kRunnerSheetY);
    gfx::setDacBlock(image->palette(), 0, 256);
    image.reset();

    gfx::clearSurface(screen);
    gfx::copySurface(backBuffer, screen);

    // The gradient: colour 255 at the top, one entry darker every 4 rows.
    int k = 0;
    for (int16_t y = 0; y < gfx::kSurfaceHeight; ++y) {
        gfx::drawHLine(0, y, gfx::kSurfaceWidth - 1, static_cast<uint16_t>(255 - k), backBuffer);
        if (y != 0 && y % 4 == 0)
            ++k;
    }
    for (int16_t i = 0; i < kLetters; ++i)
        letters->sprite.drawMasked(i, static_cast<int16_t>(15 + kLetterSize * i), 55, backBuffer);
    castShadows(backBuffer);
    for (int16_t i = 0; i < kLetters; ++i)
        letters->sprite.drawMasked(i, static_cast<int16_t>(10 + kLetterSize * i), 50, backBuffer);
    gfx::copySurface(screen, backBuffer);

    for (const Run& r : kRuns)
        run(runners->sprite, r, backBuffer);
    letters.reset();
    runners.reset();

    for (int i = 0; i < kFinalWaits; ++i) {
        platform::machine().wait(kFinalWaitStep);
        const StartupInput input = pollStartup();
        if (input == StartupInput::Close)
            return StartupResult::Closed;
        if (input == StartupInput::Skip)
            break;
    }
    gfx::fadeOut(screen, kFadeDelay);
    return StartupResult::Ok;
}

}  // namespace bp::anim
