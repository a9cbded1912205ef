/*
 * Moves the sequences, received by value, into the member without another copy.
 */
#include "anim/SequenceSet.h"

#include <utility>

namespace bp::anim {

SequenceSet::SequenceSet(std::vector<std::vector<int16_t>> sequences)
    : m_sequences(std::move(sequences))
{
}

}  // namespace bp::anim
