// The side page's export and import: the page gives the command line of
// bitpaint-export or bitpaint-import (one argument a line, without the
// program's name), and the same code runs on the browser's copy of the work
// folder. Called by the page while the program waits for its next event.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "export/ExportOptions.h"
#include "export/Exporter.h"
#include "export/ImportOptions.h"
#include "export/Importer.h"

namespace {

// The last run's exit code and what it said, as the page reads them: the
// code on the first line.
std::string g_answer {};

std::vector<std::string> argumentsOf(const char* program, const char* lines)
{
    std::vector<std::string> arguments { program };
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    return arguments;
}

const char* answer(int code, const std::string& said)
{
    g_answer = std::to_string(code) + '\n' + said;
    return g_answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* bitpaint_export(const char* lines)
{
    namespace ex = bp::exporter;
    ex::ExportOptions options;
    std::string error;
    if (!ex::parseExportOptions(argumentsOf("bitpaint-export", lines), options, error))
        return answer(static_cast<int>(ex::ExitCode::BadArguments), "bitpaint-export: " + error + '\n');
    std::ostringstream errors;
    const ex::ExitCode code = ex::runExport(options, errors);
    return answer(static_cast<int>(code), errors.str());
}

EMSCRIPTEN_KEEPALIVE const char* bitpaint_import(const char* lines)
{
    namespace ex = bp::exporter;
    ex::ImportOptions options;
    std::string error;
    if (!ex::parseImportOptions(argumentsOf("bitpaint-import", lines), options, error))
        return answer(static_cast<int>(ex::ImportExit::BadArguments), "bitpaint-import: " + error + '\n');
    std::ostringstream said;
    const ex::ImportExit code = ex::runImport(options, said, said);
    return answer(static_cast<int>(code), said.str());
}

}
