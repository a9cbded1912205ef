// Sheet decoding and encoding on three kinds of sheet (typical: sprites on a
// colour-0 background; noisy; uniform), as ratios measured in this one run:
// against memcpy of 64,000 bytes, against SDL2_image's PCX loader on the same
// files and bytes, and against Pillow (timed by a small Python script, when a
// Python with Pillow is found) on the same files.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/PcxCodec.h"
#include "files/PcxImage.h"
// The same kinds of sheet the file tests use.
#include "SheetFiles.h"

namespace {

using bp::files::test::Bytes;
namespace files = bp::files;
namespace test = bp::files::test;
constexpr int kPixels = bp::gfx::kSurfaceBytes;

// The kind ends each benchmark's name and labels the table row; the file path is also the key
// under which Pillow's time comes back.
struct Sheet {
    std::string kind;
    Bytes pixels;
    std::string file;  // the saved sheet
    Bytes bytes;       // its contents
};

// Named by process id, so that two runs at once keep their files apart; main removes it after the
// reporter is done.
std::filesystem::path g_folder;
// Filled before main registers benchmarks and left alone after: they hold pointers to its
// elements, which a growing vector would move.
std::vector<Sheet> g_sheets;

// SDL2_image's PCX loader; the source is closed after.
SDL_Surface* sdlLoad(SDL_RWops* source)
{
    // The loader leaves the source open, so it is closed here whether or not a surface came back;
    // the caller frees the surface.
    SDL_Surface* surface = IMG_LoadPCX_RW(source);
    SDL_RWclose(source);
    return surface;
}

// Saves the three sheets with our writer, and checks that SDL2_image reads
// each back to our pixels (else its times would mean nothing).
bool prepareSheets()
{
    g_folder = std::filesystem::temp_directory_path() / ("bitpaint-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    const std::pair<const char*, Bytes> kinds[] = {
        { "typical", test::spritePixels() }, { "noisy", test::noisePixels(11) }, { "uniform", test::uniformPixels(0x2A) } };
    // One image serves all the kinds: the palette is set once, and each turn of the loop replaces
    // the pixels alone.
    files::PcxImage image;
    std::mt19937 random(3);
    // The mask keeps a component in 0 to 63: a random value ending in 0xFF gives 63, one ending in
    // 0x40 gives 0.
    for (int i = 0; i < bp::gfx::kPaletteBytes; ++i)
        image.palette()[i] = static_cast<uint8_t>(random() & 0x3F);
    for (const auto& [kind, pixels] : kinds) {
        std::string file = (g_folder / (std::string(kind) + ".pcx")).string();
        std::memcpy(image.pixels(), pixels.data(), pixels.size());
        if (image.save(file) != files::PcxResult::Ok) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return false;
        }
        SDL_Surface* surface = sdlLoad(SDL_RWFromFile(file.c_str(), "rb"));
        // A null surface makes this false, and the loop below then stops before touching its
        // pixels.
        bool same = surface != nullptr && surface->w == 320 && surface->h == 200;
        // Row by row, because SDL may pad rows: the surface advances by its pitch, ours by 320.
        // The first row that differs ends the loop.
        for (int y = 0; same && y < 200; ++y)
            same = std::memcmp(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                               pixels.data() + y * 320, 320) == 0;
        // SDL accepts null here, so a failed load needs no case of its own.
        SDL_FreeSurface(surface);
        // A difference only warns. The sheet is still added and timed, so the SDL2_image ratios of
        // that kind must then be disregarded.
        if (!same)
            std::fprintf(stderr, "warning: SDL2_image reads the %s sheet differently\n", kind);
        // Read back from the saved file, so the benchmarks in memory and those from file decode
        // the same bytes.
        g_sheets.push_back({ kind, pixels, file, test::readBytes(file) });
    }
    return true;
}

void BM_memcpy(benchmark::State& state)
{
    Bytes from(kPixels, 1);
    Bytes to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler take the copied bytes as read, so that it cannot drop the copy as
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpy);

// Our decoder on the body in memory, in the chunks the file reader uses.
void decodeMemory(benchmark::State& state, const Sheet* sheet)
{
    Bytes pixels(kPixels);
    const uint8_t* body = sheet->bytes.data() + files::kPcxHeaderBytes;
    // Runs to the end of the file, so whatever follows the encoded body is offered to the decoder
    // too.
    const std::size_t size = sheet->bytes.size() - files::kPcxHeaderBytes;
    for (auto _ : state) {
        // Back to the start for each iteration; otherwise the second would find its input used up.
        std::size_t at = 0;
        files::decodeBody(
            [&](uint8_t* buffer, std::size_t room) -> std::ptrdiff_t {
                // With 1,000 bytes and room for 512, successive calls hand over 512, 488 and then
                // 0, which is how the end of the input shows.
                std::size_t n = std::min(room, size - at);
                std::memcpy(buffer, body + at, n);
                at += n;
                return static_cast<std::ptrdiff_t>(n);
            },
            pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

void loadFile(benchmark::State& state, const Sheet* sheet)
{
    // Made outside the loop, so its construction is not timed and each load reuses the same image.
    files::PcxImage image;
    for (auto _ : state) {
        if (image.load(sheet->file) != files::PcxResult::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.pixels());
    }
}

void sdlMemory(benchmark::State& state, const Sheet* sheet)
{
    for (auto _ : state) {
        // Making the source, and allocating and freeing the surface, fall inside the timing, while
        // decodeMemory reuses one buffer and skips the header.
        SDL_Surface* surface =
            sdlLoad(SDL_RWFromConstMem(sheet->bytes.data(), static_cast<int>(sheet->bytes.size())));
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}

void sdlFile(benchmark::State& state, const Sheet* sheet)
{
    for (auto _ : state) {
        SDL_Surface* surface = sdlLoad(SDL_RWFromFile(sheet->file.c_str(), "rb"));
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}

void encode(benchmark::State& state, const Sheet* sheet)
{
    // The encoder is given no size for its output, so the buffer must hold the longest encoding
    // from the start.
    Bytes out(files::kMaxEncodedBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(files::encodeBody(sheet->pixels.data(), out.data()));
        benchmark::ClobberMemory();
    }
}

// Pillow opening and decoding each file, best of several repeats, in seconds.
const char* const kPillowTiming = R"(
import sys, timeit
from PIL import Image
def load(name):
    im = Image.open(name)
    im.load()
for name in sys.argv[1:]:
    timer = timeit.Timer(lambda: load(name))
    count, _ = timer.autorange()
    best = min(timer.repeat(repeat=5, number=count)) / count
    print(name, best)
)";

// Seconds by file path. A sheet without a result has no entry, and the map is empty when no Python
// with Pillow is found.
std::map<std::string, double> timePillow()
{
    std::map<std::string, double> seconds;
    std::string script = (g_folder / "pillow_timing.py").string();
    // The temporary stream closes at the end of this statement, so the script is wholly on disk
    // before Python opens it.
    std::ofstream(script) << kPillowTiming;
    for (const char* python : { "python3", "/usr/bin/python3" }) {
        std::string probe = std::string(python) + " -c 'import PIL' >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0)
            continue;
        std::string command = std::string(python) + " " + script;
        for (const Sheet& sheet : g_sheets)
            command += " " + sheet.file;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            break;
        std::array<char, 512> name {};
        double value = 0;
        // The width 511 leaves a byte for the terminator. Reading stops at the end of the output
        // or at the first line that is not a name and a number.
        while (std::fscanf(pipe, "%511s %lf", name.data(), &value) == 2)
            seconds[name.data()] = value;
        ::pclose(pipe);
        // The first Python that has Pillow settles it; the second is not tried as well.
        break;
    }
    return seconds;
}

class SheetReporter : public bp::bench::RatioReporter {
public:
    // Runs while the benchmark run is ending, before main removes the folder, since Pillow still
    // has to read the sheets. With no rows given, the base prints only its console table.
    void Finalize() override
    {
        RatioReporter::Finalize();
        const auto pillow = timePillow();
        const double copy = seconds("BM_memcpy");
        std::printf("\nsheet files written by us (bytes):");
        for (const Sheet& sheet : g_sheets)
            std::printf(" %s %zu", sheet.kind.c_str(), sheet.bytes.size());
        std::printf("\nsheet    | our load from file: us, x memcpy | SDL2_image file / ours | Pillow / ours |"
                    " decode in memory: x memcpy, SDL2_image / ours | encode: x memcpy\n");
        for (const Sheet& sheet : g_sheets) {
            // Builds names such as "load_file/typical", which must match those registered in main.
            // A benchmark filtered out or failed gives 0, and its ratios print as 0.00.
            auto of = [&](const char* what) { return seconds(std::string(what) + "/" + sheet.kind); };
            double load = of("load_file");
            double memory = of("decode_memory");
            auto p = pillow.find(sheet.file);
            // Under "/ ours" a figure above 1 means ours is faster: 250 us against our 100 us
            // prints 2.50. Under "x memcpy" a larger figure means slower.
            std::printf("%-8s | %8.1f us %8.2f           | %8.2f               | %8.2f      |"
                        " %8.2f %8.2f                         | %8.2f\n",
                        sheet.kind.c_str(), load * 1e6, ratio(load, copy), ratio(of("sdl_file"), load),
                        p == pillow.end() ? 0.0 : ratio(p->second, load), ratio(memory, copy),
                        ratio(of("sdl_memory"), memory), ratio(of("encode"), copy));
        }
        if (pillow.empty())
            std::printf("(no Python with Pillow found: Pillow column is 0)\n");
    }

private:
    // In seconds to match Pillow's figures: 250,000 ns becomes 0.00025, shown as 250.0 us after
    // the factor 1e6.
    double seconds(const std::string& name) const { return time(name) * 1e-9; }  // ns by default
};

}  // namespace

int main(int argc, char** argv)
{
    if (!prepareSheets())
        return 1;
    // By reference, so that &sheet is the address of the element in g_sheets, still valid when the
    // benchmarks run after this loop.
    for (const Sheet& sheet : g_sheets) {
        benchmark::RegisterBenchmark(("decode_memory/" + sheet.kind).c_str(), decodeMemory, &sheet);
        benchmark::RegisterBenchmark(("sdl_memory/" + sheet.kind).c_str(), sdlMemory, &sheet);
        benchmark::RegisterBenchmark(("load_file/" + sheet.kind).c_str(), loadFile, &sheet);
        benchmark::RegisterBenchmark(("sdl_file/" + sheet.kind).c_str(), sdlFile, &sheet);
        benchmark::RegisterBenchmark(("encode/" + sheet.kind).c_str(), encode, &sheet);
    }
    SheetReporter reporter;
    int result = bp::bench::runBenchmarks(argc, argv, reporter);
    std::error_code error;
    // With an error code a failed removal does not throw, and the program still returns the
    // benchmarks' result.
    std::filesystem::remove_all(g_folder, error);
    return result;
}
