// --json OUT.json: where the sprites lie in the sheet picture, and its
// animations, for game engines.
#include "doc/SpriteSet.h"
#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeJson(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    const ExportOptions& options = job.options;
    const AtlasLayout layout { pathFrom(path, options.sheetOut), job.grid->width(), job.grid->height(),
                               job.sprites.width(), job.sprites.height(), job.count, job.columns, options.spacing,
                               options.margin, milliseconds(job.delay) };
    const std::string json = atlasJson(layout, job.tags, job.options.cycles);
    outputs.push_back(Output { path, std::vector<uint8_t>(json.begin(), json.end()) });
    return true;
}

}  // namespace bp::exporter
