// Undo and redo of one step on a 64 x 64 sprite against a memcpy of the
// sprite's 4,096 bytes: a paint stroke over one row, and a whole-sprite
// operation (every row changed). Each iteration undoes and redoes once.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "RatioReporter.h"
#include "doc/EditHistory.h"
#include "doc/SpriteSet.h"

namespace {

constexpr int16_t kSize = 64;

void undoRedo(benchmark::State& state, int changedRows)
{
    bp::doc::SpriteSet sprites(2, kSize, kSize);
    std::array<uint8_t, 768> palette {};
    bp::doc::EditHistory history;
    // A full history, as after a long session.
    for (std::size_t n = 0; n < bp::doc::EditHistory::kCapacity; ++n) {
        history.keepFrame(sprites, 0);
        for (int j = 0; j < changedRows; ++j)
            for (int k = 0; k < kSize; ++k)
                sprites.frame(0)[j * kSize + k] = static_cast<uint8_t>(n + j + k + 1);
        history.close(sprites, palette.data());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo(sprites, palette.data()));
        benchmark::DoNotOptimize(history.redo(sprites, palette.data()));
        benchmark::ClobberMemory();
    }
}

void BM_UndoRedoOneRow(benchmark::State& state) { undoRedo(state, 1); }
BENCHMARK(BM_UndoRedoOneRow);

void BM_UndoRedoWholeSprite(benchmark::State& state) { undoRedo(state, kSize); }
BENCHMARK(BM_UndoRedoWholeSprite);

// Two copies of the sprite, as an undo and a redo by whole-sprite copies would make.
void BM_MemcpyTwoSprites(benchmark::State& state)
{
    std::vector<uint8_t> a(kSize * kSize, 1), b(kSize * kSize, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
        std::memcpy(a.data(), b.data(), a.size());
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyTwoSprites);

}  // namespace

int main(int argc, char** argv)
{
    bp::bench::RatioReporter reporter(nullptr, { { "BM_UndoRedoOneRow", "BM_MemcpyTwoSprites" },
                                                 { "BM_UndoRedoWholeSprite", "BM_MemcpyTwoSprites" } });
    return bp::bench::runBenchmarks(argc, argv, reporter);
}
