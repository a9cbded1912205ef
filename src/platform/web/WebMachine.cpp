#include "platform/web/WebMachine.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/SafeFile.h"
#include "platform/window/PointerArrow.h"
#include "platform/web/PageKeys.h"
#include "platform/web/PagePointer.h"

// The page's side (site/page.js, the object BitpaintPage) does what only a
// browser can: the canvas, the event queue, the storage and the downloads.

// One event from the page's queue into `fields` (kind, x, y, width, height,
// button, modifiers, repeat, typed character, pixel ratio, the key's character
// in the keyboard map, whether the page's cursor shows the arrow there) and,
// for keys, `code` and `key` as UTF-8; 0 when the queue is empty.
EM_JS(int, page_take_event, (double* fields, char* code, int codeSize, char* key, int keySize), {
    const event = BitpaintPage.takeEvent();
    if (!event)
        return 0;
    const values = [ event.kind, event.x || 0, event.y || 0, event.width || 0, event.height || 0,
                     event.button || 0, event.modifiers || 0, event.repeat ? 1 : 0, event.typed || 0,
                     event.pixelRatio || 1, event.mapped || 0, event.arrowCursor ? 1 : 0 ];
    for (let i = 0; i < values.length; ++i)
        HEAPF64[(fields >> 3) + i] = values[i];
    stringToUTF8(event.code || "", code, codeSize);
    stringToUTF8(event.key || "", key, keySize);
    return 1;
});

// Resolves at the page's next event, or after `milliseconds` (below 0: only
// at an event); at once when one waits already.
EM_ASYNC_JS(void, page_await_event, (double milliseconds), {
    await BitpaintPage.awaitEvent(milliseconds);
});

EM_JS(void, page_put_picture, (const uint32_t* rgba, int width, int height, int x, int y, int w, int h), {
    BitpaintPage.putPicture(HEAPU8, rgba, width, height, x, y, w, h);
});

// The screen's 320x200 colour indices and, when `lookup` is not null, the
// colour table's 256 ARGB pixels; `parts` holds x, y, width, height of each
// changed part; the arrow's tip at (pointerX, pointerY), or none when
// pointerX is below 0.
EM_JS(void, page_put_indexed, (const uint8_t* screen, const uint32_t* lookup, const int* parts, int count,
                               int pointerX, int pointerY), {
    BitpaintPage.putIndexed(HEAPU8, screen, lookup, HEAP32.subarray(parts >> 2, (parts >> 2) + 4 * count),
                            pointerX, pointerY);
});

// The arrow's rows ('X' outline, '.' fill, ' ' clear) for the page's cursor.
EM_JS(void, page_set_arrow, (const char* rows, int width, int height), {
    BitpaintPage.setArrow(UTF8ToString(rows), width, height);
});

EM_JS(void, page_show_arrow_cursor, (int shown), {
    BitpaintPage.showArrowCursor(shown !== 0);
});

EM_JS(void, page_download_file, (const char* path), {
    BitpaintPage.downloadFile(UTF8ToString(path));
});

// Starts writing what the program changed in the work folder back to the
// browser's storage (site/storage.js); the program goes on meanwhile.
EM_JS(void, page_write_back_files, (), {
    Module.workFolder.writeBack();
});

// The same within half a second, unless it is under way already: the files
// may have changed since the last write-back.
EM_JS(void, page_write_back_soon, (), {
    Module.workFolder.writeBackSoon();
});

// Whether the work folder is still taking in what other tabs saved; and
// resolves once it is done.
EM_JS(int, page_folder_reading, (), {
    return Module.workFolder.reading() ? 1 : 0;
});
EM_ASYNC_JS(void, page_await_folder, (), {
    await Module.workFolder.settled();
});

EM_JS(void, page_write_output, (const char* text, int length), {
    BitpaintPage.writeOutput(UTF8ToString(text, length));
});

// The tab's title; the first one comes as the editor starts.
EM_JS(void, page_set_title, (const char* title), {
    BitpaintPage.setTitle(UTF8ToString(title));
});

EM_JS(void, page_set_unsaved, (int unsaved), {
    BitpaintPage.setUnsaved(unsaved !== 0);
});

EM_JS(void, page_set_text_entry, (int active), {
    BitpaintPage.setTextEntry(active !== 0);
});

EM_JS(void, page_program_ended, (int exitCode), {
    BitpaintPage.programEnded(exitCode);
});

namespace bp::platform {

namespace {

// What a page event is, as page.js numbers them.
enum EventKind {
    kPointerMove = 1,
    kPointerDown = 2,
    kPointerUp = 3,
    kKeyDown = 4,
    kKeyUp = 5,
    kBlur = 6,
    kPointerLeave = 7
};

// Files written since the browser's storage was last told (a save, a palette
// save, a screenshot), and the last of them.
bool g_filesChanged = false;
std::string g_lastWritten {};

void noteWritten(const std::string& name)
{
    g_filesChanged = true;
    g_lastWritten = name;
}

}  // namespace

WebMachine::WebMachine()
    : WindowedMachine(false)
{
    m_rgba.resize(static_cast<std::size_t>(2 * kScreenWidth) * kScreenHeight);
    SafeFile::setCommitListener(noteWritten);
    std::string rows;
    for (int r = 0; r < PointerArrow::kHeight; ++r)
        rows += PointerArrow::row(r);
    page_set_arrow(rows.c_str(), PointerArrow::kWidth, PointerArrow::kHeight);
    // The start may have filled the work folder: written back at the first poll.
    g_filesChanged = true;
}

WebMachine::~WebMachine() { SafeFile::setCommitListener(nullptr); }

// --- Events ------------------------------------------------------------------------

int WebMachine::takeEvents()
{
    // The program acts on the next events (an Open among them) with the
    // files other tabs saved before.
    if (page_folder_reading() != 0)
        page_await_folder();
    int count = 0;
    std::array<double, 12> f {};
    std::array<char, 32> code {};
    std::array<char, 32> key {};
    const auto now = static_cast<uint32_t>(microsecondsNow() / 1000);
    while (page_take_event(f.data(), code.data(), static_cast<int>(code.size()), key.data(),
                           static_cast<int>(key.size())) != 0) {
        ++count;
        const auto kind = static_cast<int>(f[0]);
        const auto modifiers = static_cast<int>(f[6]);
        switch (kind) {
        case kPointerMove:
        case kPointerDown:
        case kPointerUp: {
            const auto p = PagePointer::windowPoint(f[1], f[2], f[3], f[4], f[9]);
            pointerAt(p.x, p.y, p.width, p.height, p.width, p.height);
            m_arrowCursorPossible = f[11] != 0;
            const auto button = static_cast<uint16_t>(f[5]);
            if (kind == kPointerDown)
                buttonPressed(button);
            else if (kind == kPointerUp)
                buttonReleased(button);
            noteModifiers(modifiers);
            break;
        }
        case kKeyDown:
            keyDown(code.data(), key.data(), static_cast<char32_t>(f[8]), static_cast<char32_t>(f[10]), modifiers,
                    f[7] != 0, now);
            break;
        case kKeyUp:
            keyUp(code.data(), modifiers);
            break;
        case kPointerLeave:
            m_arrowCursorPossible = false;
            break;
        case kBlur:
            forgetKeys();
            // A button let go while another window had the pointer never
            // comes here.
            buttonReleased(1);
            buttonReleased(2);
            break;
        default:
            break;
        }
    }
    settleKeys(now);
    if (g_filesChanged)
        writeBackFiles();
    return count;
}

void WebMachine::keyDown(std::string_view code, std::string_view key, char32_t typed, char32_t mapped, int modifiers,
                         bool repeat, uint32_t milliseconds)
{
    if (code == "ShiftLeft")
        m_leftShift = true;
    if (code == "ShiftRight")
        m_rightShift = true;
    noteModifiers(modifiers);
    const PageKeys::Press press = m_pageKeys.press(code, typed, mapped, modifiers);
    if (press.screenshot) {
        if (!repeat)
            screenshot();
        return;
    }
    if (press.stroke)
        keyPressed(press.key, milliseconds);
    // The page gives a press and its text in one event.
    if (press.text)
        textTyped(key, milliseconds);
}

void WebMachine::keyUp(std::string_view code, int modifiers)
{
    if (code == "ShiftLeft")
        m_leftShift = false;
    if (code == "ShiftRight")
        m_rightShift = false;
    noteModifiers(modifiers);
}

void WebMachine::noteModifiers(int modifiers)
{
    uint8_t flags = 0;
    if ((modifiers & PageKeys::kShift) != 0) {
        if (m_rightShift)
            flags |= kRightShift;
        if (m_leftShift || !m_rightShift)
            flags |= kLeftShift;
    } else {
        m_leftShift = false;
        m_rightShift = false;
    }
    if ((modifiers & PageKeys::kCtrl) != 0)
        flags |= kCtrl;
    if ((modifiers & (PageKeys::kAlt | PageKeys::kAltGraph)) != 0)
        flags |= kAlt;
    m_shiftFlags = flags;
}

void WebMachine::forgetKeys()
{
    forgetHalfKeys();
    m_leftShift = false;
    m_rightShift = false;
    m_shiftFlags = 0;
}

void WebMachine::screenshot()
{
    // Written into the current folder (the work folder) as on the desktop,
    // and offered as a download too.
    g_lastWritten.clear();
    saveScreenshot();
    if (!g_lastWritten.empty())
        page_download_file(g_lastWritten.c_str());
}

void WebMachine::writeBackFiles()
{
    g_filesChanged = false;
    page_write_back_files();
}

// --- Waiting -----------------------------------------------------------------------

void WebMachine::rest(uint64_t microseconds)
{
    if (microseconds == 0)
        return;
    // The page shows what the program drew when it gets control back: the
    // cursor follows the pointer's state then too.
    showArrowCursor(pointerVisible() && displayShowsPointer());
    // What the program wrote meanwhile (its journal) reaches the storage
    // within a second.
    page_write_back_soon();
    page_await_event(microseconds == kForever ? -1.0 : static_cast<double>(microseconds) / 1000.0);
}

// --- Pictures ------------------------------------------------------------------------

bool WebMachine::displayShowsPointer() const { return videoMode() == kGraphicsMode && m_arrowCursorPossible; }

void WebMachine::showArrowCursor(bool shown)
{
    if (shown == m_arrowCursorShown)
        return;
    m_arrowCursorShown = shown;
    page_show_arrow_cursor(shown ? 1 : 0);
}

void WebMachine::showPicture(const uint32_t* frame, int width, int height, const Rect* parts, int count, bool whole)
{
    // The canvas takes red, green, blue, alpha in memory order.
    const Rect all { 0, 0, width, height };
    if (whole) {
        parts = &all;
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        const Rect& p = parts[i];
        for (int y = p.y; y < p.y + p.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = p.x; x < p.x + p.width; ++x) {
                const uint32_t argb = frame[row + static_cast<std::size_t>(x)];
                m_rgba[row + static_cast<std::size_t>(x)] =
                    (argb & 0xFF00FF00U) | ((argb >> 16) & 0xFFU) | ((argb & 0xFFU) << 16);
            }
        }
        page_put_picture(m_rgba.data(), width, height, p.x, p.y, p.width, p.height);
    }
}

void WebMachine::showIndexedPicture(const uint8_t* screen, const uint32_t* lookup, bool coloursChanged,
                                    const Rect* parts, int count, bool whole, bool pointer, int pointerX,
                                    int pointerY)
{
    std::array<int, 4 * 3> rects {};
    const Rect all { 0, 0, kScreenWidth, kScreenHeight };
    if (whole) {
        parts = &all;
        count = 1;
    }
    count = std::min(count, static_cast<int>(rects.size() / 4));
    for (int i = 0; i < count; ++i) {
        const Rect& p = parts[i];
        const auto at = static_cast<std::size_t>(4 * i);
        rects[at] = p.x;
        rects[at + 1] = p.y;
        rects[at + 2] = p.width;
        rects[at + 3] = p.height;
    }
    page_put_indexed(screen, coloursChanged ? lookup : nullptr, rects.data(), count, pointer ? pointerX : -1,
                     pointerY);
}

// --- Standard output and the end ---------------------------------------------------------

void WebMachine::writeStandardOutput(std::string_view text)
{
    page_write_output(text.data(), static_cast<int>(text.size()));
}

void WebMachine::setWindowTitle(std::string_view title)
{
    const std::string text(title);
    page_set_title(text.c_str());
}

void WebMachine::setUnsavedChanges(bool unsaved) { page_set_unsaved(unsaved ? 1 : 0); }

void WebMachine::setTextEntryActive(bool active) { page_set_text_entry(active ? 1 : 0); }

void WebMachine::ended(int exitCode)
{
    // The last picture stays: the closing screen.
    presentNow();
    showArrowCursor(false);
    if (g_filesChanged)
        writeBackFiles();
    page_program_ended(exitCode);
}

}  // namespace bp::platform
