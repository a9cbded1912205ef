#pragma once

#include <string>
#include <vector>

#include "files/SheetSettings.h"

namespace bp::exporter {

struct ExportOptions;

// What the settings file beside the sheet gives the exporter when its
// command line leaves it out: without --size, the sprite size; then, when
// the size is the file's, the count without --count and the named
// animations as tags without --tag (for --json). Options given always win.
// False, with `error` set, when no size is given and none can be taken: no
// settings file, or one that is damaged or of a later version.
bool takeSheetSettings(ExportOptions& options, bool sizeGiven, std::string& error);

// The tag, as --tag takes it, for a named animation: NAME=SEQUENCE, with
// @MILLISECONDS when it has a speed of its own.
std::string tagText(const files::NamedAnimation& animation);

// The named animations --tag NAME=SEQUENCE[@MS] gives, for the importer's
// settings file: false, with `error` set, for a tag with no '=' or a name a
// settings file cannot hold. The sequences are checked by the caller.
bool animationsFromTags(const std::vector<std::string>& tags, std::vector<files::NamedAnimation>& out,
                        std::string& error);

}  // namespace bp::exporter
