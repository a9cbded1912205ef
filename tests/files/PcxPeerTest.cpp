// Our sheets in other PCX readers, and their 8-bit 320x200 files here: every
// pixel must come out the same colour both ways. The readers and writers are
// ImageMagick (convert), netpbm (pcxtoppm, ppmtopcx) and Pillow.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "SheetFiles.h"
#include "support/TestSupport.h"

namespace bp::files {
namespace {

using test::Bytes;
using test::readBytes;
using test::writeBytes;

int run(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveTool(const std::string& name)
{
    return run("command -v " + name + " >/dev/null 2>&1") == 0;
}

// A Python that has Pillow: the one on the path, else the system's own.
std::string pillowPython()
{
    for (const char* python : { "python3", "/usr/bin/python3" }) {
        if (run(std::string(python) + " -c 'import PIL' >/dev/null 2>&1") == 0)
            return python;
    }
    return {};
}

// The pixels of a binary PPM (P6, maxval 255) as r g b bytes; empty if it is not one.
Bytes ppmPixels(const std::string& name, int width, int height)
{
    std::ifstream in(name, std::ios::binary);
    std::string magic;
    int w = 0;
    int h = 0;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (magic != "P6" || w != width || h != height || maxval != 255)
        return {};
    Bytes rgb(static_cast<std::size_t>(3 * w * h));
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return in ? rgb : Bytes {};
}

void writePpm(const std::string& name, const Bytes& rgb, int width, int height)
{
    std::ofstream out(name, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// Each pixel through the palette, in file units (colour-table value times 4).
Bytes coloursOf(const Bytes& pixels, const uint8_t* palette)
{
    Bytes rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint8_t p : pixels) {
        for (int k = 0; k < 3; ++k)
            rgb.push_back(static_cast<uint8_t>(palette[3 * p + k] * 4));
    }
    return rgb;
}

std::ptrdiff_t firstDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    auto where = std::mismatch(a.begin(), a.end(), b.begin());
    return where.first == a.end() ? -1 : where.first - a.begin();
}

struct Peer {
    const char* name;
    // Whether the peer is there; a message when it is not.
    std::function<std::string()> missing;
    // Decodes the sheet file into r g b bytes of its 320x200 pixels.
    std::function<Bytes(const std::string& sheet)> read;
    // Writes the width x height picture of these palette indexes and 256
    // colours (r g b, 0-255) as an 8-bit PCX file.
    std::function<void(const Bytes& pixels, int width, int height, const Bytes& colours, const std::string& sheet)>
        write;
};

void PrintTo(const Peer& peer, std::ostream* out)
{
    *out << peer.name;
}

std::string missingTool(const std::string& tool)
{
    return haveTool(tool) ? std::string() : tool + " is not installed";
}

Bytes rgbOfIndexes(const Bytes& pixels, const Bytes& colours)
{
    Bytes rgb;
    for (uint8_t p : pixels)
        rgb.insert(rgb.end(), colours.begin() + 3 * p, colours.begin() + 3 * p + 3);
    return rgb;
}

// Pillow reads the sheet into its own palette image; we compare its indexes
// through its palette, and its palette with ours.
const char* const kPillowRead = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
assert im.mode == 'P' and im.size == (320, 200), (im.mode, im.size)
pal = bytes(im.getpalette()[:768]).ljust(768, b'\0')
open(sys.argv[2], 'wb').write(b''.join(pal[3 * i:3 * i + 3] for i in im.tobytes()))
)";

const char* const kPillowWrite = R"(
import sys
from PIL import Image
pixels = open(sys.argv[1], 'rb').read()
colours = open(sys.argv[2], 'rb').read()
im = Image.frombytes('P', (int(sys.argv[4]), int(sys.argv[5])), pixels)
im.putpalette(colours)
im.save(sys.argv[3], format='PCX')
)";

const Peer kPeers[] = {
    { "ImageMagick", [] { return missingTool("convert"); },
      [](const std::string& sheet) {
          if (run("convert " + sheet + " -depth 8 rgb:peer.rgb") != 0)
              return Bytes {};
          return readBytes("peer.rgb");
      },
      [](const Bytes& pixels, int width, int height, const Bytes& colours, const std::string& sheet) {
          writePpm("peer.ppm", rgbOfIndexes(pixels, colours), width, height);
          run("convert peer.ppm -type Palette PCX:" + sheet);
      } },
    { "netpbm", [] { return missingTool("pcxtoppm") + missingTool("ppmtopcx"); },
      [](const std::string& sheet) {
          if (run("pcxtoppm " + sheet + " > peer.ppm 2>/dev/null") != 0)
              return Bytes {};
          return ppmPixels("peer.ppm", 320, 200);
      },
      [](const Bytes& pixels, int width, int height, const Bytes& colours, const std::string& sheet) {
          writePpm("peer.ppm", rgbOfIndexes(pixels, colours), width, height);
          run("ppmtopcx -8bit peer.ppm > " + sheet + " 2>/dev/null");
      } },
    { "Pillow", [] { return pillowPython().empty() ? std::string("Pillow is not installed") : std::string(); },
      [](const std::string& sheet) {
          std::ofstream("read.py") << kPillowRead;
          if (run(pillowPython() + " read.py " + sheet + " peer.rgb") != 0)
              return Bytes {};
          return readBytes("peer.rgb");
      },
      [](const Bytes& pixels, int width, int height, const Bytes& colours, const std::string& sheet) {
          std::ofstream("write.py") << kPillowWrite;
          writeBytes("peer.idx", pixels);
          writeBytes("peer.pal", colours);
          run(pillowPython() + " write.py peer.idx peer.pal " + sheet + " " + std::to_string(width) + " "
              + std::to_string(height));
      } },
};

class PeerTest : public ::testing::TestWithParam<Peer> {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        std::string missing = GetParam().missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
    }

    bp::test::TempFolder folder;
    PcxImage image;
};

struct Kind {
    const char* name;
    Bytes pixels;
};

std::vector<Kind> kinds()
{
    Bytes lone = test::uniformPixels(0xC0);
    for (std::size_t i = 0; i < lone.size(); ++i)
        lone[i] = static_cast<uint8_t>(0xBE + (i % 5));  // 0xBE..0xC2 each alone
    return {
        { "noise", test::noisePixels(31) },
        { "sprites", test::spritePixels() },
        { "uniform", test::uniformPixels(0xFF) },
        { "lone values about 0xC0", lone },
    };
}

TEST_P(PeerTest, ReadsOurSheetsAsWeDo)
{
    ASSERT_EQ(image.makeBlank(), PcxResult::Ok);
    Bytes palette = test::noisePixels(32);
    for (int i = 0; i < 768; ++i)
        image.palette()[i] = palette[static_cast<std::size_t>(i)] & 0x3F;
    for (const Kind& kind : kinds()) {
        test::setPixels(image, kind.pixels);
        ASSERT_EQ(image.save("OURS.PCX"), PcxResult::Ok);
        Bytes seen = GetParam().read("OURS.PCX");
        EXPECT_EQ(firstDifference(seen, coloursOf(kind.pixels, image.palette())), -1)
            << GetParam().name << " reads the " << kind.name << " sheet differently";
    }
}

// 256 different colours whose components are multiples of 4, so that the
// colour table's six bits hold them exactly.
Bytes exactColours()
{
    Bytes colours;
    for (int k = 0; k < 256; ++k) {
        colours.push_back(static_cast<uint8_t>(4 * (k % 64)));
        colours.push_back(static_cast<uint8_t>(4 * ((k * 7) % 64)));
        colours.push_back(static_cast<uint8_t>(4 * (k / 4)));
    }
    return colours;
}

TEST_P(PeerTest, TheirSheetsLoadHere)
{
    const Bytes colours = exactColours();
    for (const Kind& kind : kinds()) {
        std::filesystem::remove("THEIRS.PCX");
        GetParam().write(kind.pixels, 320, 200, colours, "THEIRS.PCX");
        Bytes file = readBytes("THEIRS.PCX");
        ASSERT_GT(file.size(), 128U + 769U) << GetParam().name << " wrote no " << kind.name << " sheet";
        ASSERT_EQ(file[3], 8) << "bits per pixel";
        ASSERT_EQ(file[65], 1) << "planes";

        ASSERT_EQ(image.load("THEIRS.PCX"), PcxResult::Ok);
        EXPECT_EQ(firstDifference(coloursOf(test::pixelsOf(image), image.palette()),
                                  rgbOfIndexes(kind.pixels, colours)),
                  -1)
            << GetParam().name << "'s " << kind.name << " sheet loads differently";
    }
}

// Their pictures of other sizes open at the top left of the sheet, the rest
// colour 0; the sheet saved then reads as 320x200 with the same pixels in
// every peer.
TEST_P(PeerTest, TheirSmallerPicturesOpenAtTheTopLeftAndSaveAsSheets)
{
    const Bytes colours = exactColours();
    const std::pair<int, int> sizes[] = { { 64, 40 }, { 33, 17 } };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " from " + GetParam().name);
        const Bytes picture = test::noisePicture(width, height, static_cast<uint32_t>(width));
        std::filesystem::remove("THEIRS.PCX");
        GetParam().write(picture, width, height, colours, "THEIRS.PCX");
        Bytes file = readBytes("THEIRS.PCX");
        ASSERT_GT(file.size(), 128U + 769U) << "no file written";
        ASSERT_EQ(file[3], 8) << "bits per pixel";
        ASSERT_EQ(file[65], 1) << "planes";

        ASSERT_EQ(image.load("THEIRS.PCX"), PcxResult::Ok);
        const Bytes sheet = test::pixelsOf(image);
        Bytes inPicture;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                inPicture.push_back(sheet[static_cast<std::size_t>(y * 320 + x)]);
        }
        EXPECT_EQ(firstDifference(coloursOf(inPicture, image.palette()), rgbOfIndexes(picture, colours)), -1);
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            if (static_cast<int>(i % 320) >= width || static_cast<int>(i / 320) >= height) {
                ASSERT_EQ(sheet[i], 0) << "pixel " << i % 320 << "," << i / 320;
            }
        }

        ASSERT_EQ(image.save("OURS.PCX"), PcxResult::Ok);
        for (const Peer& reader : kPeers) {
            if (!reader.missing().empty())
                continue;
            EXPECT_EQ(firstDifference(reader.read("OURS.PCX"), coloursOf(sheet, image.palette())), -1)
                << reader.name << " reads the saved sheet differently";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerTest, ::testing::ValuesIn(kPeers),
                         [](const ::testing::TestParamInfo<Peer>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bp::files
