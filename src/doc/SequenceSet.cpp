/*
 * Moves the parsed lists into the set, which then owns them.
 */
#include "doc/SequenceSet.h"

#include <utility>

namespace bp::doc {

SequenceSet::SequenceSet(std::vector<std::vector<int16_t>> sequences)
    : m_sequences(std::move(sequences))
{
}

}  // namespace bp::doc
