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
    ScreenshotNames again(folder.path());
    EXPECT_EQ(again.next().filename(), "bitpaint-0004.png");
}

}  // namespace
}  // namespace bp::platform
