#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bp::platform {

// The folder the program works in. The program reads and writes its files in
// the current folder; started in a folder that holds DEFAULT.PAL it stays
// there. Started anywhere else (from a desktop menu, or as a bare command in
// some other folder) it works in the user's own folder instead, which is
// created on the first start and given the installed data files that it
// lacks; a file already there is never replaced, so the user's changes stay.
// Whatever fails is told on `messages`, and the program then stays in the
// current folder (where it reports the missing DEFAULT.PAL as usual).
class WorkFolder {
public:
    // `userFolder` may be empty (no home folder known); `dataFolders` are the
    // places the installed data files may be, in order of preference: the
    // first that holds DEFAULT.PAL is used. `dataFiles` names the data files
    // copied from there, for a data folder that holds other files too (a
    // build's run folder holds the programs and the sheets saved there);
    // empty, every file of the data folder is one.
    WorkFolder(std::filesystem::path userFolder, std::vector<std::filesystem::path> dataFolders,
               std::vector<std::string> dataFiles = {});

    // The user's folder: Bitpaint in `home` ($HOME); empty when `home` is
    // missing or empty.
    static std::filesystem::path userFolderIn(const char* home);

    // The folder to work in when started in `current`, after preparing the
    // user's folder if that is the one.
    std::filesystem::path choose(const std::filesystem::path& current, std::ostream& messages) const;
    // Chooses from the current folder and makes the choice the current folder.
    void enter(std::ostream& messages) const;

private:
    std::filesystem::path installedData() const;
    bool fill(const std::filesystem::path& from, std::ostream& messages) const;

    std::filesystem::path m_userFolder {};
    std::vector<std::filesystem::path> m_dataFolders {};
    std::vector<std::string> m_dataFiles {};
};

}  // namespace bp::platform
