// --c OUT.h: the palette and the sprites as C arrays.
#include <filesystem>

#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeCHeader(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    const std::filesystem::path file(path);
    const std::string header = cHeader(job.sprites, job.count, job.palette, file.stem().string(),
                                       std::filesystem::path(job.options.sheet).filename().string(), job.options.cycles);
    outputs.push_back(Output { file, std::vector<uint8_t>(header.begin(), header.end()) });
    return true;
}

}  // namespace bp::exporter
