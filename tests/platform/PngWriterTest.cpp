/*
 * Writes pictures as PNG files, reads them back with libpng and compares them with the pixels and
 * colours that went in. The writers are tested directly first, with indexed and RGB data and with
 * failures, then through the machine's savePicture in graphics and text mode. The last test checks
 * the console renderer alone, since the text mode test takes its output as the expected picture.
 * File names are relative and go into a temporary folder made at the start of each test that
 * writes.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CharacterSet.h"
#include "platform/ConsoleRenderer.h"
#include "platform/PngWriter.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

// A picture as read back, three bytes per pixel with no gaps between rows. Width and height stay 0
// if reading failed, so tests check the size before they index rgb.
struct Picture {
    int width { 0 };
    int height { 0 };
    std::vector<uint8_t> rgb {};
};

// Read a PNG back as 8-bit RGB with libpng, independently of how it was written.
Picture readPng(const std::string& path)
{
    png_image image;
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Picture p;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return p;
    // The format must be chosen before PNG_IMAGE_SIZE is used, as the size depends on it: 320 x
    // 200 in RGB needs 192000 bytes. It also makes libpng turn indexed pixels into colours.
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return Picture {};
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

// Runs a shell command and returns what it printed, or an empty string if it could not be started.
// The exit status is not reported, so callers judge by the text.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 256> buffer {};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    ::pclose(pipe);
    return out;
}

// Scales 0..63 to 0..255, rounded to the nearest value; 31 is half the divisor. For example 16
// gives (4080 + 31) / 63 = 65.
uint8_t eightBits(uint8_t six) { return static_cast<uint8_t>((six * 255 + 31) / 63); }

TEST(PngWriter, IndexedPictureReadsBackThroughItsColourTable)
{
    test::TempFolder folder;
    std::array<uint8_t, 768> table {};
    // The first component holds the low six bits of the entry number and the third its high six
    // bits, so all 256 entries differ and a wrong index shows as a wrong colour.
    for (int e = 0; e < 256; ++e) {
        table[static_cast<std::size_t>(e * 3)] = static_cast<uint8_t>(e % 64);
        table[static_cast<std::size_t>(e * 3 + 1)] = static_cast<uint8_t>(63 - e % 64);
        table[static_cast<std::size_t>(e * 3 + 2)] = static_cast<uint8_t>(e / 4);
    }
    std::vector<uint8_t> pixels(320 * 200);
    // Adding the row number makes each row start 193 further on, modulo 256, than the one above.
    // As 193 is odd, no two of the 200 rows begin alike, and a swapped or repeated row is noticed;
    // without it the rows would repeat every four.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 31 + i / 320);

    ASSERT_TRUE(writeIndexedPng("indexed.png", pixels.data(), 320, 200, table.data()));
    Picture p = readPng("indexed.png");
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_EQ(p.rgb[i * 3 + k], eightBits(table[pixels[i] * 3U + k])) << "pixel " << i;
    // Another reader agrees on the kind of picture.
    std::string info = run("identify -format '%m %w %h %[type]' indexed.png 2>&1");
    // Only format, width and height are compared, which are the first 11 characters; the message
    // shows the rest, including any error from the shell.
    EXPECT_EQ(info.substr(0, 11), "PNG 320 200") << info;
    // Nothing but the picture is left in the folder.
    int files = 0;
    // A temporary file left behind by the writer would make this count 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(PngWriter, SixBitComponentsScaleToTheFullEightBitRange)
{
    test::TempFolder folder;
    std::array<uint8_t, 768> table {};
    const uint8_t six[] = { 0, 1, 31, 32, 62, 63 };
    // Written out as numbers instead of computed with eightBits, so that a mistake in that formula
    // cannot hide here. Both ends must be exact: 0 stays 0 and 63 becomes 255.
    const uint8_t eight[] = { 0, 4, 125, 130, 251, 255 };
    std::vector<uint8_t> pixels;
    for (std::size_t i = 0; i < std::size(six); ++i) {
        table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = six[i];
        pixels.push_back(static_cast<uint8_t>(i));
    }
    ASSERT_TRUE(writeIndexedPng("scale.png", pixels.data(), static_cast<int>(pixels.size()), 1, table.data()));
    Picture p = readPng("scale.png");
    ASSERT_EQ(p.width, static_cast<int>(pixels.size()));
    for (std::size_t i = 0; i < std::size(six); ++i)
        EXPECT_EQ(p.rgb[i * 3], eight[i]) << "component " << int(six[i]);
}

TEST(PngWriter, RgbPictureReadsBackExactly)
{
    test::TempFolder folder;
    // A row is 17 * 3 = 51 bytes, not a multiple of four, so padding added to rows would show. The
    // 255 values are all different, as 7 is odd.
    std::vector<uint8_t> rgb(17 * 5 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(writeRgbPng("rgb.png", rgb.data(), 17, 5));
    Picture p = readPng("rgb.png");
    EXPECT_EQ(p.width, 17);
    EXPECT_EQ(p.rgb, rgb);
}

TEST(PngWriter, FailureLeavesNoFileAndAnOldPictureIsReplacedWhole)
{
    test::TempFolder folder;
    std::vector<uint8_t> rgb(4 * 4 * 3, 200);
    // The writer reports a missing folder by returning false and does not create it; a width of 0
    // is refused in the same way and leaves no file.
    EXPECT_FALSE(writeRgbPng("missing-folder/x.png", rgb.data(), 4, 4));
    EXPECT_FALSE(std::filesystem::exists("missing-folder"));
    EXPECT_FALSE(writeRgbPng("bad.png", rgb.data(), 0, 4));
    EXPECT_FALSE(std::filesystem::exists("bad.png"));

    { std::ofstream("old.png") << "not a picture"; }
    ASSERT_TRUE(writeRgbPng("old.png", rgb.data(), 4, 4));
    EXPECT_EQ(readPng("old.png").rgb, rgb);
}

TEST(SavePicture, GraphicsModeWritesTheScreenThroughTheColourTable)
{
    test::TempFolder folder;
    HeadlessMachine m;
    m.setVideoMode(0x13);
    m.setColour(0, 0, 0, 16);
    m.setColour(4, 63, 0, 0);
    m.setColour(14, 63, 63, 0);
    for (int y = 50; y < 150; ++y)
        for (int x = 100; x < 220; ++x)
            m.screenMemory()[y * 320 + x] = (x / 10 + y / 10) % 2 ? 4 : 14;
    ASSERT_TRUE(m.savePicture("screen.png"));
    Picture p = readPng("screen.png");
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    // Red, green and blue at a screen position. At (100, 50) the board gives 10 + 5 = 15, odd, so
    // entry 4, red; at (110, 50) it gives 16, even, so entry 14, yellow. (0, 0) lies outside the
    // board and shows entry 0, whose blue 16 scales to 65.
    auto pixel = [&p](int x, int y) {
        std::size_t at = static_cast<std::size_t>(y * 320 + x) * 3;
        return std::array<uint8_t, 3> { p.rgb[at], p.rgb[at + 1], p.rgb[at + 2] };
    };
    EXPECT_EQ(pixel(0, 0), (std::array<uint8_t, 3> { 0, 0, 65 }));
    EXPECT_EQ(pixel(100, 50), (std::array<uint8_t, 3> { 255, 0, 0 }));
    EXPECT_EQ(pixel(110, 50), (std::array<uint8_t, 3> { 255, 255, 0 }));
    test::savePicture(m, "platform_checkerboard");
}

TEST(SavePicture, TextModeWritesTheConsoleInTextColours)
{
    test::TempFolder folder;
    HeadlessMachine m;
    m.setVideoMode(0x03);
    m.console().setColours(15, 1);
    m.console().clear();
    m.console().setCursor(12, 30);
    m.console().setColours(14, 4);
    // The space after \xB1 is needed: a hex escape takes in all hex digits that follow, and the B
    // of the next word is one.
    m.console().write("A\xDB\xB1 Bitpaint");
    ASSERT_TRUE(m.savePicture("console.png"));
    Picture p = readPng("console.png");
    ASSERT_EQ(p.width, kConsolePixelWidth);
    ASSERT_EQ(p.height, kConsolePixelHeight);

    std::vector<uint8_t> rgb(kConsoleRgbBytes);
    renderConsole(m.console(), rgb.data());
    EXPECT_EQ(p.rgb, rgb);
    test::savePicture(m, "platform_console");
}

TEST(ConsoleRenderer, CellsShowTheirGlyphInkAndPaper)
{
    TextConsole console;
    console.setCursor(2, 3);
    // Ink 0x1E counts as 14 and paper 0x12 as 2, the entries compared below.
    console.setColours(0x1E, 0x12);  // only the low four bits count
    console.write("A");
    // Filled with a grey first, so that pixels the renderer fails to write do not pass for black
    // paper.
    std::vector<uint8_t> rgb(kConsoleRgbBytes, 0x77);
    renderConsole(console, rgb.data());
    const auto& colours = textModeColours();
    EXPECT_EQ(colours[7], (Rgb { 0xAA, 0xAA, 0xAA }));
    // Entry 6 is brown, with half the green that the pattern of the other dark colours would give.
    EXPECT_EQ(colours[6], (Rgb { 0xAA, 0x55, 0x00 }));
    EXPECT_EQ(colours[15], (Rgb { 0xFF, 0xFF, 0xFF }));
    const uint8_t* glyph = characterSet8x8() + 'A' * kGlyphBytes;
    int ink = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // Rows and columns count from 1 and cells are 8 x 8 pixels, so the cell at row 2,
            // column 3 starts at pixel row 8, column 16.
            std::size_t at = (static_cast<std::size_t>(8 + r) * kConsolePixelWidth + 16 + c) * 3;
            Rgb got { rgb[at], rgb[at + 1], rgb[at + 2] };
            // A glyph has one byte per row, with the leftmost pixel in the top bit.
            bool set = (glyph[r] & (0x80 >> c)) != 0;
            ink += set;
            EXPECT_EQ(got, set ? colours[14] : colours[2]) << r << "," << c;
        }
    // Guards the loop above: with an empty glyph it would compare nothing but paper and still
    // pass.
    EXPECT_GT(ink, 0);
    // A blank cell is all paper in the default grey on black.
    EXPECT_EQ((Rgb { rgb[0], rgb[1], rgb[2] }), colours[0]);
}

}  // namespace
}  // namespace bp::platform
