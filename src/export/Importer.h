#pragma once

#include <ostream>

#include "export/ImportOptions.h"

namespace bp::exporter {

// How a run of the importer ends, as its exit code (the first four as the
// exporter's).
enum class ImportExit : int {
    Done = 0,
    BadPicture = 1,      // a picture or the palette file is missing, unreadable or damaged
    BadArguments = 2,    // the command line, or pictures that do not fit it or the sheet
    WriteFailed = 3,     // the sheet could not be written
    ColoursDoNotFit = 4, // more colours than a palette holds, or one the given palette lacks
};

// Reads the pictures, cuts them into sprites, gives them one palette and
// writes the sheet in the editor's layout for their size. Everything is read
// and checked before the sheet is written, and the sheet is written beside
// its target and renamed into place, so a run that fails writes nothing.
// What to type into Open goes to `out`, messages to `errors`.
ImportExit runImport(const ImportOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace bp::exporter
