/*
 * Checks how screenshot files get their numbers and how their folder is shown to people. Numbering
 * is tried in a temporary folder with some names already taken, so it depends on files on disk as
 * well as on what one ScreenshotNames object has handed out. The folder text is checked from a
 * table of folders and home values.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/window/ScreenshotNames.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

TEST(ScreenshotNames, NumbersUpAndSkipsNamesThatAreTaken)
{
    test::TempFolder folder;
    std::ofstream(folder.path() / "bitpaint-0001.png") << "someone else's";
    std::ofstream(folder.path() / "bitpaint-0003.png") << "someone else's";
    ScreenshotNames names(folder.path());
    EXPECT_EQ(names.next().filename(), "bitpaint-0002.png");
    EXPECT_EQ(names.next().filename(), "bitpaint-0004.png");
    // A name handed out but not yet written is not handed out again.
    EXPECT_EQ(names.next().filename(), "bitpaint-0005.png");
    // A new session starts from the first free number again.
    std::ofstream(folder.path() / "bitpaint-0002.png") << "written";
    // The first object's 4 and 5 were never written, so a new object knows nothing of them: 1, 2
    // and 3 exist on disk and 4 is free.
    ScreenshotNames again(folder.path());
    EXPECT_EQ(again.next().filename(), "bitpaint-0004.png");
}

TEST(ScreenshotNames, TheReportNamesTheFolderWithHomeAsTilde)
{
    struct Case {
        const char* folder;
        const char* home;
        const char* shown;
    };
    // Home must match whole path components: /home/anna begins with the text /home/ann but is
    // another folder. Trailing slashes and dot parts are resolved before comparing. A home that is
    // unset, empty, relative or the root gives no tilde.
    const Case cases[] = {
        { "/home/ann/Bitpaint", "/home/ann", "~/Bitpaint" },
        { "/home/ann/Bitpaint/", "/home/ann/", "~/Bitpaint" },
        { "/home/ann", "/home/ann", "~" },
        { "/home/ann/./art/../Bitpaint", "/home/ann", "~/Bitpaint" },
        { "/home/anna/Bitpaint", "/home/ann", "/home/anna/Bitpaint" },
        { "/srv/art", "/home/ann", "/srv/art" },
        { "/srv/art", nullptr, "/srv/art" },
        { "/srv/art", "", "/srv/art" },
        { "/srv/art", "/", "/srv/art" },
        { "/srv/art", "relative/home", "/srv/art" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotNames::folderForPeople(c.folder, c.home), c.shown)
            << c.folder << " with HOME=" << (c.home != nullptr ? c.home : "(unset)");
    // A relative folder is named from the root.
    test::TempFolder folder;
    EXPECT_EQ(ScreenshotNames::folderForPeople(".", nullptr), std::filesystem::current_path().string());
}

}  // namespace
}  // namespace bp::platform
