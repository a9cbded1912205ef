#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/PcxData.h"

namespace bp::anim {

// The start-up data files carry a one-byte check: their bytes, read the way a
// text file is read (every 0x0D dropped, the first 0x1A ending the file),
// combined with exclusive-or, the byte read last combined a second time. A
// good file gives this value; being nonzero, an empty file never does. The
// files' generator makes them give it.
constexpr uint8_t kDataFileCheckValue = 0x5B;

// The largest file a 320x200 sheet can be: the 128-byte header, a body that
// spends two bytes (a count of 1 and the value) on each of the 64,000 pixels,
// the worst any run-length encoder does, then 0x0C and the 768-byte palette:
// 128,897 bytes. A larger start-up file is corrupt, and is refused before a
// byte of it is read.
constexpr std::size_t kLargestDataFile
    = files::kPcxHeaderBytes + files::kMaxEncodedBytes + 1 + static_cast<std::size_t>(gfx::kPaletteBytes);
static_assert(kLargestDataFile == 128'897);

enum class [[nodiscard]] CheckResult : int16_t {
    Good = 0,
    Corrupt = -1,
    CannotOpen = -2,
};

// The check over bytes already in memory.
uint8_t dataFileChecksum(const uint8_t* bytes, std::size_t count);

// Checks the file of that name in the current folder (any case of the name
// matches): 0 good, -1 corrupt (also when larger than kLargestDataFile), -2
// when it cannot be opened or read or is no plain file (a folder or a pipe
// counts as a file that cannot be opened).
CheckResult checkDataFile(std::string_view fileName);

}  // namespace bp::anim
