#pragma once

#include <cstdint>
#include <vector>

namespace bp::doc {

// Microseconds each frame of a sequence is held at the players' start speed
// (about ten frames a second).
constexpr uint32_t kStartFrameDelay = 99552;

// The frame lists handed from the sequence parser to a player: one list for an
// in-place animation, five (left, right, up, down, stop) for a steered one.
// Each list holds zero-based frame indexes; the set owns them.
class SequenceSet {
public:
    // Full Animate's list numbers, which are also its direction numbers.
    enum Direction : int16_t { Left = 0, Right = 1, Up = 2, Down = 3, Stop = 4 };
    static constexpr int16_t kFullCount = 5;

    SequenceSet() = default;
    explicit SequenceSet(std::vector<std::vector<int16_t>> sequences);

    int16_t sequenceCount() const { return static_cast<int16_t>(m_sequences.size()); }
    // List i; callers pass 0 <= i < sequenceCount().
    const std::vector<int16_t>& sequence(int16_t i) const { return m_sequences[static_cast<std::size_t>(i)]; }
    int16_t sequenceLength(int16_t i) const { return static_cast<int16_t>(sequence(i).size()); }

private:
    std::vector<std::vector<int16_t>> m_sequences {};
};

}  // namespace bp::doc
