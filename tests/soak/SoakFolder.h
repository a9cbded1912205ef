#pragma once

// The soak's folder: the program's data files as each run finds them
// (present, missing or damaged), files for the dialogs to name, and the check
// that no save ever changed a protected file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SoakGenerator.h"

namespace bp::soak {

// How the data files are at the start of one run.
enum class Startup : uint8_t {
    Present,
    MelbaxMissing,
    MelbaxDamaged,
    MelbaxShort,
    MelbaxFolder,
    VorluneMissing,
    VorluneDamaged,
    VorluneShort,
    DefaultPaletteMissing,
    DefaultPaletteShort,
    NoMouse,
};
constexpr int kStartupKinds = 11;
const char* startupName(Startup startup);

// Thrown by a check that found a fault.
class SoakFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoakFolder {
public:
    // Places the fixed files in the current folder.
    SoakFolder();

    // Picks how the data files are for the next run and puts them so.
    Startup prepareRun(SoakGenerator& random);

    // Throws SoakFailure when a protected file is not as the run began with
    // it, or a save made a file under a protected name in another case.
    void checkProtected() const;

    static bool fileBytes(const std::filesystem::path& name, std::vector<uint8_t>& bytes);

private:
    struct DataFile {
        std::string name;
        std::vector<uint8_t> good;
        // What the run began with: the bytes, or nothing for no regular file.
        std::optional<std::vector<uint8_t>> placed;
    };
    void place(DataFile& file, std::optional<std::vector<uint8_t>> bytes, bool asFolder);

    std::vector<DataFile> m_files {};
};

}  // namespace bp::soak
