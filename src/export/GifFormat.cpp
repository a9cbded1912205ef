// --gif OUT.gif: the sequence as an animation.
#include "export/GifEncoder.h"
#include "export/OutputFormat.h"

namespace bp::exporter {

bool makeGif(const ExportJob& job, const std::string& path, std::vector<Output>& outputs)
{
    // --cycle-frames: the sequence over again for that many frames.
    std::vector<int16_t> frames = job.sequence;
    if (job.options.cycleFrames != 0 && !frames.empty()) {
        frames.clear();
        for (std::size_t i = 0; i < job.options.cycleFrames; ++i)
            frames.push_back(job.sequence[i % job.sequence.size()]);
    }
    std::vector<uint8_t> bytes = encodeAnimatedGif(job.sprites, frames, job.palette, job.delay, job.options.cycles);
    if (bytes.empty())
        return false;
    outputs.push_back(Output { path, std::move(bytes) });
    return true;
}

}  // namespace bp::exporter
