// Drawing primitives against plain memset/memcpy of one 64,000-byte surface,
// measured in the same run. After the usual table, each primitive is printed
// as a ratio to its baseline (1.00 = as fast as the plain block operation).

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstring>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Primitives.h"

namespace {

using namespace bp;

// Times the surface drawing primitives over full 320 x 200 surfaces, so that each can be set
// against a plain memset or memcpy. Every benchmark fetches the same shared buffers before its
// loop and then repeats one operation on them. The buffers are not refilled in between, so a
// benchmark starts from whatever the earlier ones left there. The reporter in main() pairs the
// results by benchmark name once they are measured.
struct Surfaces {
    std::vector<uint8_t> a = std::vector<uint8_t>(gfx::kSurfaceBytes, 1);
    std::vector<uint8_t> b = std::vector<uint8_t>(gfx::kSurfaceBytes, 2);
    std::vector<uint8_t> packed = std::vector<uint8_t>(gfx::kSurfaceBytes, 3);
};

// Built on the first call and kept until exit. The benchmarks call it ahead of their loops, which
// keeps allocation and filling out of the measured time.
Surfaces& surfaces()
{
    static Surfaces s;
    return s;
}

void BM_memset(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        std::memset(s.a.data(), 5, gfx::kSurfaceBytes);
        // Makes the compiler treat the written bytes as read. Without it, repeated stores of the
        // same value could be merged or dropped and the baseline would look too fast.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memset);

void BM_memcpy(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        std::memcpy(s.a.data(), s.b.data(), gfx::kSurfaceBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpy);

void BM_clearSurface(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        gfx::clearSurface(s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_clearSurface);

void BM_copySurface(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        gfx::copySurface(s.a.data(), s.b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copySurface);

void BM_fillRect(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        // The rectangle is given by its corners, both included: 0 to 319 by 0 to 199 is 320 x 200
        // = 64,000 pixels. The copy calls below take a width and height instead.
        gfx::fillRect(0, 0, 319, 199, 7, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_fillRect);

void BM_invertRect(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        // Works in place, so each round inverts the result of the round before.
        gfx::invertRect(0, 0, 319, 199, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_invertRect);

void BM_copyRect(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        gfx::copyRect(0, 0, s.a.data(), 0, 0, s.b.data(), 320, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copyRect);

void BM_copyBufferToRect(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        gfx::copyBufferToRect(s.packed.data(), 0, 0, 320, 200, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copyBufferToRect);

void BM_copyRectToBuffer(benchmark::State& state)
{
    auto& s = surfaces();
    for (auto _ : state) {
        gfx::copyRectToBuffer(s.packed.data(), 0, 0, 320, 200, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copyRectToBuffer);

// A sprite-like buffer: every other byte transparent.
void BM_copyBufferToRectMasked(benchmark::State& state)
{
    auto& s = surfaces();
    std::vector<uint8_t> sprite(gfx::kSurfaceBytes);
    // Odd indices keep their lowest bit when cut to a byte (257 becomes 1), so they are never 0:
    // exactly 32,000 of the 64,000 bytes are opaque.
    for (std::size_t i = 0; i < sprite.size(); ++i)
        sprite[i] = (i % 2 != 0) ? static_cast<uint8_t>(i) : 0;
    for (auto _ : state) {
        gfx::copyBufferToRectMasked(sprite.data(), 0, 0, 320, 200, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copyBufferToRectMasked);

// One full 40-character line of text (320 x 8 pixels).
void BM_drawTextLine(benchmark::State& state)
{
    auto& s = surfaces();
    // Static because the library may call this function several times while it settles the
    // iteration count; the pattern is made once and outlives the font that points to it.
    static const std::vector<uint8_t> glyphs = [] {
        std::vector<uint8_t> g(256 * 8);
        for (std::size_t i = 0; i < g.size(); ++i)
            g[i] = static_cast<uint8_t>(i * 73 + 11);
        return g;
    }();
    gfx::Font font { 8, 8, 8, glyphs.data() };
    // 40 characters of 8 pixels fill the 320-pixel row exactly. The line covers 2,560 pixels, a
    // twenty-fifth of the baseline's bytes, so a ratio of 0.04 would mean equal speed per pixel.
    const char* line = "The quick brown fox jumps over the lazy!";
    for (auto _ : state) {
        gfx::drawText(font, 0, 96, 15, line, s.a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_drawTextLine);


}  // namespace

// Each pair names a measurement, then its baseline. These strings must match the registered
// function names, so rename both together.
int main(int argc, char** argv)
{
    // Each primitive against memset or memcpy of the same 64,000 bytes.
    bp::bench::RatioReporter reporter("time / baseline (64,000 bytes)",
                                      { { "BM_clearSurface", "BM_memset" },
                                        { "BM_fillRect", "BM_memset" },
                                        { "BM_invertRect", "BM_memset" },
                                        { "BM_copySurface", "BM_memcpy" },
                                        { "BM_copyRect", "BM_memcpy" },
                                        { "BM_copyBufferToRect", "BM_memcpy" },
                                        { "BM_copyRectToBuffer", "BM_memcpy" },
                                        { "BM_copyBufferToRectMasked", "BM_memcpy" },
                                        { "BM_drawTextLine", "BM_memset" } });
    return bp::bench::runBenchmarks(argc, argv, reporter);
}
