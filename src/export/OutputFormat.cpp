/*
 * Holds the table that ties each output option to the ExportOptions field with its path and to the
 * function that makes its files, along with the PNG step for makers to share.
 */
#include "export/OutputFormat.h"

#include <array>

#include "platform/PngWriter.h"

namespace bp::exporter {

std::span<const OutputFormat> outputFormats()
{
    // Static, because the returned span only points at the array.
    static const std::array<OutputFormat, 6> formats { {
        { "--frames", &ExportOptions::framesFolder, makeFrames },
        { "--sheet", &ExportOptions::sheetOut, makeSheet },
        { "--json", &ExportOptions::jsonOut, makeJson, "--sheet", "it tells where the sprites lie in that picture" },
        { "--c", &ExportOptions::cOut, makeCHeader },
        { "--gif", &ExportOptions::gifOut, makeGif },
        { "--palette", &ExportOptions::paletteOut, makePalette },
    } };
    return formats;
}

bool addPng(const ExportJob& job, const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
            bool frame, std::vector<Output>& outputs)
{
    std::vector<uint8_t> bytes = platform::encodeIndexedPng(pixels, width, height, job.palette, /*transparentZero=*/true);
    // No bytes means the encoding failed; `outputs` is then left unchanged.
    if (bytes.empty())
        return false;
    outputs.push_back(Output { path, std::move(bytes), frame });
    return true;
}

}  // namespace bp::exporter
