// Sequence fields on arbitrary text: every field accepted gives 1 to 500
// frames, each an index below the sprite count, for the bare parse and for
// both commands; a rejected command leaves its set alone.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "doc/SequenceParsing.h"
#include "doc/SpriteSet.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkList(const std::vector<int16_t>& list, int16_t spriteCount, int16_t lowest)
{
    check(!list.empty() && list.size() <= bp::doc::kMaxSequenceFrames);
    for (int16_t v : list)
        check(v >= lowest && v < spriteCount + lowest);
}

void checkSet(const bp::doc::SequenceSet& set, int16_t count, int16_t spriteCount)
{
    check(set.sequenceCount() == count);
    for (int16_t i = 0; i < count; ++i) {
        checkList(set.sequence(i), spriteCount, 0);
        check(set.sequenceLength(i) == static_cast<int16_t>(set.sequence(i).size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace bp::doc;
    using bp::files::ParseResult;
    if (size == 0)
        return 0;
    // The first byte picks the sprite count (1 to 128; a set always has a
    // sprite); the rest is up to five fields separated by newlines.
    const auto spriteCount = static_cast<int16_t>(1 + (data[0] & 0x7F));
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string_view, SequenceSet::kFullCount> fields {};
    std::size_t from = 0;
    for (auto& field : fields) {
        if (from > rest.size())
            break;
        const std::size_t end = std::min(rest.find('\n', from), rest.size());
        field = rest.substr(from, end - from);
        from = end + 1;
    }

    bp::doc::SpriteSet sprites(spriteCount, 2, 2);
    for (std::string_view field : fields) {
        std::string work(field);
        std::vector<int16_t> numbers;
        if (parseSequence(work, spriteCount, numbers) == ParseResult::Accepted)
            checkList(numbers, spriteCount, 1);
        check(work.size() <= field.size());
    }

    const SequenceSet untouched(std::vector<std::vector<int16_t>> { { -1 }, { -1 }, { -1 } });
    SequenceSet quick = untouched;
    if (parseQuickAnimate(fields[0], sprites, quick) == ParseResult::Accepted)
        checkSet(quick, 1, spriteCount);
    else
        check(quick.sequenceCount() == 3 && quick.sequence(0).front() == -1);

    SequenceSet full = untouched;
    if (parseFullAnimate(fields, sprites, full) == ParseResult::Accepted)
        checkSet(full, SequenceSet::kFullCount, spriteCount);
    else
        check(full.sequenceCount() == 3 && full.sequence(0).front() == -1);
    return 0;
}
