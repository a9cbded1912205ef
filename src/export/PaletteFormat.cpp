// --palette OUT: the sheet's palette, in the format its name asks for.
#include <filesystem>

#include "export/OutputFormat.h"
#include "files/PcxImage.h"

namespace bp::exporter {

bool makePalette(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    const std::filesystem::path file(path);
    outputs.push_back(Output { file, files::paletteFileBytes(job.palette, file.filename().string()) });
    return true;
}

}  // namespace bp::exporter
