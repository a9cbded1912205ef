#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gfx/Palette.h"

namespace bp::gfx {

// Which way the colours of a range move: forward carries each colour to the
// next entry up (the last one's comes round to the first), backward the other
// way, ping-pong forward to the end of the range and back.
enum class CycleDirection : uint8_t { Forward, Backward, PingPong };

// Speeds are kept in thousandths of a step a second, so that every time gives
// an exact whole number of steps (2.5 steps a second is 2500).
constexpr uint32_t kCycleSpeedScale = 1000;
constexpr uint32_t kMaxCycleSpeed = 1000 * kCycleSpeedScale;
constexpr int kMaxCycleRanges = 8;

// One range of palette entries, first..last (first <= last), that rotates.
struct CycleRange {
    int first = 0;
    int last = 0;
    uint32_t speed = kCycleSpeedScale;
    CycleDirection direction = CycleDirection::Forward;
    bool on = true;

    bool operator==(const CycleRange&) const = default;
};

// Whole steps a range has made `microseconds` after cycling started.
uint64_t cycleSteps(const CycleRange& range, uint64_t microseconds);

// How far round its entries a range has turned after `steps` steps: the
// colour of entry first+k is then the unrotated colour of entry
// first + ((k - offset) mod n).
int cycleOffset(const CycleRange& range, uint64_t steps);

// Steps after which a range is back where it started: its length forward and
// backward, twice its length less one for ping-pong (1 for a single entry).
uint64_t cyclePeriodSteps(const CycleRange& range);

// The colour table `microseconds` after cycling started: `unrotated` with
// every range that is on turned by its steps, in the order given (a range that
// overlaps an earlier one turns the colours that one left). `out` may not be
// `unrotated`.
void cycledColours(ConstPalette unrotated, std::span<const CycleRange> ranges, uint64_t microseconds, Palette out);

// Frames of `frameMicroseconds` each after which every range that is on is
// back at its start, so that a film of that many frames loops without a seam;
// 1 when none is on, nothing when that takes more than `limit` frames.
std::optional<uint64_t> seamlessCycleFrames(std::span<const CycleRange> ranges, uint64_t frameMicroseconds,
                                            uint64_t limit);

// Why a range cannot be kept (entries outside 0..255 or the wrong way round,
// a speed of nothing or above the limit), or nothing when it is fine.
std::optional<std::string> cycleRangeFault(const CycleRange& range);

// A speed as text: "2", "2.5", "0.125".
std::string formatCycleSpeed(uint32_t speed);
// A speed from text with at most three decimals ("2", "2.5", ".5"); nothing
// when the text is not one.
std::optional<uint32_t> parseCycleSpeed(std::string_view text);

// The names of the directions in text: "forward", "reverse", "pingpong".
std::string_view cycleDirectionName(CycleDirection direction);
std::optional<CycleDirection> parseCycleDirection(std::string_view name);

// A range as FROM-TO@SPEED[:reverse|:pingpong] ("16-31@2.5:pingpong"), and
// back; a fault says what is wrong with the text.
struct ParsedCycleRange {
    std::optional<CycleRange> range;
    std::string fault;
};
ParsedCycleRange parseCycleRange(std::string_view text);
std::string formatCycleRange(const CycleRange& range);

}  // namespace bp::gfx
