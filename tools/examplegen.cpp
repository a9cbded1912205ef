// Draws the example set in examples/: HERO.PCX, ten sprites of 24x24 of a
// small character (a walk of six frames, then a jump of four), and its
// palette, HERO.PAL. The first sixteen colours are the text-mode colours the
// interface draws with, so the editor looks as always under this palette;
// the character's own colours follow.
//
//   examplegen FOLDER
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files/PcxImage.h"
#include "files/SheetLayout.h"

namespace {

constexpr int kSide = 24;
constexpr int kFrames = 10;
constexpr double kPi = 3.14159265358979323846;

enum Colour : uint8_t {
    Clear = 0,
    Outline = 16,
    Skin = 17,
    SkinShade = 18,
    Hair = 19,
    Shirt = 20,
    ShirtShade = 21,
    Trousers = 22,
    TrousersShade = 23,
    Shoe = 24,
    Eye = 25,
    Scarf = 26,
};

// Colour-table units (0-63).
constexpr std::array<std::array<uint8_t, 3>, 16> kTextColours { {
    { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },  { 42, 0, 0 },   { 42, 0, 42 },
    { 42, 21, 0 },  { 42, 42, 42 }, { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
    { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
} };

constexpr std::array<std::array<uint8_t, 3>, 11> kHeroColours { {
    { 8, 6, 12 },    // outline
    { 63, 50, 38 },  // skin
    { 52, 38, 28 },  // skin in shade
    { 30, 16, 8 },   // hair
    { 14, 36, 60 },  // shirt
    { 8, 24, 46 },   // shirt in shade
    { 40, 30, 20 },  // trousers
    { 28, 20, 12 },  // trousers in shade
    { 20, 12, 10 },  // shoes
    { 63, 63, 63 },  // eye
    { 60, 18, 14 },  // scarf
} };

class Sprite {
public:
    void set(int x, int y, uint8_t colour)
    {
        if (x >= 0 && x < kSide && y >= 0 && y < kSide)
            m_pixels[static_cast<std::size_t>(y * kSide + x)] = colour;
    }
    uint8_t at(int x, int y) const
    {
        return (x >= 0 && x < kSide && y >= 0 && y < kSide) ? m_pixels[static_cast<std::size_t>(y * kSide + x)] : 0;
    }
    void box(int x0, int y0, int x1, int y1, uint8_t colour)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, colour);
    }
    // A line two pixels wide from (x0, y0) to (x1, y1).
    void limb(double x0, double y0, double x1, double y1, uint8_t colour)
    {
        const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            set(x, y, colour);
            set(x + 1, y, colour);
        }
    }
    // A dark edge round everything drawn, outside it.
    void outline()
    {
        const std::array<uint8_t, kSide * kSide> drawn = m_pixels;
        auto isDrawn = [&](int x, int y) {
            return x >= 0 && x < kSide && y >= 0 && y < kSide && drawn[static_cast<std::size_t>(y * kSide + x)] != 0;
        };
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (!isDrawn(x, y) && (isDrawn(x - 1, y) || isDrawn(x + 1, y) || isDrawn(x, y - 1) || isDrawn(x, y + 1)))
                    set(x, y, Outline);
    }
    const std::array<uint8_t, kSide * kSide>& pixels() const { return m_pixels; }

private:
    std::array<uint8_t, kSide * kSide> m_pixels {};
};

// One pose: how high the body rides, and where the hands and feet are
// relative to the shoulder and the hips.
struct Pose {
    double lift;       // pixels up (negative: crouched)
    double backFoot;   // forward offset of each foot, in pixels
    double frontFoot;
    double backKnee;   // how far the knee comes forward
    double frontKnee;
    double legLength;  // hip to foot, straight down
    double backHand;   // forward offset of the hands, and their height
    double frontHand;
    double handRise;
};

Sprite draw(const Pose& pose)
{
    Sprite s;
    const double top = 2.0 - pose.lift;      // top of the head
    const double hipY = top + 13.0;
    const double shoulderY = top + 8.5;
    const double hipX = 11.0;
    const double footY = hipY + pose.legLength;

    auto leg = [&](double foot, double knee, uint8_t colour) {
        const double kneeX = hipX + (foot / 2.0) + knee;
        const double kneeY = (hipY + footY) / 2.0;
        s.limb(hipX, hipY, kneeX, kneeY, colour);
        s.limb(kneeX, kneeY, hipX + foot, footY - 1, colour);
        const int fx = static_cast<int>(std::lround(hipX + foot));
        const int fy = static_cast<int>(std::lround(footY));
        s.box(fx, fy - 1, fx + 2, fy, Shoe);
    };
    auto arm = [&](double hand, uint8_t colour) {
        const double elbowX = hipX + 1.0 + hand / 2.0;
        const double elbowY = shoulderY + 2.5 - pose.handRise / 2.0;
        s.limb(hipX + 1.0, shoulderY, elbowX, elbowY, colour);
        const double handX = hipX + 1.0 + hand;
        const double handY = shoulderY + 5.0 - pose.handRise;
        s.limb(elbowX, elbowY, handX, handY, colour);
        s.box(static_cast<int>(std::lround(handX)), static_cast<int>(std::lround(handY)),
              static_cast<int>(std::lround(handX)) + 1, static_cast<int>(std::lround(handY)), Skin);
    };

    // Back limbs first, in shade; then body, head, front limbs.
    leg(pose.backFoot, pose.backKnee, TrousersShade);
    arm(pose.backHand, Outline);
    const int t = static_cast<int>(std::lround(top));
    s.box(9, t + 8, 14, t + 13, Shirt);   // body
    s.box(9, t + 12, 14, t + 13, Trousers);
    s.box(8, t + 7, 15, t + 7, Scarf);    // scarf
    s.set(7, t + 8, Scarf);
    s.set(6, t + 9, Scarf);
    s.box(8, t, 15, t + 6, Skin);          // head
    s.set(8, t, 0);
    s.set(15, t, 0);
    s.box(8, t, 15, t + 1, Hair);
    s.box(8, t + 2, 9, t + 4, Hair);
    s.box(8, t + 5, 9, t + 6, SkinShade);
    s.set(13, t + 3, Eye);
    s.set(14, t + 3, Outline);
    leg(pose.frontFoot, pose.frontKnee, Trousers);
    arm(pose.frontHand, ShirtShade);
    s.outline();
    return s;
}

std::vector<Sprite> heroFrames()
{
    std::vector<Sprite> frames;
    // The walk: six steps of a cycle, the feet swinging opposite each other
    // and the body riding highest as the legs pass.
    for (int i = 0; i < 6; ++i) {
        const double phase = 2.0 * kPi * i / 6.0;
        const double swing = 4.0 * std::sin(phase);
        Pose pose {};
        pose.lift = std::abs(std::cos(phase)) < 0.6 ? 1.0 : 0.0;
        pose.backFoot = -swing;
        pose.frontFoot = swing;
        pose.backKnee = std::max(0.0, std::cos(phase)) * 1.5;
        pose.frontKnee = std::max(0.0, -std::cos(phase)) * 1.5;
        pose.legLength = 6.0;
        pose.backHand = swing;
        pose.frontHand = -swing;
        pose.handRise = 0.0;
        frames.push_back(draw(pose));
    }
    // The jump: crouch, push off with the arms up, tucked at the top, land.
    const Pose jump[] = {
        { -2.0, -1.0, 2.0, 3.0, 3.0, 5.0, -2.0, 2.0, 0.0 },
        { 1.0, -1.0, 1.0, 0.0, 0.0, 6.0, 3.0, 4.0, 7.0 },
        { 2.0, -1.0, 2.0, 3.0, 3.5, 4.0, 4.0, 5.0, 6.0 },
        { -1.0, -2.0, 3.0, 2.0, 2.0, 5.0, -3.0, 3.0, 2.0 },
    };
    for (const Pose& pose : jump)
        frames.push_back(draw(pose));
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: examplegen FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    bp::files::PcxImage sheet;
    uint8_t* palette = sheet.palette();
    for (std::size_t i = 0; i < kTextColours.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            palette[3 * i + k] = kTextColours[i][k];
    for (std::size_t i = 0; i < kHeroColours.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            palette[3 * (16 + i) + k] = kHeroColours[i][k];
    const std::vector<Sprite> frames = heroFrames();
    for (int i = 0; i < kFrames; ++i) {
        int16_t x = 0;
        int16_t y = 0;
        bp::files::sheetPlace(static_cast<int16_t>(i), kSide, kSide, x, y);
        const auto& pixels = frames[static_cast<std::size_t>(i)].pixels();
        for (int j = 0; j < kSide; ++j)
            for (int k = 0; k < kSide; ++k)
                sheet.pixels()[(y + j) * 320 + x + k] = pixels[static_cast<std::size_t>(j * kSide + k)];
    }
    const std::string sheetName = (folder / "HERO.PCX").string();
    const std::string paletteName = (folder / "HERO.PAL").string();
    if (sheet.save(sheetName) != bp::files::PcxResult::Ok || sheet.savePalette(paletteName) != bp::files::PcxResult::Ok) {
        std::cerr << "examplegen: cannot write into " << folder.string() << '\n';
        return 1;
    }
    return 0;
}
