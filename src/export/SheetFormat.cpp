// --sheet OUT.png: the sprites laid out in one picture.
#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeSheet(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    const SpriteGrid& grid = *job.grid;
    return addPng(job, path, grid.pixels().data(), grid.width(), grid.height(), false, outputs);
}

}  // namespace bp::exporter
