// Cost of moving a masked sprite one step (restore, save, masked put and one
// screen refresh) against plain copies of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "RatioReporter.h"
#include "doc/SpriteSet.h"
#include "sprite/MovingSprite.h"

namespace {

void BM_MoveMasked(benchmark::State& state)
{
    const auto size = static_cast<int16_t>(state.range(0));
    std::vector<uint8_t> screen(64000, 3), work(64000, 3);
    bp::doc::SpriteSet set(2, size, size);
    for (int i = 0; i < size * size; ++i)
        set.frame(0)[i] = static_cast<uint8_t>(i % 3);
    bp::sprite::MovingSprite moving(set, screen.data(), work.data());
    moving.drawMasked(0, 100, 50, work.data());
    int16_t dx = 1;
    int step = 0;
    for (auto _ : state) {
        if (++step % 64 == 0)
            dx = static_cast<int16_t>(-dx);
        moving.moveMasked(dx, 0, 0);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_MoveMasked)->Arg(24)->Arg(64);

// Four rectangle copies of one frame plus one of the frame one pixel wider:
// what a move moves, as flat memcpy calls.
void BM_MemcpySameBytes(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<uint8_t> a(5 * 65 * 65, 1), b(5 * 65 * 65, 2);
    const std::size_t bytes = 4 * size * size + (size + 1) * size;
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySameBytes)->Arg(24)->Arg(64);

}  // namespace

int main(int argc, char** argv)
{
    // Each move against plain copies of the bytes it moves, at both sizes.
    bp::bench::RatioReporter reporter(nullptr, { { "BM_MoveMasked/24", "BM_MemcpySameBytes/24" },
                                                 { "BM_MoveMasked/64", "BM_MemcpySameBytes/64" } });
    return bp::bench::runBenchmarks(argc, argv, reporter);
}
