// The files the program needs (the palette of new sheets, the two start-up
// animations) are refused as names by every command that writes a file:
// names x commands x case, with the file there or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "platform/KeyCodes.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;

// Binary mode keeps the bytes as they are on disk, so two reads compare exactly. A file that
// cannot be opened reads as an empty string, so existence has to be checked separately.
std::string readText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void typeName(HeadlessMachine& m, const std::string& name)
{
    test::clearField(m);
    m.type(name).key(key::Enter);
}

// Each entry queues its whole key script first and starts the editor last, since the run consumes
// what was queued.
struct Command {
    const char* name;
    // Runs the command on `typed` (the current name, for Save) to its refusal
    // and past it; returns the editor's end.
    std::function<int(EditorRun&, HeadlessMachine&, const std::string& typed)> refuse;
};

const Command kCommands[] = {
    { "Save",
      [](EditorRun& run, HeadlessMachine& m, const std::string& typed) {
          // Save takes the current name without a prompt, so the protected name is given to the
          // editor through runNamed instead of being typed.
          chooseByKeys(m, 1, 3);
          m.key(key::Enter).key(key::Esc);  // the message, then Save As cancelled
          test::exitWithoutSaving(m);
          return run.runNamed(typed);
      } },
    { "Save As",
      [](EditorRun& run, HeadlessMachine& m, const std::string& typed) {
          chooseByKeys(m, 1, 4);
          typeName(m, typed);
          // Closes the refusal message, so that the exit keys queued next reach the editor.
          m.key(key::Enter);
          test::exitWithoutSaving(m);
          return run.run();
      } },
    { "Save Palette",
      [](EditorRun& run, HeadlessMachine& m, const std::string& typed) {
          chooseByKeys(m, 1, 6);
          typeName(m, typed);
          m.key(key::Enter);
          test::exitWithoutSaving(m);
          return run.run();
      } },
    { "Save Palette As",
      [](EditorRun& run, HeadlessMachine& m, const std::string& typed) {
          chooseByKeys(m, 1, 7);
          typeName(m, typed);
          m.key(key::Enter);
          test::exitWithoutSaving(m);
          return run.run();
      } },
};

struct Protected {
    const char* name;
    std::vector<std::string> typed;  // the ways of naming it
    bool mayBeMissing;               // the editor goes on once it is gone
};

const Protected kProtected[] = {
    { "DEFAULT.PAL", { "DEFAULT.PAL", "default.pal", "Default.Pal", "./dEFAULT.pAL" }, false },
    { "MELBAX.DAT", { "MELBAX.DAT", "melbax.dat", "Melbax.Dat", "./mElBaX.dAt" }, true },
    { "VORLUNE.DAT", { "VORLUNE.DAT", "vorlune.dat", "VorLune.Dat", "./vORLUNE.dat" }, true },
};

TEST(ProtectedFiles, RefusedByEveryCommandThatWritesWhateverTheCase)
{
    for (const Protected& file : kProtected) {
        for (const bool there : { true, false }) {
            if (!there && !file.mayBeMissing)
                continue;
            for (const Command& command : kCommands) {
                for (const std::string& typed : file.typed) {
                    SCOPED_TRACE(std::string(command.name) + " \"" + typed + "\"" + (there ? "" : ", file missing"));
                    bp::test::TempFolder folder;
                    folder.copyDataFiles();
                    const std::string before = there ? readText(file.name) : std::string();

                    HeadlessMachine m;
                    EditorRun run(m);
                    // The start-up has read the animations by the editor's
                    // first poll; the file goes then.
                    if (!there)
                        run.recorder().onPoll = [&file] { std::filesystem::remove(file.name); };
                    EXPECT_EQ(command.refuse(run, m, typed), 0);
                    EXPECT_EQ(m.stepsLeft(), 0U) << "ended before the script did";
                    EXPECT_TRUE(run.toldUser("Cannot overwrite " + std::string(file.name), 1));
                    EXPECT_FALSE(run.toldUser("File exists - Overwrite?", 4));
                    EXPECT_EQ(std::filesystem::exists(file.name), there);
                    if (there) {
                        EXPECT_EQ(readText(file.name), before);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace bp::shell
