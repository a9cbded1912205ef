// The settings record of the journal: the last one read back is the
// settings the set had, and a set whose settings alone changed keeps its
// journal until the next begin.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "doc/JournalFormat.h"
#include "doc/JournalWriter.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

namespace bp::doc {
namespace {

using test::Bytes;
using test::readBytes;

class JournalSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        document.setFileName("HERO.PCX");
    }
    test::TempFolder folder;
    Document document { 5, 12, 10 };
};

TEST_F(JournalSettings, TheLastRecordIsReadBack)
{
    Bytes bytes = journal::start(document);
    EXPECT_EQ(journal::read(bytes).settings, "");
    journal::addSettings(bytes, "first");
    journal::addUndo(bytes);  // nothing to undo: stops the replay there
    EXPECT_EQ(journal::read(bytes).settings, "first");

    bytes = journal::start(document);
    journal::addSettings(bytes, "first");
    journal::addSettings(bytes, std::string("sec\0nd", 6));
    const journal::Contents contents = journal::read(bytes);
    EXPECT_EQ(contents.settings, std::string("sec\0nd", 6));
    EXPECT_EQ(contents.records, 2U);
    EXPECT_TRUE(contents.problem.empty());

    // Cut anywhere in the last record: the one before stands.
    for (std::size_t cut = 1; cut < 8 + 1 + 2 + 6; ++cut) {
        const Bytes shorter(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(journal::read(shorter).settings, "first") << cut;
    }
}

TEST_F(JournalSettings, TheWriterKeepsThemAcrossSnapshotsUntilTheNextBegin)
{
    const std::filesystem::path path = "journal";
    JournalWriter writer(path);
    writer.begin(document, false, 0);
    writer.write(1);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing to lose yet";
    // Settings alone are something to lose, although the history is as saved.
    writer.settingsChanged("walk");
    writer.write(2);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(journal::read(readBytes(path)).settings, "walk");
    // Later steps leave them as they were; a begin (a save) lets them go.
    document.history().keepFrame(document.sprites(), 0);
    document.sprites().frame(0)[0] = 9;
    document.history().close(document.sprites(), document.palette());
    writer.write(3);
    EXPECT_EQ(journal::read(readBytes(path)).settings, "walk");
    writer.begin(document, true, 4);
    EXPECT_EQ(journal::read(readBytes(path)).settings, "");
    writer.remove();
}

}  // namespace
}  // namespace bp::doc
