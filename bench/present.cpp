// Presenting pictures in the window, against plain memset/memcpy of one
// 64,000-byte screen measured in the same run: the conversion of the screen
// through the colour table to the 32-bit picture (pointer drawn) on its own;
// a whole present (the colour table changed, so every pixel is shown again);
// a present of one changed pixel; and a present of the pointer moved and
// nothing else, each through SDL on the renderer the window chose (or the
// one BITPAINT_RENDERER names). After the usual table, each is printed as a
// ratio to both baselines, and the small presents as ratios to the whole one
// (goal: the pointer's at most a tenth). The video driver is SDL_VIDEODRIVER's
// when set (x11 under Xvfb), else the display-less "offscreen" or "dummy".

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/window/FrameConverter.h"
#include "platform/window/PointerArrow.h"
#include "platform/sdl/SdlMachine.h"

namespace {

using namespace bp;
using platform::FrameConverter;

constexpr std::size_t kScreenBytes = FrameConverter::kPixels;
constexpr int kPointerX = 160;
constexpr int kPointerY = 100;

struct Buffers {
    std::vector<uint8_t> a = std::vector<uint8_t>(kScreenBytes, 1);
    std::vector<uint8_t> b = std::vector<uint8_t>(kScreenBytes, 2);
    std::vector<uint8_t> screen = std::vector<uint8_t>(kScreenBytes);
    std::vector<uint32_t> frame = std::vector<uint32_t>(kScreenBytes);
    std::vector<uint32_t> frame2 = std::vector<uint32_t>(kScreenBytes);
    platform::ColourTable colours {};

    Buffers()
    {
        for (std::size_t i = 0; i < kScreenBytes; ++i)
            screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
        for (int i = 0; i < platform::ColourTable::kEntries; ++i)
            colours.set(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5));
    }
};

Buffers& buffers()
{
    static Buffers b;
    return b;
}

// The window machine, made in main() once the video driver is chosen.
platform::SdlMachine* g_machine = nullptr;

void BM_memset(benchmark::State& state)
{
    auto& s = buffers();
    for (auto _ : state) {
        std::memset(s.a.data(), 5, kScreenBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memset);

void BM_memcpy(benchmark::State& state)
{
    auto& s = buffers();
    for (auto _ : state) {
        std::memcpy(s.a.data(), s.b.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpy);

// For scale: the converted picture is four times the screen's bytes.
void BM_memcpyFrame(benchmark::State& state)
{
    auto& s = buffers();
    for (auto _ : state) {
        std::memcpy(s.frame.data(), s.frame2.data(), kScreenBytes * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpyFrame);

void BM_convertFrame(benchmark::State& state)
{
    auto& s = buffers();
    for (auto _ : state) {
        FrameConverter::convert(s.screen.data(), s.colours, s.frame.data(), kPointerX, kPointerY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_convertFrame);

// The conversion as it was before it read eight bytes a round: one byte, one
// pixel. Kept to show the difference in the same run.
__attribute__((noinline)) void convertByteByByte(const uint8_t* screen, const platform::ColourTable& colours,
                                                 uint32_t* frame)
{
    const auto lut = FrameConverter::lookup(colours);
    for (std::size_t i = 0; i < kScreenBytes; ++i)
        frame[i] = lut[screen[i]];
    platform::PointerArrow::draw(frame, FrameConverter::kWidth, FrameConverter::kHeight, kPointerX, kPointerY);
}

void BM_convertFrameByteByByte(benchmark::State& state)
{
    auto& s = buffers();
    for (auto _ : state) {
        convertByteByByte(s.screen.data(), s.colours, s.frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_convertFrameByteByByte);

void BM_presentPicture(benchmark::State& state)
{
    if (g_machine == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // One colour of the table changed each time: every pixel again.
        g_machine->setColour(1, static_cast<uint8_t>(step & 63), 0, 0);
        ++step;
        g_machine->presentNow();
    }
}
BENCHMARK(BM_presentPicture);

void BM_presentPixel(benchmark::State& state)
{
    if (g_machine == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    uint8_t* screen = g_machine->screenMemory();
    std::size_t at = 0;
    for (auto _ : state) {
        screen[at] = static_cast<uint8_t>(screen[at] + 1);
        at = (at + 321) % kScreenBytes;
        g_machine->presentNow();
    }
}
BENCHMARK(BM_presentPixel);

void BM_presentPointer(benchmark::State& state)
{
    if (g_machine == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // To and fro over the middle of the screen, as a hand moves it.
        int offset = step % 40;
        ++step;
        g_machine->movePointerToScreenPixel(kPointerX - 20 + offset, kPointerY - 10 + offset / 2);
        g_machine->presentNow();
    }
}
BENCHMARK(BM_presentPointer);

// The console table, then each measurement as a ratio to both baselines.
class PresentReporter : public bp::bench::RatioReporter {
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        double copy = time("BM_memcpy");
        double fill = time("BM_memset");
        if (copy <= 0 || fill <= 0)
            return;
        const char* rows[] = { "BM_memcpyFrame", "BM_convertFrameByteByByte", "BM_convertFrame", "BM_presentPicture",
                               "BM_presentPixel", "BM_presentPointer" };
        std::printf("\n%-26s %14s %14s   (64,000 bytes)\n", "measurement", "time / memcpy", "time / memset");
        for (const char* row : rows)
            if (time(row) > 0)
                std::printf("%-26s %14.2f%-14s %8.2f%s\n", row, ratio(time(row), copy), spread(row, "BM_memcpy").c_str(),
                            ratio(time(row), fill), spread(row, "BM_memset").c_str());
        double whole = time("BM_presentPicture");
        if (whole <= 0)
            return;
        std::printf("\n%-26s %24s\n", "present", "time / whole present");
        for (const char* row : { "BM_presentPixel", "BM_presentPointer" })
            if (time(row) > 0)
                std::printf("%-26s %24.3f%s%s\n", row, ratio(time(row), whole),
                            spread(row, "BM_presentPicture", "%.3f").c_str(),
                            std::string_view(row) == "BM_presentPointer"
                                ? (ratio(time(row), whole) <= 0.1 ? "   (goal <= 0.100: met)" : "   (goal <= 0.100: NOT met)")
                                : "");
    }
};

// The driver SDL_VIDEODRIVER names, else SDL's display-less driver with
// real renderers, else "dummy".
const char* chooseVideoDriver()
{
    if (const char* named = std::getenv("SDL_VIDEODRIVER"); named != nullptr && *named != '\0') {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Quit();
            return named;
        }
        return nullptr;
    }
    for (const char* driver : { "offscreen", "dummy" }) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Quit();
            return driver;
        }
    }
    return nullptr;
}

void describeWindow(const platform::SdlMachine& machine)
{
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (window == nullptr)
        return;
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_RendererInfo info {};
    const char* name = "software framebuffer";
    if (machine.rendererKind() == platform::RendererChoice::Kind::Accelerated && renderer != nullptr &&
        SDL_GetRendererInfo(renderer, &info) == 0)
        name = info.name;
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    std::printf("video driver %s, drawing with %s, output %dx%d\n", SDL_GetCurrentVideoDriver(), name, w, h);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::unique_ptr<platform::SdlMachine> machine;
    if (chooseVideoDriver() != nullptr) {
        machine = std::make_unique<platform::SdlMachine>();
        machine->setVideoMode(platform::Machine::kGraphicsMode);
        auto& s = buffers();
        std::memcpy(machine->screenMemory(), s.screen.data(), kScreenBytes);
        std::vector<uint8_t> rgb(platform::Machine::kColourTableBytes);
        s.colours.read(rgb.data());
        machine->loadColours(rgb.data(), 0, platform::ColourTable::kEntries);
        if (machine->mouseReset())
            machine->mouseShowPointer();
        // The first picture, which also shows the window.
        machine->presentNow();
        if (SDL_GetWindowFromID(1) != nullptr)
            g_machine = machine.get();
        describeWindow(*machine);
    } else {
        std::printf("no SDL video driver: %s\n", SDL_GetError());
    }
    PresentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    machine.reset();
    return 0;
}
