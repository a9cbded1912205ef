#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "export/ExportOptions.h"

namespace bp::exporter {

// How a run of the exporter ends, as its exit code.
enum class ExitCode : int {
    Done = 0,
    BadSheet = 1,      // the sheet is missing, unreadable or damaged
    BadArguments = 2,  // the command line: options, size, count, sequence, delay
    WriteFailed = 3,   // an output could not be written
};

// The name of sprite i's picture (zero-based) in the frames folder: its
// number from 1 as the editor counts, in two digits.
std::string frameFileName(int16_t i);

// Cuts the sheet into sprites as the editor does and writes what the options
// ask for. Everything is checked and made in memory before the first file is
// written, and each file is written beside its target and renamed into place,
// so a run that fails over its input writes nothing. Messages go to `errors`.
ExitCode runExport(const ExportOptions& options, std::ostream& errors);

}  // namespace bp::exporter
