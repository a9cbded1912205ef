/*
 * Runs the title in three stages: prepare() checks and reads the data file, composes the still
 * picture in the back buffer and copies it to the screen; pass() moves the walker, the ring and
 * the colour cycle on by one step and looks for input; finish() releases the figures and fades
 * out. pass() works on the walker and ring that prepare() made, so it may run only after an Ok
 * with skip clear, and not after finish(). The counters that time the animation live in the object
 * and carry over from pass to pass.
 */
#include "anim/TitleScreen.h"

#include <array>
#include <limits>
#include <new>

#include "anim/DataFileCheck.h"
#include "anim/DataSheet.h"
#include "anim/StartupSupport.h"
#include "anim/Title.h"
#include "files/PcxImage.h"
#include "gfx/Palette.h"
#include "gfx/Primitives.h"
#include "platform/Machine.h"

namespace bp::anim {

namespace {

constexpr const char* kFileName = "VORLUNE.DAT";

struct Place {
    int16_t x;
    int16_t y;
};

constexpr int16_t kBigLetters = 8;
constexpr int16_t kBigSize = 36;
constexpr int16_t kSmallLetters = 13;
constexpr int16_t kSmallSize = 24;
constexpr int16_t kWalkerFrames = 10;
constexpr int16_t kWalkerWidth = 24;
constexpr int16_t kWalkerHeight = 19;
constexpr int16_t kProgressFrames = 10;
constexpr int16_t kProgressSize = 24;

// Where the frames lie on the sheet.
constexpr Place bigOnSheet(int16_t i) { return i == 0 ? Place { 252, 0 } : Place { static_cast<int16_t>(36 * (i - 1)), 36 }; }
// The first two letters end one row of the sheet and the rest start the next: letter 1 is at (288,
// 48), letter 2 at (0, 72) and letter 12 at (240, 72).
constexpr Place smallOnSheet(int16_t i)
{
    return i < 2 ? Place { static_cast<int16_t>(264 + 24 * i), 48 } : Place { static_cast<int16_t>(24 * (i - 2)), 72 };
}
// Shares row 72 with the small letters: the last of those ends at x = 263, so frames 0 and 1
// follow at 264 and 288, and frame 9 is at (168, 96).
constexpr Place progressOnSheet(int16_t i)
{
    return i < 2 ? Place { static_cast<int16_t>(264 + 24 * i), 72 } : Place { static_cast<int16_t>(24 * (i - 2)), 96 };
}

// Where they are drawn: BIT PAINT, then "Sprite" and "Editor 1".
constexpr int16_t kBigY = 20;
// The cells at 232 and 239 overlap by 29 of their 36 pixels, so the drawing order matters there:
// the later letter goes over the earlier.
constexpr std::array<int16_t, kBigLetters> kBigX { 4, 42, 80, 156, 194, 232, 239, 277 };
constexpr std::array<Place, kSmallLetters> kSmallAt { {
    { 93, 60 }, { 119, 68 }, { 145, 60 }, { 171, 60 }, { 176, 60 }, { 198, 60 },
    { 63, 90 }, { 89, 90 }, { 115, 90 }, { 120, 90 }, { 146, 90 }, { 172, 90 }, { 217, 90 },
} };

constexpr int16_t kFrameOutlines = 36;
constexpr int16_t kFrameColour = 64;  // outermost; 99 innermost
// The cycled range takes in the frame's colours 64 to 99, the version shadow's 100 and the 200 of
// the key prompt; the 14 and 9 of the version and credit text lie outside it and stay still.
constexpr int16_t kCycleFirst = 36;
constexpr int16_t kCycleLast = 251;

constexpr Place kWalkerStart { 0, 95 };
constexpr Place kProgressAt { 148, 132 };
constexpr Place kPressAKeyAt { 183, 140 };
constexpr uint8_t kPressAKeyColour = 200;
constexpr const char* kPressAKey = "Press a key";

// The version line stands centred in the free band below the walker, over a
// shadow in a cycling colour; the credit line in the band above the frame's
// lower edge.
constexpr int16_t kVersionY = 119;
constexpr int16_t kCreditY = 156;
constexpr uint8_t kVersionColour = 14;
constexpr uint8_t kVersionShadowColour = 100;
constexpr uint8_t kCreditColour = 9;

// Takes half of what the text leaves of the surface width, every glyph being equally wide. A text
// wider than the surface gives a negative x.
int16_t centredX(const gfx::Font& font, const char* text)
{
    int16_t length = 0;
    while (text[length] != '\0')
        ++length;
    return static_cast<int16_t>((gfx::kSurfaceWidth - length * font.glyphWidth) / 2);
}

void drawFrame(gfx::Surface back)
{
    const int16_t right = gfx::kSurfaceWidth - 1;
    const int16_t bottom = gfx::kSurfaceHeight - 1;
    // Each outline lies one pixel further in and one colour higher than the last: outline 0
    // follows the surface's edge in colour 64, outline 35 is 35 pixels in with colour 99.
    for (int16_t i = 0; i < kFrameOutlines; ++i) {
        const auto colour = static_cast<uint16_t>(kFrameColour + i);
        gfx::drawHLine(i, i, static_cast<int16_t>(right - i), colour, back);
        gfx::drawHLine(i, static_cast<int16_t>(bottom - i), static_cast<int16_t>(right - i), colour, back);
    }
    for (int16_t i = 0; i < kFrameOutlines; ++i) {
        const auto colour = static_cast<uint16_t>(kFrameColour + i);
        gfx::drawVLine(i, i, static_cast<int16_t>(bottom - i), colour, back);
        gfx::drawVLine(static_cast<int16_t>(right - i), i, static_cast<int16_t>(bottom - i), colour, back);
    }
}

// Stops at 32767 instead of wrapping to a negative value, which in m_g would set the walker moving
// again and in m_c would hold back the ring.
int16_t saturatedIncrement(int16_t v) { return v == std::numeric_limits<int16_t>::max() ? v : static_cast<int16_t>(v + 1); }

}  // namespace

// The font is kept by reference and must outlive this object.
TitleScreen::TitleScreen(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour)
    : m_screen(screen), m_back(backBuffer), m_font(font), m_messageColour(messageColour)
{
}

TitleScreen::~TitleScreen() = default;

StartupResult TitleScreen::prepare(bool& skip, Intro intro)
{
    skip = false;
    // The answer of the message box is dropped here, so a request to close made at this message
    // still comes back as NoMemory.
    auto noMemory = [this] {
        tellUser("Not enough memory", m_screen, m_font, m_messageColour);
        return StartupResult::NoMemory;
    };
    std::unique_ptr<files::PcxImage> image;
    try {
        image = std::make_unique<files::PcxImage>();
        m_walker = std::make_unique<Figure>(kWalkerFrames, kWalkerWidth, kWalkerHeight, m_screen, m_back);
    } catch (const std::bad_alloc&) {
        return noMemory();
    }

    // A damaged title file is told, and the start-up goes on without it.
    auto corrupt = [this, &skip] {
        skip = true;
        return tellUser("VORLUNE.DAT is corrupt", m_screen, m_font, m_messageColour) ? StartupResult::Closed
                                                                                     : StartupResult::Ok;
    };
    // The check comes before loading, so a file that fails it is never decoded; any result other
    // than the two failures goes on to the load.
    switch (checkDataFile(kFileName)) {
    case CheckResult::CannotOpen:
        tellUser("Cannot open VORLUNE.DAT", m_screen, m_font, m_messageColour);
        return StartupResult::CannotOpen;
    case CheckResult::Corrupt: return corrupt();
    default: break;
    }
    switch (loadDataSheet(*image, kFileName)) {
    case DataSheetResult::Ok: break;
    case DataSheetResult::NoMemory: return noMemory();
    // It passed the check, but its picture ends early.
    case DataSheetResult::Corrupt: return corrupt();
    case DataSheetResult::CannotOpen:
        // Gone or unreadable since the check.
        tellUser("Cannot open VORLUNE.DAT", m_screen, m_font, m_messageColour);
        return StartupResult::CannotOpen;
    }
    // CheckOnly has by now gone through the same check, load and first allocations as Play; only
    // running out of memory for the lettering or the ring can no longer show up.
    if (intro == Intro::CheckOnly) {
        skip = true;
        return StartupResult::Ok;
    }

    gfx::setDacBlock(image->palette(), 0, 256);
    gfx::clearSurface(m_screen);
    // The destination comes first: this blanks the back buffer from the cleared screen, and the
    // copy after the text brings the finished picture forward.
    gfx::copySurface(m_back, m_screen);

    {
        // The lettering is needed only until it is drawn into the back buffer, so both figures are
        // freed at the end of this block, before the ring is allocated.
        std::unique_ptr<Figure> big;
        std::unique_ptr<Figure> small;
        try {
            big = std::make_unique<Figure>(kBigLetters, kBigSize, kBigSize, m_screen, m_back);
            small = std::make_unique<Figure>(kSmallLetters, kSmallSize, kSmallSize, m_screen, m_back);
        } catch (const std::bad_alloc&) {
            return noMemory();
        }
        for (int16_t i = 0; i < kBigLetters; ++i)
            big->frames.grabFrame(image->pixels(), i, bigOnSheet(i).x, bigOnSheet(i).y);
        for (int16_t i = 0; i < kSmallLetters; ++i)
            small->frames.grabFrame(image->pixels(), i, smallOnSheet(i).x, smallOnSheet(i).y);
        for (int16_t i = 0; i < kWalkerFrames; ++i)
            m_walker->frames.grabFrame(image->pixels(), i, static_cast<int16_t>(kWalkerWidth * i), 0);

        drawFrame(m_back);
        for (int16_t i = 0; i < kBigLetters; ++i)
            big->sprite.drawMasked(i, kBigX[static_cast<std::size_t>(i)], kBigY, m_back);
        for (int16_t i = 0; i < kSmallLetters; ++i)
            small->sprite.drawMasked(i, kSmallAt[static_cast<std::size_t>(i)].x,
                                     kSmallAt[static_cast<std::size_t>(i)].y, m_back);
    }
    const int16_t versionX = centredX(m_font, kVersionLine);
    // The shadow goes one pixel right and down, and must be drawn first so that the text lies over
    // it.
    gfx::drawText(m_font, static_cast<int16_t>(versionX + 1), kVersionY + 1, kVersionShadowColour, kVersionLine, m_back);
    gfx::drawText(m_font, versionX, kVersionY, kVersionColour, kVersionLine, m_back);
    gfx::drawText(m_font, centredX(m_font, kCreditLine), kCreditY, kCreditColour, kCreditLine, m_back);
    gfx::copySurface(m_screen, m_back);

    try {
        m_progress = std::make_unique<Figure>(kProgressFrames, kProgressSize, kProgressSize, m_screen, m_back);
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
    for (int16_t i = 0; i < kProgressFrames; ++i)
        m_progress->frames.grabFrame(image->pixels(), i, progressOnSheet(i).x, progressOnSheet(i).y);
    // The last frames have been cut, so the sheet need not stay in memory during the passes.
    image.reset();

    // Both come after the copy to the screen, so the walker's first frame goes into the back
    // buffer alone and the ring's straight onto the screen.
    m_walker->sprite.drawMasked(0, kWalkerStart.x, kWalkerStart.y, m_back);
    m_progress->sprite.drawMasked(0, kProgressAt.x, kProgressAt.y, m_screen);
    return StartupResult::Ok;
}

bool TitleScreen::pass()
{
    // The walker walks in and then on the spot.
    m_walker->sprite.moveMasked(m_g < kWalkerStop ? int16_t { 2 } : int16_t { 0 }, 0, m_f);
    // The frame swings between its ends without showing either twice: 0, 1 and so on to 9, then 8
    // down to 0, a round of 18 passes.
    m_f = static_cast<int16_t>(m_f + m_h);
    if (m_f == kWalkerFrames - 1)
        m_h = -1;
    else if (m_f == 0)
        m_h = 1;
    // Counts every pass, so the walker makes 95 moves of 2 pixels, 190 in all, and then steps on
    // the spot.
    m_g = saturatedIncrement(m_g);
    platform::machine().wait(kStepDelay);

    // m_c starts at 50, so the first pass steps the ring at once, to frame 4. It is then 0, raised
    // to 1 below, and reaches 30 on pass 31; frame 9 comes on pass 151, and the prompt is drawn
    // from that pass on.
    if (m_c >= kProgressEvery && m_p < kProgressEnd) {
        m_c = 0;
        m_progress->sprite.moveMasked(0, 0, m_p);
        ++m_p;
    }
    StartupInput seen = pollStartup();
    if (m_p == kProgressEnd) {
        gfx::drawText(m_font, kPressAKeyAt.x, kPressAKeyAt.y, kPressAKeyColour, kPressAKey, m_screen);
        // A second look, unless the first found the request to close.
        if (seen != StartupInput::Close) {
            // An event found here replaces the first one, so a request to close wins over an
            // earlier key, while finding nothing leaves that key standing.
            const StartupInput again = pollStartup();
            if (again != StartupInput::Nothing)
                seen = again;
        }
    }
    m_c = saturatedIncrement(m_c);
    // The colours are turned right after the retrace starts, one step per pass, so the pace of the
    // cycling is the pace of the passes.
    gfx::waitRetrace();
    gfx::cyclePalette(kCycleFirst, kCycleLast, 1);
    if (seen == StartupInput::Close)
        m_closed = true;
    // Both a skip and a close end the loop; the caller tells them apart by closed(), which stays
    // set once a close was seen.
    return seen != StartupInput::Nothing;
}

void TitleScreen::finish()
{
    // walkerX() reads through m_walker and must not be called after this.
    m_walker.reset();
    m_progress.reset();
    gfx::fadeOut(m_screen, kFadeDelay);
}

}  // namespace bp::anim
