// The journal reader on arbitrary bytes: no crash, no read out of bounds, and
// whatever it reads back is a set the editor can hold (sizes in range, a
// palette in the colour table's range), whose history undoes and redoes to
// the end without fault, and whose snapshot written again reads back as the
// same set. Inputs that begin with the journal's mark get far; the corpus
// seeds of fuzz/corpus/journal_read/ hold whole journals.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "doc/Document.h"
#include "doc/JournalFormat.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<uint8_t> spritesOf(const bp::doc::Document& d)
{
    std::vector<uint8_t> out;
    for (int16_t i = 0; i < d.spriteCount(); ++i)
        out.insert(out.end(), d.sprites().frame(i), d.sprites().frame(i) + d.spriteWidth() * d.spriteHeight());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace bp;
    doc::journal::Contents contents = doc::journal::read({ data, size });
    if (!contents.document) {
        check(!contents.problem.empty());
        return 0;
    }
    doc::Document& d = *contents.document;
    check(d.spriteCount() >= 1 && d.spriteCount() <= 99);
    check(d.spriteWidth() >= 2 && d.spriteWidth() <= 64 && d.spriteHeight() >= 2 && d.spriteHeight() <= 64);
    for (int i = 0; i < gfx::kPaletteBytes; ++i)
        check(d.palette()[i] <= 63);

    // Written again and read back: the same set.
    const std::vector<uint8_t> again = doc::journal::start(d);
    doc::journal::Contents back = doc::journal::read(again);
    check(back.document != nullptr && back.records == 0);
    check(spritesOf(*back.document) == spritesOf(d));
    check(std::memcmp(back.document->palette(), d.palette(), gfx::kPaletteBytes) == 0);
    check(back.document->fileName() == d.fileName());
    check(back.document->history().undoCount() == d.history().undoCount());

    // The history to its start and back to where it was.
    const std::vector<uint8_t> now = spritesOf(d);
    std::size_t undone = 0;
    while (d.undo())
        ++undone;
    for (std::size_t i = 0; i < undone; ++i)
        check(d.redo().has_value());
    check(spritesOf(d) == now);
    return 0;
}
