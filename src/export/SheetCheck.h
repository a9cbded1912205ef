#pragma once

#include <cstdint>
#include <string>

namespace bp::exporter {

enum class SheetProblem : uint8_t {
    None,
    Missing,  // no such file, or it cannot be read
    Damaged,  // not a whole PCX picture of 256 colours with its palette
};

// What the editor's own reading forgives and an exporter should not: a file
// that is no PCX of 8 bits in one plane, a body that ends before the picture
// does, or no palette after it. `detail` says which, for the message.
SheetProblem checkSheetFile(const std::string& path, std::string& detail);

}  // namespace bp::exporter
