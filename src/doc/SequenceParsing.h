#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doc/SequenceSet.h"
#include "files/FieldParsing.h"

namespace bp::doc {

class SpriteSet;

// A field holds at most this many numbers and expands to at most this many
// frames; anything more is a bad sequence.
constexpr std::size_t kMaxSequenceNumbers = 50;
constexpr std::size_t kMaxSequenceFrames = 500;

// One sequence field: sprite numbers from 1 and ranges such as 5-9 or 9-5,
// separated by any run of blanks and commas. `text` is shortened in place by
// the blanks and commas at its ends (left alone when it holds any other
// character than digits, blanks, commas and minus). On Accepted `numbers` holds the
// sprite numbers written, ranges expanded, each 1..spriteCount; otherwise BadSequence
// and `numbers` is unspecified.
files::ParseResult parseSequence(std::string& text, int16_t spriteCount, std::vector<int16_t>& numbers);

// The Quick Animate field: a field without a number is bad. On Accepted `out` is one
// list of zero-based frame indexes; on BadSequence `out` is untouched.
files::ParseResult parseQuickAnimate(std::string_view field, const SpriteSet& sprites, SequenceSet& out);

// The Full Animate fields in the order left, right, up, down, stop. A field
// that holds nothing but blanks and commas stands for sprite 1. On Accepted `out` is
// the five lists; on BadSequence (the first bad field) `out` is untouched.
files::ParseResult parseFullAnimate(const std::array<std::string_view, SequenceSet::kFullCount>& fields,
                                     const SpriteSet& sprites, SequenceSet& out);

}  // namespace bp::doc
