// bitpaint-import: pictures made elsewhere in as a sheet the editor opens.
#include <iostream>
#include <string>
#include <vector>

#include "export/ImportOptions.h"
#include "export/Importer.h"

// Bad arguments put the error and the usage on the error stream, while requested help goes to
// standard output and exits with 0. Otherwise the result of runImport, which gets both streams,
// becomes the exit code.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    bp::exporter::ImportOptions options;
    std::string error;
    if (!bp::exporter::parseImportOptions(arguments, options, error)) {
        std::cerr << "bitpaint-import: " << error << '\n' << bp::exporter::importUsage();
        return static_cast<int>(bp::exporter::ImportExit::BadArguments);
    }
    if (options.help) {
        std::cout << bp::exporter::importUsage();
        return 0;
    }
    return static_cast<int>(bp::exporter::runImport(options, std::cout, std::cerr));
}
