/*
 * Keeps the working folder of a soak test in a known state and finds unwanted changes to its data
 * files. The constructor reads a sound copy of each data file from the run folder and writes the
 * fixed extra files into the current folder. Each prepareRun puts the sound copies back, then may
 * remove, damage or shorten one of them, and place records what was left on disk. checkProtected
 * compares the disk with that record, so it means something only after prepareRun.
 */
#include "SoakFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/FileNames.h"
#include "support/FileBytes.h"
#include "TestSupport.h"

namespace bp::soak {

namespace {

constexpr const char* kMelbax = "MELBAX.DAT";
constexpr const char* kVorlune = "VORLUNE.DAT";
constexpr const char* kDefaultPalette = "DEFAULT.PAL";

// Weights of the start-ups: mostly a sound one.
constexpr int kWeights[kStartupKinds] = { 70, 3, 3, 3, 1, 3, 3, 3, 3, 3, 2 };

}  // namespace

const char* startupName(Startup startup)
{
    // Indexed by the enum's value, so the order here must follow Startup.
    static const char* const kNames[kStartupKinds] = {
        "data files present", "MELBAX.DAT missing", "MELBAX.DAT damaged", "MELBAX.DAT cut short",
        "MELBAX.DAT a folder", "VORLUNE.DAT missing", "VORLUNE.DAT damaged", "VORLUNE.DAT cut short",
        "DEFAULT.PAL missing", "DEFAULT.PAL cut short", "no mouse",
    };
    return kNames[static_cast<int>(startup)];
}

// Returns false for a missing file or a folder, leaving bytes as they were; the error code keeps
// the test from throwing.
bool SoakFolder::fileBytes(const std::filesystem::path& name, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error))
        return false;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

SoakFolder::SoakFolder()
{
    // prepareRun picks the files out of m_files by position, so this order matters.
    for (const char* name : { kDefaultPalette, kMelbax, kVorlune }) {
        DataFile file { name, {}, std::nullopt };
        if (!fileBytes(test::runFolder() / name, file.good))
            throw SoakFailure(std::string("no generated ") + name + " in the run folder");
        m_files.push_back(std::move(file));
    }
    std::filesystem::create_directory("SUB");
    bp::test::writeBytes("EMPTY", {});
    std::vector<uint8_t> junk(3000);
    // A fixed pattern, the same in every soak: 0, 138, 25 and so on, never above 250.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<uint8_t>(i * 7919 % 251);
    bp::test::writeBytes("JUNK.BIN", junk);
    std::filesystem::copy_file(test::runFolder() / "MANUAL.DOC", "MANUAL.DOC",
                               std::filesystem::copy_options::overwrite_existing);
}

void SoakFolder::place(DataFile& file, std::optional<std::vector<uint8_t>> bytes, bool asFolder)
{
    // The last run may have left a folder under this name, which a plain write could not replace.
    std::filesystem::remove_all(file.name);
    if (asFolder)
        std::filesystem::create_directory(file.name);
    else if (bytes)
        bp::test::writeBytes(file.name, *bytes);
    // A folder is recorded as nothing, which agrees with fileBytes returning false for it.
    file.placed = std::move(bytes);
}

Startup SoakFolder::prepareRun(SoakGenerator& random)
{
    int total = 0;
    for (int w : kWeights)
        total += w;
    int pick = static_cast<int>(random.below(static_cast<uint32_t>(total)));
    int kind = 0;
    // Takes off each weight in turn until pick falls inside one: 75 less 70 leaves 5, less 3
    // leaves 2, which is under 3, so kind 2, MelbaxDamaged. It ends inside the table only while
    // pick is below the total.
    while (pick >= kWeights[kind]) {
        pick -= kWeights[kind];
        ++kind;
    }
    const auto startup = static_cast<Startup>(kind);

    // Undoes the previous run's damage, so at most one file is unsound at a time.
    for (DataFile& file : m_files)
        place(file, file.good, false);
    auto damaged = [&random](std::vector<uint8_t> bytes) {
        const std::size_t at = random.below(static_cast<uint32_t>(bytes.size()));
        // Flipping a single bit guarantees that the byte differs while the length stays the same.
        bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1U << random.below(8)));
        return bytes;
    };
    auto cutShort = [&random](std::vector<uint8_t> bytes) {
        bytes.resize(random.below(static_cast<uint32_t>(bytes.size())));
        return bytes;
    };
    DataFile& palette = m_files[0];
    DataFile& melbax = m_files[1];
    DataFile& vorlune = m_files[2];
    switch (startup) {
    case Startup::Present:
    case Startup::NoMouse: break;
    case Startup::MelbaxMissing: place(melbax, std::nullopt, false); break;
    case Startup::MelbaxDamaged: place(melbax, damaged(melbax.good), false); break;
    case Startup::MelbaxShort: place(melbax, cutShort(melbax.good), false); break;
    case Startup::MelbaxFolder: place(melbax, std::nullopt, true); break;
    case Startup::VorluneMissing: place(vorlune, std::nullopt, false); break;
    case Startup::VorluneDamaged: place(vorlune, damaged(vorlune.good), false); break;
    case Startup::VorluneShort: place(vorlune, cutShort(vorlune.good), false); break;
    case Startup::DefaultPaletteMissing: place(palette, std::nullopt, false); break;
    case Startup::DefaultPaletteShort: place(palette, cutShort(palette.good), false); break;
    }
    return startup;
}

void SoakFolder::checkProtected() const
{
    std::vector<uint8_t> now;
    for (const DataFile& file : m_files) {
        const bool present = fileBytes(file.name, now);
        if (present != file.placed.has_value())
            throw SoakFailure(file.name + (present ? " appeared" : " went missing"));
        if (present && now != *file.placed)
            throw SoakFailure(file.name + " changed");
    }
    // Where names differ by case, "melbax.dat" can sit beside MELBAX.DAT and leave its bytes
    // intact, so the comparison above would not notice it.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        for (const DataFile& file : m_files)
            if (name != file.name && platform::sameNameIgnoringCase(name, file.name))
                throw SoakFailure("a save made " + name + ", a protected name in another case");
    }
}

}  // namespace bp::soak
