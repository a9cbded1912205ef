#pragma once

// Runs the editor on a headless machine with a scripted user, and the
// coordinates that script needs: menu items, editor cells, picker cells and
// thumbnails of the main screen with 24 x 24 sprites.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "files/PcxImage.h"
#include "gfx/Font.h"
#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "platform/PngWriter.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "shell/Program.h"
#include "ScreenRecorder.h"
#include "support/TestSupport.h"

namespace bp::shell::test {

// The program on a machine, its editor's state kept for the test to look at
// once the run is over.
class EditorRun {
public:
    // The font is made at once, for the checks of a run's screens.
    explicit EditorRun(platform::HeadlessMachine& machine) : m_machine(machine), m_recorder(machine), m_scope(m_recorder)
    {
        gfx::initFont(state.font);
    }
    // A run whose script ran out in the middle is not a program that died:
    // its journal goes with it, unless the test keeps it for a later run.
    ~EditorRun()
    {
        if (!keepJournal && state.journal)
            state.journal->remove();
    }
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;
    bool keepJournal { false };

    // Runs the program as its entry point does, the start-up animations
    // skipped, on the state kept here; its exit code.
    int run(StartOptions start = {})
    {
        start.skipIntro = true;
        return runProgram(m_recorder, start, &state);
    }
    // The entry point's set-up alone, for a test that builds and drives the
    // main screen by hand; false as the program would stop.
    bool startUp() { return shell::startUp(state); }
    // The program run as run() does, its document named `fileName` once the
    // editor is up (as after an Open or a Save As, with no file read). The
    // name is given at the first poll that finds the editor, before any step
    // of the script; a hook the test set on the recorder still runs.
    int runNamed(std::string_view fileName)
    {
        std::function<void()> watched = m_recorder.onPoll;
        m_recorder.onPoll = [this, watched, named = false, name = std::string(fileName)]() mutable {
            if (!named && state.editor && state.document) {
                state.document->setFileName(name);
                named = true;
            }
            if (watched)
                watched();
        };
        const int code = run();
        m_recorder.onPoll = std::move(watched);
        return code;
    }

    platform::HeadlessMachine& machine() { return m_machine; }
    ScreenRecorder& recorder() { return m_recorder; }

    // Whether a message box showed `text` in `colour` while the editor ran
    // (its message stands on the rows from 87 with the 8 x 8 font).
    bool toldUser(const std::string& text, uint8_t colour) const
    {
        return m_recorder.showedText(state.font, text, colour, 87);
    }

    // Whether `screen` (a copy of the screen memory) shows a message box's
    // `text` in `colour`.
    bool screenTells(const std::vector<uint8_t>& screen, const std::string& text, uint8_t colour) const
    {
        return screen.size() == 64000 && ScreenRecorder::holdsText(screen.data(), state.font, text, colour, 87);
    }

    // Writes the screen that showed the message as pictures/<name>.png, in
    // the colours of the end of the run; false when no screen showed it.
    bool saveMessagePicture(const std::string& text, uint8_t colour, const std::string& name) const
    {
        const auto* screen = m_recorder.screenWithText(state.font, text, colour, 87);
        return screen != nullptr &&
               platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", screen->data(),
                                         320, 200, m_machine.colours().data());
    }

    // True when some screen shown while input was polled satisfies `test`.
    template <typename Test>
    bool anyScreen(Test test) const
    {
        for (const auto& screen : m_recorder.screens())
            if (test(screen.data()))
                return true;
        return false;
    }

private:
    platform::HeadlessMachine& m_machine;
    ScreenRecorder m_recorder;
    platform::MachineScope m_scope;

public:
    // The program's input devices on that machine (the mouse driver reset).
    input::Input devices {};

    // After the scope, so the widgets can take themselves off the screen.
    EditorState state;
};

// Looks at a run once the steps scripted so far have been handled: copies
// of the screen, and checks of the state at that moment.
class ScreenMarks {
public:
    explicit ScreenMarks(platform::HeadlessMachine& machine) : m_machine(machine) {}
    // The screen after every step scripted until now.
    std::vector<uint8_t>& mark()
    {
        m_marks.push_back(Mark { m_machine.stepsLeft(), {}, {} });
        return m_marks.back().screen;
    }
    // `look` called then.
    void at(std::function<void()> look) { m_marks.push_back(Mark { m_machine.stepsLeft(), {}, std::move(look) }); }
    // Once the script is complete, before the run.
    void watch(EditorRun& run)
    {
        const std::size_t total = m_machine.stepsLeft();
        run.recorder().onPoll = [this, total] {
            const std::size_t consumed = total - m_machine.stepsLeft();
            for (Mark& m : m_marks) {
                if (m.at != consumed || m.seen)
                    continue;
                m.seen = true;
                if (m.look)
                    m.look();
                else
                    m.screen.assign(m_machine.screen(), m_machine.screen() + 64000);
            }
        };
    }

private:
    struct Mark {
        std::size_t at;
        std::vector<uint8_t> screen;
        std::function<void()> look;
        bool seen { false };
    };
    platform::HeadlessMachine& m_machine;
    std::deque<Mark> m_marks {};  // stays in place as marks are added
};

// The tool tests' fixture: a run of the editor in a folder of its own, filled
// with the data files, and the marks that look at the run as it goes. `Base`
// is the test class (::testing::TestWithParam<C> for a table of cases).
template <typename Base = ::testing::Test>
class EditorSession : public Base {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    platform::HeadlessMachine machine;
    EditorRun run { machine };
    ScreenMarks marks { machine };
};

// Menu `menu` item `item` (both from 1) by keyboard: its Alt key, Down to the
// item, Enter.
inline void chooseByKeys(platform::HeadlessMachine& m, int menu, int item)
{
    static constexpr uint16_t kAltKeys[] = { platform::key::AltF, platform::key::AltB, platform::key::AltC,
                                             platform::key::AltA, platform::key::AltM };
    m.key(kAltKeys[menu - 1]);
    for (int i = 1; i < item; ++i)
        m.key(platform::key::Down);
    m.key(platform::key::Enter);
}

// The same with the mouse: press on the title, drag to the item, release.
inline void chooseByMouse(platform::HeadlessMachine& m, int menu, int item)
{
    static constexpr int kTitleX[] = { 5, 45, 109, 165, 245 };
    static constexpr int kMenuX[] = { 0, 40, 104, 160, 240 };
    m.moveTo(kTitleX[menu - 1] + 4, 8).press(1).idle();
    m.moveTo(kMenuX[menu - 1] + 10, 26 + 10 * (item - 1)).idle().release(1).idle();
}

// Where the main screen puts editor cells and thumbnails for sprites of
// width x height (the grid and list layout rules, worked out here on their own).
struct Geometry {
    int width { 24 };
    int height { 24 };

    int cellWidth() const { return 150 / width; }
    int cellHeight() const { return 176 / height; }
    int editorX1() const { return 5 + (150 % width) / 2; }
    int editorY1() const { return 19 + (176 % height) / 2; }
    void cellCentre(int k, int j, int& x, int& y) const
    {
        x = editorX1() + cellWidth() * k + cellWidth() / 2;
        y = editorY1() + cellHeight() * j + cellHeight() / 2;
    }
    int thumbnailWidth() const { return width + 4; }
    int thumbnailHeight() const { return height + 4; }
    int pageColumns() const
    {
        int columns = 1;
        while (169 + columns * (thumbnailWidth() + 15) + thumbnailWidth() - 1 <= 299)
            ++columns;
        return columns;
    }
    // Centre of the thumbnail at place p of the page shown.
    void thumbnailCentre(int place, int& x, int& y) const
    {
        x = 169 + (thumbnailWidth() + 15) * (place % pageColumns()) + thumbnailWidth() / 2;
        y = 29 + (thumbnailHeight() + 15) * (place / pageColumns()) + thumbnailHeight() / 2;
    }
};

// What the face of editor cell (k, j) shows (inside its grid lines; without
// them, the whole cell): "C" for colour C alone, "A/B" for a checker of A on
// the pixels whose x + y is even and B on the others, "mixed" for anything else.
inline std::string cellFace(const platform::HeadlessMachine& m, int k, int j, bool gridLines = true,
                            const Geometry& g = {})
{
    const int trim = gridLines ? 1 : 0;
    const int left = g.editorX1() + g.cellWidth() * k + 1;
    const int top = g.editorY1() + g.cellHeight() * j + 1;
    const int right = g.editorX1() + g.cellWidth() * (k + 1) - trim;
    const int bottom = g.editorY1() + g.cellHeight() * (j + 1) - trim;
    int halves[2] = { -1, -1 };
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            int& half = halves[(x + y) & 1];
            if (half >= 0 && half != m.pixel(x, y))
                return "mixed";
            half = m.pixel(x, y);
        }
    // A face of one pixel has one half only.
    if (halves[0] < 0 || halves[1] < 0 || halves[0] == halves[1])
        return std::to_string(std::max(halves[0], halves[1]));
    return std::to_string(halves[0]) + "/" + std::to_string(halves[1]);
}

// Every cell of the editor whose face is not plain colour 0, as "K,J=FACE "
// (see cellFace), row after row.
inline std::string editorFaces(const platform::HeadlessMachine& m, bool gridLines = true, const Geometry& g = {})
{
    std::string faces;
    for (int j = 0; j < g.height; ++j)
        for (int k = 0; k < g.width; ++k)
            if (const std::string face = cellFace(m, k, j, gridLines, g); face != "0")
                faces += std::to_string(k) + "," + std::to_string(j) + "=" + face + " ";
    return faces;
}

// The pixels of sprite i of the editor's set, row after row.
inline std::vector<uint8_t> spritePixels(const EditorState& s, int i = 0)
{
    const uint8_t* f = s.document->sprites().frame(static_cast<int16_t>(i));
    return std::vector<uint8_t>(f, f + s.document->spriteWidth() * s.document->spriteHeight());
}

// The pointer over the middle of cell (k, j), taken in.
inline void moveToCell(platform::HeadlessMachine& m, int k, int j, const Geometry& g = {})
{
    int x = 0, y = 0;
    g.cellCentre(k, j, x, y);
    m.moveTo(x, y).idle();
}

// What the editor shows in the middle of each cell, row after row.
inline std::vector<uint8_t> cellsShown(const platform::HeadlessMachine& m, const Geometry& g = {})
{
    std::vector<uint8_t> cells;
    for (int j = 0; j < g.height; ++j)
        for (int k = 0; k < g.width; ++k) {
            int x = 0, y = 0;
            g.cellCentre(k, j, x, y);
            cells.push_back(m.pixel(x, y));
        }
    return cells;
}

inline void paintCell(platform::HeadlessMachine& m, int k, int j, const Geometry& g = {})
{
    int x = 0, y = 0;
    g.cellCentre(k, j, x, y);
    m.moveTo(x, y).press(1).idle().release(1).idle();
}

// Palette index `colour` in the picker: 32 x 8 cells of 5 x 5 from (158, 158).
inline void pickColour(platform::HeadlessMachine& m, int colour)
{
    m.moveTo(158 + 5 * (colour % 32) + 2, 158 + 5 * (colour / 32) + 2).press(1).idle().release(1).idle();
}

inline void clickThumbnail(platform::HeadlessMachine& m, int place, const Geometry& g = {})
{
    int x = 0, y = 0;
    g.thumbnailCentre(place, x, y);
    m.moveTo(x, y).press(1).idle().release(1).idle();
}

// Somewhere on the screen that belongs to no widget.
inline void moveAway(platform::HeadlessMachine& m)
{
    m.moveTo(157, 100).idle();
}

// Empty the focused field of a form: to its start, then `characters`
// deletes (30 empty any field of the program's forms).
inline void clearField(platform::HeadlessMachine& m, int characters = 30)
{
    m.key(platform::key::Home);
    for (int i = 0; i < characters; ++i)
        m.key(platform::key::Delete);
}

// Replace the text of a form's focused field (typed fresh from its start; a
// longer old text keeps its tail, so callers type at least as much).
inline void typeOver(platform::HeadlessMachine& m, const std::string& text)
{
    m.key(platform::key::Home).type(text);
}

// File > Open of the sheet `name` (its settings file gives the sizes).
inline void openNamed(platform::HeadlessMachine& m, const std::string& name)
{
    chooseByKeys(m, 1, 1);
    clearField(m);
    m.type(name).key(platform::key::Enter).idle();
}

// Quick Animate of `sequence`, ended at once with Esc.
inline void quickAnimate(platform::HeadlessMachine& m, const std::string& sequence)
{
    chooseByKeys(m, 4, 1);
    clearField(m, 20);
    m.type(sequence).key(platform::key::Enter).idle(2).key(platform::key::Esc).idle();
}

inline void exitWithoutSaving(platform::HeadlessMachine& m)
{
    m.key(platform::key::AltX).key(platform::key::AltN);
}

// Pixel (x, y) of a sheet file as this program reads it back; -1 when it
// cannot be read.
inline int sheetPixel(const std::string& name, int x, int y)
{
    files::PcxImage image;
    if (image.load(name) != files::PcxResult::Ok)
        return -1;
    return image.pixels()[y * 320 + x];
}

// Writes past `bytes` fail (with the signal ignored) while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) { nullptr };
};

}  // namespace bp::shell::test
