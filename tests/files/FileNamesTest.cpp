// File names looked up as the old file system did: an existing file whatever
// the case typed, a new file as typed.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileNames.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

TEST(FileNames, SameNameIgnoringCase)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        { "DEFAULT.PAL", "default.pal", true }, { "VorLune.Dat", "VORLUNE.DAT", true },
        { "DEFAULT.PAL", "DEFAULT.PA", false }, { "DEFAULT.PAL", "DEFAULT_PAL", false },
        { "", "", true },                       { "a@", "A`", false },  // '@' and '`' are not letters
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(FileNames, ExistingFilesAreFoundWhateverTheCase)
{
    bp::test::TempFolder folder;
    for (const char* name : { "DEFAULT.PAL", "sheet.pcx", "Two.Pcx", "TWO.PCX" })
        std::ofstream(name) << name;
    std::filesystem::create_directory("Sub");
    std::ofstream("Sub/INNER.PCX") << "x";

    struct Case {
        const char* typed;
        const char* resolved;
    };
    const Case cases[] = {
        { "default.pal", "./DEFAULT.PAL" },
        { "DEFAULT.PAL", "./DEFAULT.PAL" },
        { "SHEET.PCX", "./sheet.pcx" },
        { "two.pcx", "./TWO.PCX" },          // of two matches, the first in byte order
        { "Two.Pcx", "./Two.Pcx" },          // an exact match wins
        { "New.Pcx", "./New.Pcx" },          // a new file keeps the name as typed
        { "Sub/inner.pcx", "./Sub/INNER.PCX" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveFileName(c.typed).string(), c.resolved) << c.typed;
    EXPECT_EQ(resolveFileName("SHEET.PCX", folder.path()), folder.path() / "sheet.pcx");
}

}  // namespace
}  // namespace bp::platform
