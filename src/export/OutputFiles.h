#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bp::exporter {

// One file the exporter writes, made in memory before any is written.
struct Output {
    std::filesystem::path path {};
    std::vector<uint8_t> bytes {};
    // A frame, named alone in the frames folder and written through that
    // folder, never through a link under its name.
    bool frame { false };
};

// Empty when every output is a file of its own and none is the sheet read;
// otherwise the message that names the two that are one file. Files are told
// apart by what they are (device and inode), not by their names, so links,
// hard links and other spellings of a name count as the file they lead to.
std::string sameFileProblem(const std::string& sheet, const std::vector<Output>& outputs);

// Writes the outputs in order, each whole or not at all, the frames in
// `framesFolder` (made if missing). False, with a message that says which
// outputs were written before the one that failed, when one could not be.
bool writeOutputs(const std::vector<Output>& outputs, const std::string& framesFolder, std::ostream& errors);

}  // namespace bp::exporter
