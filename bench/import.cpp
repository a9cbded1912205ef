// The importer, as ratios measured in this one run:
// - reading a 320x200 indexed PNG sheet and cutting it into its 24x24
//   sprites with their colours, against Pillow opening and decoding the same
//   file (timed by a small Python script), and against memcpy of its pixels;
// - mapping a true-colour 320x200 picture of about 60,000 colours to the
//   nearest entries of a 256-entry palette (CIELAB), against ImageMagick's
//   -remap of the same picture to the same palette (without dithering): the
//   whole bitpaint-import command against the whole convert command, each
//   reading the PNG and writing its result, and our mapping alone against
//   memcpy.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "export/ColourMapping.h"
#include "export/PictureReader.h"
#include "platform/ColourTable.h"
#include "platform/PngWriter.h"

namespace {

namespace exporter = bp::exporter;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::filesystem::path g_folder;
std::string g_sheet;       // indexed PNG sheet
std::string g_truecolour;  // RGB PNG picture
std::string g_palette;     // the palette as the program's own file
std::string g_paletteMap;  // the same as a 256x1 picture, for ImageMagick
exporter::SheetPalette g_entries {};
std::vector<uint8_t> g_pixels;

bool prepare()
{
    g_folder = std::filesystem::temp_directory_path() / ("bitpaint-bench-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    std::mt19937 random(7);
    // The palette: 256 colours spread over the RGB cube.
    std::uniform_int_distribution<int> level(0, 63);
    for (uint8_t& component : g_entries)
        component = static_cast<uint8_t>(level(random));
    // A sheet of 24x24 sprites as export writes it: shapes on colour 0.
    g_pixels.assign(kWidth * kHeight, 0);
    std::uniform_int_distribution<int> colour(1, 255);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int cx = x % 24 - 12;
            const int cy = y % 24 - 12;
            if (cx * cx + cy * cy < 90)
                g_pixels[static_cast<std::size_t>(y * kWidth + x)] = static_cast<uint8_t>((x / 24 * 7 + y / 3) % 255 + 1);
        }
    const std::vector<uint8_t> png = bp::platform::encodeIndexedPng(g_pixels.data(), kWidth, kHeight,
                                                                    g_entries.data(), true);
    g_sheet = (g_folder / "sheet.png").string();
    std::ofstream(g_sheet, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
    // A true-colour picture: smooth gradients with noise, ~60,000 colours.
    std::vector<uint8_t> rgb;
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int parts[3] = { x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight) };
            for (int part : parts)
                rgb.push_back(static_cast<uint8_t>(std::clamp(part + noise(random), 0, 255)));
        }
    g_truecolour = (g_folder / "picture.png").string();
    std::vector<uint8_t> own(1, 0x0C);
    std::vector<uint8_t> map;
    for (uint8_t component : g_entries) {
        own.push_back(static_cast<uint8_t>(component * 4));
        map.push_back(bp::platform::ColourTable::eightBit(component));
    }
    g_palette = (g_folder / "PALETTE.PAL").string();
    std::ofstream(g_palette, std::ios::binary).write(reinterpret_cast<const char*>(own.data()),
                                                     static_cast<std::streamsize>(own.size()));
    g_paletteMap = (g_folder / "palette.png").string();
    return bp::platform::writeRgbPng(g_truecolour, rgb.data(), kWidth, kHeight)
        && bp::platform::writeRgbPng(g_paletteMap, map.data(), 256, 1);
}

void BM_memcpy_sheet(benchmark::State& state)
{
    std::vector<uint8_t> out(g_pixels.size());
    for (auto _ : state) {
        std::memcpy(out.data(), g_pixels.data(), g_pixels.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpy_sheet);

// Read, decode and cut into the 104 cells of 24x24 the sheet holds, keeping
// its indexes (the work of an import but the writing of the sheet).
void BM_import_sheet(benchmark::State& state)
{
    for (auto _ : state) {
        const exporter::PictureFile file = exporter::readPictureFile(g_sheet, 1);
        const std::vector<exporter::Picture> cells = exporter::cutCells(file.frames.front(), 24, 24, 13, 0, 0, 104);
        const exporter::MappedSprites mapped = exporter::mapColours(cells, std::nullopt, false, exporter::OwnColours::AfterInterface);
        benchmark::DoNotOptimize(mapped.sprites.data());
    }
}
BENCHMARK(BM_import_sheet);

// The true-colour picture's colours to the nearest palette entries.
void BM_nearest_map(benchmark::State& state)
{
    const exporter::PictureFile file = exporter::readPictureFile(g_truecolour, 1);
    const std::vector<exporter::Picture> whole { file.frames.front() };
    for (auto _ : state) {
        const exporter::MappedSprites mapped = exporter::mapColours(whole, g_entries, true, exporter::OwnColours::AfterInterface);
        benchmark::DoNotOptimize(mapped.sprites.data());
    }
}
BENCHMARK(BM_nearest_map);

void runCommand(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
}

// The whole commands, each reading the picture, mapping and writing: the
// picture as one sprite set of 64x40 cells (all 25 of them) on our side.
void BM_import_nearest_command(benchmark::State& state)
{
    runCommand(state, std::string(BITPAINT_IMPORT_PROGRAM) + " " + (g_folder / "OUT.PCX").string()
                          + " --size 64x40 --sheet " + g_truecolour + " --palette " + g_palette + " --nearest >/dev/null");
}
BENCHMARK(BM_import_nearest_command)->UseRealTime()->Iterations(20);

void BM_magick_remap_command(benchmark::State& state)
{
    runCommand(state, "convert " + g_truecolour + " -dither None -remap " + g_paletteMap + " "
                          + (g_folder / "remapped.png").string());
}
BENCHMARK(BM_magick_remap_command)->UseRealTime()->Iterations(20);

// ImageMagick reading and writing the picture alone, to tell its -remap's
// own share.
void BM_magick_copy_command(benchmark::State& state)
{
    runCommand(state, "convert " + g_truecolour + " " + (g_folder / "copied.png").string());
}
BENCHMARK(BM_magick_copy_command)->UseRealTime()->Iterations(20);

// Pillow opening and decoding the sheet: the fastest and slowest of five
// repeats, in seconds.
const char* const kPillowTiming = R"(
import sys, timeit
from PIL import Image
def load():
    im = Image.open(sys.argv[1])
    im.load()
timer = timeit.Timer(load)
count, _ = timer.autorange()
times = [t / count for t in timer.repeat(repeat=5, number=count)]
print(min(times), max(times))
)";

std::pair<double, double> pillowSeconds()
{
    const std::string script = (g_folder / "pillow_timing.py").string();
    std::ofstream(script) << kPillowTiming;
    for (const char* python : { "python3", "/usr/bin/python3" }) {
        if (std::system((std::string(python) + " -c 'import PIL' >/dev/null 2>&1").c_str()) != 0)
            continue;
        std::FILE* pipe = ::popen((std::string(python) + " " + script + " " + g_sheet).c_str(), "r");
        if (pipe == nullptr)
            return {};
        std::pair<double, double> seconds {};
        if (std::fscanf(pipe, "%lf %lf", &seconds.first, &seconds.second) != 2)
            seconds = {};
        ::pclose(pipe);
        return seconds;
    }
    return {};
}

// The commands' runs by the names Google Benchmark gives them.
constexpr const char* kImportCommand = "BM_import_nearest_command/iterations:20/real_time";
constexpr const char* kRemapCommand = "BM_magick_remap_command/iterations:20/real_time";
constexpr const char* kCopyCommand = "BM_magick_copy_command/iterations:20/real_time";

class ImportReporter : public bp::bench::RatioReporter {
public:
    ImportReporter()
        : RatioReporter(nullptr, { { "BM_import_sheet", "BM_memcpy_sheet" },
                                   { "BM_nearest_map", "BM_memcpy_sheet" },
                                   { kImportCommand, kRemapCommand },
                                   { kCopyCommand, kRemapCommand } })
    {
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        // Pillow's fastest repeat over our mean, with its slowest in the spread.
        const auto [fastest, slowest] = pillowSeconds();
        const double ours = time("BM_import_sheet");
        if (fastest > 0 && ours > 0)
            std::printf("%-28s %-24s %8.2f [%.2f–%.2f]\n", "Pillow open+load", "BM_import_sheet",
                        ratio(fastest * 1e9, ours), ratio(fastest * 1e9, ours), ratio(slowest * 1e9, ours));
        else
            std::printf("(no Python with Pillow found: no Pillow ratio)\n");
        std::error_code error;
        std::filesystem::remove_all(g_folder, error);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!prepare())
        return 1;
    ImportReporter reporter;
    return bp::bench::runBenchmarks(argc, argv, reporter);
}
