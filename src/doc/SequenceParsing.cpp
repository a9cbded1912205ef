#include "doc/SequenceParsing.h"

#include <utility>

#include "doc/SpriteSet.h"

namespace bp::doc {

namespace {

// Any value above this is above every sprite count, so digits past it change
// nothing: a long number stays too large instead of wrapping to a small one.
constexpr int32_t kValueCeiling = 100000;

bool isSeparator(char c)
{
    return c == ' ' || c == ',';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Item {
    int32_t value { 0 };
    bool rangeStart { false };
};

// Drops blanks and commas from both ends of `text`.
void trimSeparators(std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && isSeparator(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && isSeparator(text[last - 1]))
        --last;
    text = text.substr(first, last - first);
}

// Appends from..to inclusive, counting up or down; false when that would pass
// the frame limit.
bool appendRun(std::vector<int16_t>& numbers, int32_t from, int32_t to)
{
    const int32_t step = from <= to ? 1 : -1;
    for (int32_t v = from;; v += step) {
        if (numbers.size() >= kMaxSequenceFrames)
            return false;
        numbers.push_back(static_cast<int16_t>(v));
        if (v == to)
            return true;
    }
}

}  // namespace

files::ParseResult parseSequence(std::string& text, int16_t spriteCount, std::vector<int16_t>& numbers)
{
    constexpr auto BadSequence = files::ParseResult::BadSequence;
    for (char c : text) {
        if (!isDigit(c) && !isSeparator(c) && c != '-')
            return BadSequence;
    }
    trimSeparators(text);
    if (!text.empty() && (text.front() == '-' || text.back() == '-'))
        return BadSequence;

    // Items are numbers; a minus marks the item before it as the start of a
    // range whose end is the item after it.
    std::array<Item, kMaxSequenceNumbers> items {};
    std::size_t k = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const char before = at > 0 ? text[at - 1] : ' ';
        if (isDigit(c)) {
            const int32_t value = items[k].value * 10 + (c - '0');
            items[k].value = value > kValueCeiling ? kValueCeiling : value;
        } else if (isSeparator(c)) {
            if (!isSeparator(before) && before != '-') {
                if (k + 1 >= items.size())
                    return BadSequence;
                ++k;
            }
        } else {
            // A range's end may not start another range.
            if (k > 0 && items[k - 1].rangeStart)
                return BadSequence;
            if (isSeparator(before)) {
                // A separator has already moved on to the next item.
                if (k == 0)
                    return BadSequence;
                items[k - 1].rangeStart = true;
            } else {
                items[k].rangeStart = true;
                if (k + 1 >= items.size())
                    return BadSequence;
                ++k;
            }
        }
    }
    const std::size_t count = k + 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (items[i].value < 1 || items[i].value > spriteCount)
            return BadSequence;
        if (items[i].rangeStart && (i + 1 >= count || items[i + 1].rangeStart))
            return BadSequence;
    }

    numbers.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!items[i].rangeStart) {
            if (!appendRun(numbers, items[i].value, items[i].value))
                return BadSequence;
            continue;
        }
        // The range stops short of its end, which follows as an item of its own.
        if (!appendRun(numbers, items[i].value, items[i + 1].value))
            return BadSequence;
        numbers.pop_back();
    }
    return files::ParseResult::Accepted;
}

namespace {

// Sprite numbers from 1 to frame indexes from 0.
std::vector<int16_t> toIndexes(const std::vector<int16_t>& numbers)
{
    std::vector<int16_t> indexes;
    indexes.reserve(numbers.size());
    for (int16_t n : numbers)
        indexes.push_back(static_cast<int16_t>(n - 1));
    return indexes;
}

}  // namespace

files::ParseResult parseQuickAnimate(std::string_view field, const SpriteSet& sprites, SequenceSet& out)
{
    std::string work(field);
    std::vector<int16_t> numbers;
    if (parseSequence(work, sprites.frameCount(), numbers) != files::ParseResult::Accepted)
        return files::ParseResult::BadSequence;
    std::vector<std::vector<int16_t>> lists;
    lists.push_back(toIndexes(numbers));
    out = SequenceSet(std::move(lists));
    return files::ParseResult::Accepted;
}

files::ParseResult parseFullAnimate(const std::array<std::string_view, SequenceSet::kFullCount>& fields,
                                     const SpriteSet& sprites, SequenceSet& out)
{
    std::vector<std::vector<int16_t>> lists;
    for (std::string_view field : fields) {
        std::string work(field);
        std::vector<int16_t> numbers;
        const files::ParseResult result = parseSequence(work, sprites.frameCount(), numbers);
        if (work.empty())
            lists.push_back({ 0 });
        else if (result != files::ParseResult::Accepted)
            return files::ParseResult::BadSequence;
        else
            lists.push_back(toIndexes(numbers));
    }
    out = SequenceSet(std::move(lists));
    return files::ParseResult::Accepted;
}

}  // namespace bp::doc
