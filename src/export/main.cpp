// bitpaint-export: sprites of a sheet out to PNG pictures and animated GIFs.
#include <iostream>
#include <string>
#include <vector>

#include "export/ExportOptions.h"
#include "export/Exporter.h"

// Parsing comes first, so `help` is only looked at when the arguments are valid. runExport is
// given the error stream alone; main itself writes to standard output only for help. Its result
// becomes the exit code.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    bp::exporter::ExportOptions options;
    std::string error;
    if (!bp::exporter::parseExportOptions(arguments, options, error)) {
        std::cerr << "bitpaint-export: " << error << '\n' << bp::exporter::exportUsage();
        return static_cast<int>(bp::exporter::ExitCode::BadArguments);
    }
    if (options.help) {
        std::cout << bp::exporter::exportUsage();
        return 0;
    }
    return static_cast<int>(bp::exporter::runExport(options, std::cerr));
}
