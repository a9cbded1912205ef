// Palette files of other tools on arbitrary text: no crash, no read out of
// bounds, read or refused exactly when the text begins as one, entries in the
// palette's range and counted right, and what is written from a palette read
// reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/PaletteFormats.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bp::files::PaletteTextRead result = bp::files::readPaletteText(text);
    // Read or refused only when the text begins as a palette, never both.
    check(!(result.palette && result.problem));
    check(bp::files::beginsAsTextPalette(text) == (result.palette || result.problem));
    const std::optional<bp::files::PaletteText>& read = result.palette;
    if (!read)
        return 0;
    check(read->entries > 0 && read->entries <= 256);
    check(static_cast<std::size_t>(read->entries) == std::min<std::size_t>(read->held, 256));
    for (std::size_t i = 0; i < read->palette.size(); ++i) {
        check(read->palette[i] < 64);
        if (i >= 3 * static_cast<std::size_t>(read->entries))
            check(read->palette[i] == 0);
    }
    for (const std::string& written :
         { bp::files::gimpPaletteText(read->palette.data(), "fuzz"), bp::files::hexPaletteText(read->palette.data()) }) {
        const std::optional<bp::files::PaletteText> again = bp::files::parsePaletteText(written);
        check(again && again->entries == 256 && again->palette == read->palette);
    }
    return 0;
}
