// Sequence fields as the animation commands read them: the syntax, the bad
// forms, the empty field of each command, and the limits that keep numbers,
// the item table and the frame lists in bounds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/SequenceParsing.h"
#include "doc/SpriteSet.h"

namespace bp::doc {
namespace {

// Expected sprite numbers as runs from..to (either way, both ends included);
// no value means a bad sequence.
using Runs = std::vector<std::pair<int, int>>;
using Expect = std::optional<Runs>;
const Expect kBad = std::nullopt;

std::vector<int16_t> numbersOf(const Runs& runs)
{
    std::vector<int16_t> out;
    for (auto [from, to] : runs) {
        const int step = from <= to ? 1 : -1;
        for (int v = from; v != to + step; v += step)
            out.push_back(static_cast<int16_t>(v));
    }
    return out;
}

std::vector<int16_t> indexesOf(const Runs& runs)
{
    std::vector<int16_t> out = numbersOf(runs);
    for (auto& v : out)
        --v;
    return out;
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct Case {
    std::string text;
    int16_t sprites;
    Expect quick;  // as the Quick Animate field
    Expect full;   // as any one of the Full Animate fields
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        // Numbers and ranges both ways.
        { "1-8", 60, Runs { { 1, 8 } }, Runs { { 1, 8 } } },
        { "8-1", 60, Runs { { 8, 1 } }, Runs { { 8, 1 } } },
        { "10-1", 60, Runs { { 10, 1 } }, Runs { { 10, 1 } } },
        { "1,2,3,2", 60, Runs { { 1, 3 }, { 2, 2 } }, Runs { { 1, 3 }, { 2, 2 } } },
        { " ,1, 2,,3 , ", 60, Runs { { 1, 3 } }, Runs { { 1, 3 } } },
        { "1-3 5", 60, Runs { { 1, 3 }, { 5, 5 } }, Runs { { 1, 3 }, { 5, 5 } } },
        { "5 4-2", 60, Runs { { 5, 2 } }, Runs { { 5, 2 } } },
        { "3-3", 60, Runs { { 3, 3 } }, Runs { { 3, 3 } } },
        { "1-3 3-1", 60, Runs { { 1, 3 }, { 3, 1 } }, Runs { { 1, 3 }, { 3, 1 } } },
        // Blanks and commas on either side of the minus.
        { "5-9", 60, Runs { { 5, 9 } }, Runs { { 5, 9 } } },
        { "5 - 9", 60, Runs { { 5, 9 } }, Runs { { 5, 9 } } },
        { "5 ,-9", 60, Runs { { 5, 9 } }, Runs { { 5, 9 } } },
        { "5-, 9", 60, Runs { { 5, 9 } }, Runs { { 5, 9 } } },
        { "60", 60, Runs { { 60, 60 } }, Runs { { 60, 60 } } },
        { "1-60", 60, Runs { { 1, 60 } }, Runs { { 1, 60 } } },
        { "1", 1, Runs { { 1, 1 } }, Runs { { 1, 1 } } },
        { "007", 60, Runs { { 7, 7 } }, Runs { { 7, 7 } } },
        { "0000000000000000000000000012", 60, Runs { { 12, 12 } }, Runs { { 12, 12 } } },
        // Bad forms.
        { "0", 60, kBad, kBad },
        { "61", 60, kBad, kBad },
        { "2", 1, kBad, kBad },
        { "1-61", 60, kBad, kBad },
        { "0-3", 60, kBad, kBad },
        { "-1", 60, kBad, kBad },
        { "1-", 60, kBad, kBad },
        { " , -1", 60, kBad, kBad },
        { "1- ,", 60, kBad, kBad },
        { "1--3", 60, kBad, kBad },
        { "1 - - 3", 60, kBad, kBad },
        { "1-,-3", 60, kBad, kBad },
        { "1-3-5", 60, kBad, kBad },
        { "1-3 -5", 60, kBad, kBad },
        { "-", 60, kBad, kBad },
        { "a", 60, kBad, kBad },
        { "1 a", 60, kBad, kBad },
        { "1.5", 60, kBad, kBad },
        { "1;2", 60, kBad, kBad },
        { "1\t2", 60, kBad, kBad },
        // Empty: bad in Quick Animate, sprite 1 in Full Animate; an invalid
        // character makes even an otherwise empty field bad.
        { "", 60, kBad, Runs { { 1, 1 } } },
        { " ", 60, kBad, Runs { { 1, 1 } } },
        { " , ,", 60, kBad, Runs { { 1, 1 } } },
        { " , x", 60, kBad, kBad },
        { ";", 60, kBad, kBad },
        // Numbers never wrap: a 16- or 32-bit value would make these small.
        { "65537", 60, kBad, kBad },
        { "65596", 60, kBad, kBad },
        { "4294967297", 60, kBad, kBad },
        { "1-65538", 60, kBad, kBad },
        { "99999999999999999999999999999", 99, kBad, kBad },
        // At most 50 numbers.
        { repeated("1 ", 50), 60, Runs(50, { 1, 1 }), Runs(50, { 1, 1 }) },
        { repeated("1 ", 51), 60, kBad, kBad },
        { repeated("1-2 ", 25), 60, Runs(25, { 1, 2 }), Runs(25, { 1, 2 }) },
        { repeated("1-2 ", 25) + "3", 60, kBad, kBad },
        // At most 500 frames.
        { "1-99 99-1 1-99 99-1 1-99 1-5", 99,
          Runs { { 1, 99 }, { 99, 1 }, { 1, 99 }, { 99, 1 }, { 1, 99 }, { 1, 5 } },
          Runs { { 1, 99 }, { 99, 1 }, { 1, 99 }, { 99, 1 }, { 1, 99 }, { 1, 5 } } },
        { "1-99 99-1 1-99 99-1 1-99 1-6", 99, kBad, kBad },
        { "1-99 99-1 1-99 99-1 1-99 99-1", 99, kBad, kBad },
        { repeated("1-99 ", 5) + "1-99", 99, kBad, kBad },
    };
    return table;
}

std::string describe(const Case& c)
{
    return '"' + c.text + "\" with " + std::to_string(c.sprites) + " sprites";
}

TEST(Sequences, FieldsAsTheCommandsReadThem)
{
    for (const Case& c : cases()) {
        SpriteSet sprites(c.sprites, 2, 2);
        SCOPED_TRACE(describe(c));

        // The bare parse gives sprite numbers from 1.
        std::string work = c.text;
        std::vector<int16_t> numbers;
        const files::ParseResult bare = parseSequence(work, c.sprites, numbers);
        if (c.quick) {
            EXPECT_EQ(bare, files::ParseResult::Accepted);
            EXPECT_EQ(numbers, numbersOf(*c.quick));
        } else {
            EXPECT_EQ(bare, files::ParseResult::BadSequence);
        }

        // Quick Animate: one list of exactly its length; a bad field leaves
        // the set as it was.
        SequenceSet quick(std::vector<std::vector<int16_t>> { { 9, 9 }, { 9 } });
        const files::ParseResult quickResult = parseQuickAnimate(c.text, sprites, quick);
        if (c.quick) {
            EXPECT_EQ(quickResult, files::ParseResult::Accepted);
            ASSERT_EQ(quick.sequenceCount(), 1);
            EXPECT_EQ(quick.sequence(0), indexesOf(*c.quick));
            EXPECT_EQ(quick.sequenceLength(0), static_cast<int16_t>(indexesOf(*c.quick).size()));
        } else {
            EXPECT_EQ(quickResult, files::ParseResult::BadSequence);
            EXPECT_EQ(quick.sequenceCount(), 2);
        }

        // Full Animate: the field in each of the five places, sprite 2 in the
        // others (sprite 1 when the set has only one).
        const std::string other = c.sprites > 1 ? "2" : "1";
        for (std::size_t place = 0; place < SequenceSet::kFullCount; ++place) {
            SCOPED_TRACE("Full Animate field " + std::to_string(place));
            std::array<std::string_view, SequenceSet::kFullCount> fields { other, other, other, other, other };
            fields[place] = c.text;
            SequenceSet full(std::vector<std::vector<int16_t>> { { 9 } });
            const files::ParseResult fullResult = parseFullAnimate(fields, sprites, full);
            if (!c.full) {
                EXPECT_EQ(fullResult, files::ParseResult::BadSequence);
                EXPECT_EQ(full.sequenceCount(), 1);
                continue;
            }
            EXPECT_EQ(fullResult, files::ParseResult::Accepted);
            ASSERT_EQ(full.sequenceCount(), SequenceSet::kFullCount);
            for (int16_t i = 0; i < SequenceSet::kFullCount; ++i) {
                const auto expected = static_cast<std::size_t>(i) == place
                                          ? indexesOf(*c.full)
                                          : std::vector<int16_t> { static_cast<int16_t>(c.sprites > 1 ? 1 : 0) };
                EXPECT_EQ(full.sequence(i), expected) << "list " << i;
                EXPECT_EQ(full.sequenceLength(i), static_cast<int16_t>(expected.size()));
            }
        }
    }
}

}  // namespace
}  // namespace bp::doc
