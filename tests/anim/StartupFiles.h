#pragma once

// Helpers of the start-up tests: the generated data files, their frames as
// the animations cut them, and damaged copies.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "anim/DataFileCheck.h"
#include "files/PcxImage.h"
#include "support/FileBytes.h"
#include "TestSupport.h"

namespace bp::anim::test {

using bp::test::Bytes;
using bp::test::readBytes;
using bp::test::writeBytes;

inline Bytes generated(const std::string& name) { return readBytes(bp::test::runFolder() / name); }

// Makes `bytes` pass the check again by setting header byte 127.
inline void repairCheck(Bytes& bytes)
{
    bytes[127] = 0;
    bytes[127] = static_cast<uint8_t>(dataFileChecksum(bytes.data(), bytes.size()) ^ kDataFileCheckValue);
}

// The generated file flawed one way, written into the current folder.
enum class Flaw { Missing, Corrupt, ShortButPassing, LargeButPassing, Folder, Pipe };

inline void placeFlawed(const std::string& name, Flaw flaw)
{
    std::filesystem::remove(name);
    Bytes bytes = generated(name);
    switch (flaw) {
    case Flaw::Missing: break;
    case Flaw::Corrupt:
        bytes[2000] = static_cast<uint8_t>(bytes[2000] ^ 0x04);
        writeBytes(name, bytes);
        break;
    case Flaw::ShortButPassing: {
        // Half the body is gone; the palette stays at the end.
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3));
        cut.insert(cut.end(), bytes.end() - 769, bytes.end());
        repairCheck(cut);
        writeBytes(name, cut);
        break;
    }
    case Flaw::LargeButPassing: {
        // The whole sheet, then zeros up to one byte more than any sheet can
        // be, then the palette: the body decodes whole.
        Bytes large(bytes.begin(), bytes.end() - 769);
        large.resize(kLargestDataFile + 1 - 769, 0);
        large.insert(large.end(), bytes.end() - 769, bytes.end());
        repairCheck(large);
        writeBytes(name, large);
        break;
    }
    case Flaw::Folder: std::filesystem::create_directory(name); break;
    case Flaw::Pipe: ::mkfifo(name.c_str(), 0600); break;
    }
}

}  // namespace bp::anim::test
