// Cost of opening and closing a menu and of showing and hiding a dialog
// (save-under, fill, border, texts, put back) against plain copies of the
// bytes saved and put back. Printed after the table as ratios.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstring>
#include <vector>

#include "gfx/Font.h"
#include "input/Input.h"
#include "input/Mouse.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "ui/Dialog.h"
#include "ui/MenuBar.h"

namespace {

using namespace bp;

const std::vector<ui::Menu> kFileMenu {
    { "File", { "Open", "New", "Save", "Save As ", "Open Palette", "Save Palette", "Save Palette As ", "Exit" } },
};

struct Bench {
    platform::HeadlessMachine machine {};
    platform::MachineScope scope { machine };
    input::Input devices {};
    gfx::Font font {};
    Bench()
    {
        machine.setVideoMode(platform::Machine::kGraphicsMode);
        gfx::initFont(font);
        input::mouse().show();
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

// Save and restore of `bytes` bytes, as memcpy does them.
void copies(benchmark::State& state, std::size_t bytes)
{
    std::vector<uint8_t> screen(64000, 3), saved(bytes);
    for (auto _ : state) {
        std::memcpy(saved.data(), screen.data(), bytes);
        std::memcpy(screen.data(), saved.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void BM_MenuOpenClose(benchmark::State& state)
{
    Bench& b = bench();
    ui::MenuBar bar(ui::Rect { 0, 0, 319, 17 }, ui::Colours { 7, 15, 8 }, 2, kFileMenu, ui::DrawContext { b.machine.screenMemory(), &b.font }, 1);
    bar.show();
    const input::Event altF = input::Event::key(platform::key::AltF);  // opens File
    for (auto _ : state) {
        benchmark::DoNotOptimize(bar.handleEvent(altF));
        bar.closeMenu();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MenuOpenClose);

// The File menu spans (0, 18)-(135, 105).
void BM_MenuBytesCopied(benchmark::State& state) { copies(state, 136 * 88); }
BENCHMARK(BM_MenuBytesCopied);

void BM_DialogShowHide(benchmark::State& state)
{
    Bench& b = bench();
    ui::Dialog form(ui::Rect { 25, 25, 295, 160 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { b.machine.screenMemory(), &b.font }, ui::Caption { "Save As", 1 }, ui::Button::OK | ui::Button::Cancel, 3);
    for (auto _ : state) {
        form.show();
        form.hide();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DialogShowHide);

// The form spans (25, 25)-(295, 160).
void BM_DialogBytesCopied(benchmark::State& state) { copies(state, 271 * 136); }
BENCHMARK(BM_DialogBytesCopied);


}  // namespace

int main(int argc, char** argv)
{
    // Each widget's show and hide against plain copies of the bytes it saves.
    bp::bench::RatioReporter reporter(nullptr, { { "BM_MenuOpenClose", "BM_MenuBytesCopied" },
                                                 { "BM_DialogShowHide", "BM_DialogBytesCopied" } });
    return bp::bench::runBenchmarks(argc, argv, reporter);
}
