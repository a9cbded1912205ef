/*
 * Turns the time since cycling began into a rotated colour table, and carries ranges to and from
 * text. Time becomes whole steps, steps become an offset within the range's period, and the offset
 * moves colours in a copy of the unrotated table. Nothing is kept between calls, so the same time
 * gives the same colours however the calls before it were spaced. The step and offset functions do
 * not check a range themselves; cycleRangeFault has to pass it first.
 */
#include "gfx/ColourCycles.h"

#include <array>
#include <charconv>
#include <cstring>
#include <numeric>

namespace bp::gfx {

namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
// Microseconds times thousandths of a step a second, per step.
constexpr uint64_t kStepUnits = kMicrosecondsPerSecond * kCycleSpeedScale;

int rangeLength(const CycleRange& range) { return range.last - range.first + 1; }

// The whole text must be one decimal number, so "16x" and "+5" give nothing. A minus sign gets
// through: "1--5@2" yields -5 here, and cycleRangeFault turns it down later.
std::optional<int> parseEntry(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

uint64_t cycleSteps(const CycleRange& range, uint64_t microseconds)
{
    // Split so that the product stays within 64 bits for any time.
    const uint64_t whole = microseconds / kStepUnits;
    const uint64_t rest = microseconds % kStepUnits;
    // Each whole block of kStepUnits is exactly `speed` steps, so only the rest is rounded down:
    // 1,000,000 microseconds at speed 2500 make 2 steps.
    return whole * range.speed + rest * range.speed / kStepUnits;
}

uint64_t cyclePeriodSteps(const CycleRange& range)
{
    const auto n = static_cast<uint64_t>(rangeLength(range));
    // The ping-pong formula would give 0 for a single entry, and seamlessCycleFrames takes a
    // remainder by a multiple of this result.
    if (n <= 1)
        return 1;
    // Each end is met once a period: four entries run through offsets 0 1 2 3 2 1, six steps.
    return range.direction == CycleDirection::PingPong ? 2 * (n - 1) : n;
}

int cycleOffset(const CycleRange& range, uint64_t steps)
{
    const int n = rangeLength(range);
    if (n <= 1)
        return 0;
    const auto turned = static_cast<int>(steps % cyclePeriodSteps(range));
    switch (range.direction) {
    case CycleDirection::Forward:
        return turned;
    case CycleDirection::Backward:
        // The outer modulo brings n back to 0 when nothing has turned. With four entries, one step
        // gives offset 3.
        return (n - turned) % n;
    case CycleDirection::PingPong:
        // Past the far end the offset comes down again: with four entries, step 4 gives 6 - 4 = 2.
        return turned < n ? turned : 2 * (n - 1) - turned;
    }
    return 0;
}

void cycledColours(ConstPalette unrotated, std::span<const CycleRange> ranges, uint64_t microseconds, Palette out)
{
    std::memcpy(out, unrotated, kPaletteBytes);
    std::array<uint8_t, kPaletteBytes> before {};
    for (const CycleRange& range : ranges) {
        // The entries index the table unchecked below, so a faulty range must be skipped here.
        if (!range.on || cycleRangeFault(range))
            continue;
        const int n = rangeLength(range);
        const int offset = cycleOffset(range, cycleSteps(range, microseconds));
        if (offset == 0)
            continue;
        uint8_t* first = out + static_cast<std::size_t>(range.first) * 3;
        // The colours are moved in place, so without this copy entries still to be read would be
        // overwritten.
        std::memcpy(before.data(), first, static_cast<std::size_t>(n) * 3);
        for (int k = 0; k < n; ++k) {
            // % keeps the sign of a negative k - offset, hence the added n: with n = 4 and offset
            // 1, entry 0 takes the colour of entry 3.
            const int from = ((k - offset) % n + n) % n;
            std::memcpy(first + static_cast<std::size_t>(k) * 3, before.data() + static_cast<std::size_t>(from) * 3, 3);
        }
    }
}

std::optional<uint64_t> seamlessCycleFrames(std::span<const CycleRange> ranges, uint64_t frameMicroseconds,
                                            uint64_t limit)
{
    // After N frames a range has made exactly N * frame * speed / kStepUnits
    // steps; the film repeats when that is a whole number of its periods.
    uint64_t frames = 1;
    for (const CycleRange& range : ranges) {
        if (!range.on || cycleRangeFault(range) || cyclePeriodSteps(range) == 1)
            continue;
        const uint64_t wanted = cyclePeriodSteps(range) * kStepUnits;
        const uint64_t made = (frameMicroseconds * range.speed) % wanted;
        // The fewest frames that make whole periods. Four entries forward at 2500 with frames of
        // 100,000 microseconds: made is 0.25 and wanted 4 thousand million, so 16 frames.
        const uint64_t own = wanted / std::gcd(wanted, made);
        const uint64_t common = frames / std::gcd(frames, own);
        // `common * own` is the least common multiple so far; dividing the limit tests it before a
        // product that could overflow.
        if (common > limit / own)
            return std::nullopt;
        frames = common * own;
    }
    // Still needed for a limit of 0 when no range counted in the loop.
    if (frames > limit)
        return std::nullopt;
    return frames;
}

std::optional<std::string> cycleRangeFault(const CycleRange& range)
{
    if (range.first < 0 || range.first > 255 || range.last < 0 || range.last > 255)
        return "Cycle entries must be 0 to 255";
    // Equal entries pass: such a range has a period of one step and stays still.
    if (range.first > range.last)
        return "Cycle range must run from a lower entry to a higher one";
    if (range.speed == 0 || range.speed > kMaxCycleSpeed)
        return "Cycle speed must be more than 0 and at most " + formatCycleSpeed(kMaxCycleSpeed) + " steps a second";
    return std::nullopt;
}

std::string formatCycleSpeed(uint32_t speed)
{
    std::string text = std::to_string(speed / kCycleSpeedScale);
    uint32_t fraction = speed % kCycleSpeedScale;
    if (fraction != 0) {
        // Adding 1000 keeps the leading zeros: 50 becomes "1050", then "050", and loses its last
        // zero to read "05".
        std::string digits = std::to_string(fraction + kCycleSpeedScale).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

std::optional<uint32_t> parseCycleSpeed(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view {} : text.substr(point + 1);
    // A lone "." is refused but "2." and ".5" pass. Seven digits at most keep the sums below far
    // from overflow.
    if ((whole.empty() && fraction.empty()) || fraction.size() > 3 || whole.size() > 7)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    uint64_t thousandths = 0;
    uint64_t scale = kCycleSpeedScale;
    for (char c : fraction) {
        if (c < '0' || c > '9')
            return std::nullopt;
        scale /= 10;
        thousandths += static_cast<uint64_t>(c - '0') * scale;
    }
    const uint64_t speed = value * kCycleSpeedScale + thousandths;
    // Zero passes here; cycleRangeFault is what refuses it for a range.
    if (speed > kMaxCycleSpeed)
        return std::nullopt;
    return static_cast<uint32_t>(speed);
}

std::string_view cycleDirectionName(CycleDirection direction)
{
    switch (direction) {
    case CycleDirection::Forward:
        return "forward";
    case CycleDirection::Backward:
        return "reverse";
    case CycleDirection::PingPong:
        return "pingpong";
    }
    return "forward";
}

std::optional<CycleDirection> parseCycleDirection(std::string_view name)
{
    // Comparing with the written names keeps reading and writing in step; a new direction must
    // join this list too. Case matters.
    for (CycleDirection d : { CycleDirection::Forward, CycleDirection::Backward, CycleDirection::PingPong })
        if (name == cycleDirectionName(d))
            return d;
    return std::nullopt;
}

ParsedCycleRange parseCycleRange(std::string_view text)
{
    const std::size_t dash = text.find('-');
    const std::size_t at = text.find('@');
    if (dash == std::string_view::npos || at == std::string_view::npos || at < dash)
        return { std::nullopt, "Cycle range must read FROM-TO@STEPS_PER_SECOND[:reverse|:pingpong]" };
    const std::size_t colon = text.find(':', at);
    const auto first = parseEntry(text.substr(0, dash));
    const auto last = parseEntry(text.substr(dash + 1, at - dash - 1));
    if (!first || !last)
        return { std::nullopt, "Cycle entries must be whole numbers" };
    // Without a colon the length is npos, which takes the rest of the text.
    const auto speed = parseCycleSpeed(text.substr(at + 1, colon == std::string_view::npos ? colon : colon - at - 1));
    if (!speed)
        return { std::nullopt, "Cycle speed must be a number of steps a second, at most three decimals" };
    // The text has no place for `on`, so a range read from it starts switched on.
    CycleRange range { *first, *last, *speed, CycleDirection::Forward, true };
    if (colon != std::string_view::npos) {
        const auto direction = parseCycleDirection(text.substr(colon + 1));
        if (!direction)
            return { std::nullopt, "Cycle direction must be forward, reverse or pingpong" };
        range.direction = *direction;
    }
    if (auto fault = cycleRangeFault(range))
        return { std::nullopt, *fault };
    return { range, {} };
}

std::string formatCycleRange(const CycleRange& range)
{
    std::string text = std::to_string(range.first) + '-' + std::to_string(range.last) + '@' + formatCycleSpeed(range.speed);
    // Forward is left out, being what parseCycleRange assumes without a colon.
    if (range.direction != CycleDirection::Forward)
        text += ':' + std::string(cycleDirectionName(range.direction));
    return text;
}

}  // namespace bp::gfx
