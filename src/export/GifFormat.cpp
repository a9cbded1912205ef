// --gif OUT.gif: the sequence as an animation.
#include "export/GifEncoder.h"
#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeGif(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    std::vector<uint8_t> bytes = encodeAnimatedGif(job.sprites, job.sequence, job.palette, job.delay);
    if (bytes.empty())
        return false;
    outputs.push_back(Output { path, std::move(bytes) });
    return true;
}

}  // namespace bp::exporter
