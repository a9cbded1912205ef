// The journal's cost to painting: a stroke of 64 cells on a 64 x 64 sprite
// (along a row, and along the diagonal, which changes every row) with the
// journal following the document (the step encoded and written to its file
// when the stroke ends, synced at most once a second) against the same
// stroke without it: the step alone as the history records it, and the
// stroke as the user makes it, through the editor's command loop on the
// headless machine (every cell painted on the screen). And the journal's
// size after 1,000 such steps (and the largest it was on the way) against
// the bytes the history keeps (its last 256 steps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "shell/Program.h"
#include "shell/Recovery.h"

namespace {

constexpr int16_t kSize = 64;

uint64_t microsecondsNow()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

class Set {
public:
    Set() : document(4, kSize, kSize) {}

    // One stroke: 64 cells, then the step closed as the release closes it.
    void stroke(bool diagonal, uint8_t colour)
    {
        bp::doc::EditHistory& history = document.history();
        history.keepFrame(document.sprites(), 0);
        uint8_t* frame = document.sprites().frame(0);
        for (int n = 0; n < kSize; ++n) {
            const int j = diagonal ? n : 7;
            frame[j * kSize + n] = colour;
            benchmark::ClobberMemory();
        }
        history.close(document.sprites(), document.palette());
    }

    bp::doc::Document document;
};

std::filesystem::path journalPath()
{
    return std::filesystem::temp_directory_path() / ("bitpaint-bench-" + std::to_string(::getpid()) + ".journal");
}

void strokes(benchmark::State& state, bool journal, bool diagonal)
{
    Set set;
    std::unique_ptr<bp::doc::JournalWriter> writer;
    if (journal) {
        writer = std::make_unique<bp::doc::JournalWriter>(journalPath());
        writer->begin(set.document, true, microsecondsNow());
    }
    uint8_t colour = 1;
    for (auto _ : state) {
        set.stroke(diagonal, colour);
        colour = static_cast<uint8_t>(colour % 255 + 1);
        if (writer)
            writer->write(microsecondsNow());
    }
    if (writer)
        writer->remove();
}

void BM_StrokeRowWithJournal(benchmark::State& state) { strokes(state, true, false); }
void BM_StrokeRowWithout(benchmark::State& state) { strokes(state, false, false); }
void BM_StrokeDiagonalWithJournal(benchmark::State& state) { strokes(state, true, true); }
void BM_StrokeDiagonalWithout(benchmark::State& state) { strokes(state, false, true); }
BENCHMARK(BM_StrokeRowWithJournal);
BENCHMARK(BM_StrokeRowWithout);
BENCHMARK(BM_StrokeDiagonalWithJournal);
BENCHMARK(BM_StrokeDiagonalWithout);

// Strokes through the editor: a set of 4 sprites of 64 x 64 made with New,
// then strokes across sprite 1 by the mouse, timed from the second stroke
// (the first makes the journal's file) to the end of the last.
constexpr int kEditorStrokes = 50;

void editorStrokes(benchmark::State& state, bool journal, bool diagonal)
{
    namespace key = bp::platform::key;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        bp::platform::HeadlessMachine machine;
        bp::platform::MachineScope scope(machine);
        bp::input::Input devices;
        bp::shell::EditorState editor;
        if (!bp::shell::startUp(editor) || !bp::shell::buildMainScreen(editor)) {
            state.SkipWithError("the editor did not start (run from the build's run folder)");
            return;
        }
        // New: 64, 64, 4.
        machine.key(key::AltF).key(key::Down).key(key::Enter);
        for (int field = 0; field < 3; ++field) {
            if (field > 0)
                machine.key(key::Tab);
            machine.key(key::Home).key(key::Delete).key(key::Delete).type(field == 2 ? "4" : "64");
        }
        machine.key(key::Enter);
        // Cells of 2 x 2 pixels from (16, 43). Each stroke: a colour picked
        // (9 and 10 by turns, so that every stroke changes its cells), the
        // pointer to the first cell, the press, 63 moves, the release.
        int stroke = 0;
        int poll = 0;
        Clock::time_point began {};
        machine.setStepSource([&] {
            using Step = bp::platform::InputStep;
            if (stroke >= kEditorStrokes)
                return Step { Step::Kind::Key, 0, 0, stroke++ == kEditorStrokes ? key::AltX : key::AltN };
            const int n = poll++;
            if (n == 0 && stroke == 1)
                began = Clock::now();
            const int colour = 9 + stroke % 2;
            const int row = diagonal ? n - 4 : 7;
            switch (n) {
            case 0: return Step { Step::Kind::MoveTo, 158 + 5 * colour + 2, 160, 0 };
            case 1: return Step { Step::Kind::Press, 0, 0, 1 };
            case 2: return Step { Step::Kind::Release, 0, 0, 1 };
            case 3: return Step { Step::Kind::MoveTo, 17, 43 + 2 * (diagonal ? 0 : 7) + 1, 0 };
            case 4: return Step { Step::Kind::Press, 0, 0, 1 };
            default: break;
            }
            if (n < 68)
                return Step { Step::Kind::MoveTo, 16 + 2 * (n - 4) + 1, 43 + 2 * row + 1, 0 };
            poll = 0;
            if (++stroke == kEditorStrokes)
                state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
            return Step { Step::Kind::Release, 0, 0, 1 };
        });
        bp::input::mouse().show();
        if (journal)
            bp::shell::startJournal(editor);
        bp::shell::commandLoop(editor);
        if (journal)
            bp::shell::endJournal(editor);
    }
}

void BM_EditorRowWithJournal(benchmark::State& state) { editorStrokes(state, true, false); }
void BM_EditorRowWithout(benchmark::State& state) { editorStrokes(state, false, false); }
void BM_EditorDiagonalWithJournal(benchmark::State& state) { editorStrokes(state, true, true); }
void BM_EditorDiagonalWithout(benchmark::State& state) { editorStrokes(state, false, true); }
BENCHMARK(BM_EditorRowWithJournal)->UseManualTime();
BENCHMARK(BM_EditorRowWithout)->UseManualTime();
BENCHMARK(BM_EditorDiagonalWithJournal)->UseManualTime();
BENCHMARK(BM_EditorDiagonalWithout)->UseManualTime();

// The journal after 1,000 steps: its size then and the largest it was on
// the way, against the history's bytes for its last 256 steps.
constexpr std::size_t kSizeSteps = 1000;

void journalSize(bool diagonal)
{
    Set set;
    bp::doc::JournalWriter writer(journalPath());
    writer.begin(set.document, false, 0);
    uintmax_t largest = 0;
    for (std::size_t n = 0; n < kSizeSteps; ++n) {
        set.stroke(diagonal, static_cast<uint8_t>(n % 255 + 1));
        writer.write(n);
        largest = std::max(largest, std::filesystem::file_size(writer.path()));
    }
    const auto whole = std::filesystem::file_size(writer.path());
    const double history = static_cast<double>(set.document.history().bytesKept());
    std::printf("%-28s %10.0f %10ju %10ju %8.2f %8.2f\n", diagonal ? "1000 diagonal strokes" : "1000 row strokes",
                history, static_cast<uintmax_t>(whole), largest, static_cast<double>(whole) / history,
                static_cast<double>(largest) / history);
    writer.remove();
}

}  // namespace

int main(int argc, char** argv)
{
    bp::bench::RatioReporter reporter(nullptr, { { "BM_StrokeRowWithJournal", "BM_StrokeRowWithout" },
                                                 { "BM_StrokeDiagonalWithJournal", "BM_StrokeDiagonalWithout" },
                                                 { "BM_EditorRowWithJournal/manual_time", "BM_EditorRowWithout/manual_time" },
                                                 { "BM_EditorDiagonalWithJournal/manual_time",
                                                   "BM_EditorDiagonalWithout/manual_time" } });
    const int result = bp::bench::runBenchmarks(argc, argv, reporter);
    std::printf("\n%-28s %10s %10s %10s %8s %8s\n", "journal size", "history", "journal", "largest", "ratio",
                "largest ratio");
    journalSize(false);
    journalSize(true);
    return result;
}
