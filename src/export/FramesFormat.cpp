// --frames DIR: each sprite as a picture of its own in the folder.
#include <filesystem>

#include "doc/SpriteSet.h"
#include "export/Exporter.h"
#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeFrames(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    for (int16_t i = 0; i < job.count; ++i) {
        if (!addPng(job, std::filesystem::path(path) / frameFileName(i), job.sprites.frame(i),
                    job.sprites.width(), job.sprites.height(), true, outputs))
            return false;
    }
    return true;
}

}  // namespace bp::exporter
