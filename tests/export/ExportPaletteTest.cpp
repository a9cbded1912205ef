// bitpaint-export --palette: the sheet's palette in the format the name asks
// for, read back by small readers of GIMP palettes and hex lines in Python
// (Pillow's GIMP reader of Debian 12 puts entries after the header's fields
// at the wrong indexes), and as the program's own palette file otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "doc/Document.h"
#include "export/Commands.h"
#include "files/SheetFiles.h"
#include "platform/ColourTable.h"
#include "support/TestSupport.h"

namespace bp::exporter {
namespace {

using files::test::Bytes;
using files::test::readBytes;
using test::pillowPython;
using test::run;

TEST(ExportPaletteTest, ThePaletteIsWrittenInTheFormatItsNameAsksFor)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    if (pillowPython().empty())
        GTEST_SKIP() << "Pillow is not installed";
    doc::Document document(20, 16, 16);
    ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
    for (std::size_t i = 0; i < 768; ++i)
        document.palette()[i] = static_cast<uint8_t>((i * 5 + i / 7) % 64);
    ASSERT_EQ(document.sheet().save("SHEET.PCX"), files::PcxResult::Ok);
    const std::string program = std::string(BITPAINT_EXPORT_PROGRAM) + " SHEET.PCX --size 16x16 --palette ";
    ASSERT_EQ(run(program + "warm.gpl"), 0);
    ASSERT_EQ(run(program + "warm.hex"), 0);
    ASSERT_EQ(run(program + "WARM.PAL"), 0);

    // Each reader prints the 768 eight-bit components.
    const std::string readers[] = {
        // GIMP's layout: the header line, then fields, comments and "R G B name" lines.
        pillowPython() + " -c \"import re; ls = open('warm.gpl').read().splitlines(); assert ls[0] == 'GIMP Palette'; "
                         "print(*[v for l in ls[1:] if not re.match(r'\\w+:|#', l) for v in map(int, l.split()[:3])])\"",
        pillowPython() + " -c \"print(*[int(l[k:k + 2], 16) for l in open('warm.hex').read().split() for k in (0, 2, 4)])\"",
    };
    for (const std::string& reader : readers) {
        SCOPED_TRACE(reader);
        ASSERT_EQ(run(reader + " > read.txt"), 0);
        std::ifstream read("read.txt");
        for (std::size_t i = 0; i < 768; ++i) {
            int component = -1;
            read >> component;
            ASSERT_EQ(component, platform::ColourTable::eightBit(document.palette()[i])) << i;
        }
    }
    const Bytes own = readBytes("WARM.PAL");
    ASSERT_EQ(own.size(), 769U);
    EXPECT_EQ(own[0], 0x0C);
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(own[1 + i], document.palette()[i] * 4) << i;
}

}  // namespace
}  // namespace bp::exporter
