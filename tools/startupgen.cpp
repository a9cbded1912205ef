// Writes MELBAX.DAT and VORLUNE.DAT, the sheets of the two start-up
// animations, into a folder. Everything is drawn by this program: letters as
// strokes of a round pen (each pixel inked by its distance to the stroke),
// figures as jointed limbs, rings as sectors, palettes as ramps. The output is
// the same on every run.
//
// Each file is written as an ordinary sheet by the program's own writer and
// then given its check value: one byte of the header's filler is set so that
// the file passes the start-up check. No file holds a byte 0x0D or 0x1A (the
// check reads the files as text): the pictures never use colours 13 or 26,
// the palettes hold multiples of 4 only, and the generator verifies the lot.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "anim/DataFileCheck.h"
#include "files/PcxImage.h"

namespace {

using bp::files::PcxImage;

constexpr int kWidth = 320;
constexpr double kPi = std::numbers::pi;

// --- Colours ------------------------------------------------------------------

struct Rgb {
    double r;
    double g;
    double b;
};

Rgb mix(Rgb a, Rgb b, double t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }

// Hue in degrees, saturation and lightness 0-1.
Rgb fromHsl(double hue, double saturation, double lightness)
{
    double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    double sector = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    Rgb c { 0, 0, 0 };
    switch (static_cast<int>(sector)) {
    case 0: c = { chroma, second, 0 }; break;
    case 1: c = { second, chroma, 0 }; break;
    case 2: c = { 0, chroma, second }; break;
    case 3: c = { 0, second, chroma }; break;
    case 4: c = { second, 0, chroma }; break;
    default: c = { chroma, 0, second }; break;
    }
    double base = lightness - chroma / 2.0;
    return { c.r + base, c.g + base, c.b + base };
}

// A palette under construction, components 0-1.
class PaletteMaker {
public:
    void set(int index, Rgb colour) { m_entries[static_cast<std::size_t>(index)] = colour; }
    void set(int index, int r, int g, int b) { set(index, Rgb { r / 63.0, g / 63.0, b / 63.0 }); }
    // Entries first..last from `from` to `to`, evenly.
    void ramp(int first, int last, Rgb from, Rgb to)
    {
        for (int i = first; i <= last; ++i)
            set(i, mix(from, to, last == first ? 0.0 : static_cast<double>(i - first) / (last - first)));
    }
    // Entries first..last through the stops, evenly spaced.
    void ramp(int first, int last, const std::vector<Rgb>& stops)
    {
        const int spans = static_cast<int>(stops.size()) - 1;
        for (int i = first; i <= last; ++i) {
            double t = static_cast<double>(i - first) / (last - first) * spans;
            int s = std::min(static_cast<int>(t), spans - 1);
            set(i, mix(stops[static_cast<std::size_t>(s)], stops[static_cast<std::size_t>(s + 1)], t - s));
        }
    }
    // The 16 colours of the text modes in entries 0-15.
    void textColours()
    {
        static constexpr std::array<std::array<int, 3>, 16> kText { {
            { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },  { 42, 0, 0 },   { 42, 0, 42 },
            { 42, 21, 0 },  { 42, 42, 42 }, { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
            { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
        } };
        for (int i = 0; i < 16; ++i)
            set(i, kText[static_cast<std::size_t>(i)][0], kText[static_cast<std::size_t>(i)][1],
                kText[static_cast<std::size_t>(i)][2]);
    }
    // Into the image's palette, in the colour table's units (0-63).
    void store(uint8_t* palette) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Rgb& c = m_entries[i];
            palette[3 * i] = unit(c.r);
            palette[3 * i + 1] = unit(c.g);
            palette[3 * i + 2] = unit(c.b);
        }
    }

private:
    static uint8_t unit(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 63.0)); }

    std::array<Rgb, 256> m_entries {};
};

// --- Shapes -------------------------------------------------------------------

struct Point {
    double x;
    double y;
};

// Strokes of a round pen: line pieces, each inking everything within the
// pen's radius.
class Strokes {
public:
    Strokes& line(Point a, Point b)
    {
        m_pieces.push_back({ a, b });
        return *this;
    }
    Strokes& polyline(std::initializer_list<Point> points)
    {
        for (auto it = points.begin(); std::next(it) != points.end(); ++it)
            line(*it, *std::next(it));
        return *this;
    }
    // An elliptical arc from angle a0 to a1 (degrees; 0 points right, 90
    // down, as y grows downwards).
    Strokes& arc(Point centre, double rx, double ry, double a0, double a1)
    {
        const int steps = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 6.0));
        Point previous = onEllipse(centre, rx, ry, a0);
        for (int i = 1; i <= steps; ++i) {
            Point next = onEllipse(centre, rx, ry, a0 + (a1 - a0) * i / steps);
            line(previous, next);
            previous = next;
        }
        return *this;
    }
    // Distance from (x, y) to the nearest piece.
    double distance(double x, double y) const
    {
        double best = 1e9;
        for (const auto& p : m_pieces)
            best = std::min(best, toSegment(x, y, p.a, p.b));
        return best;
    }
    bool empty() const { return m_pieces.empty(); }

private:
    struct Piece {
        Point a;
        Point b;
    };
    static Point onEllipse(Point c, double rx, double ry, double degrees)
    {
        double t = degrees * kPi / 180.0;
        return { c.x + rx * std::cos(t), c.y + ry * std::sin(t) };
    }
    static double toSegment(double x, double y, Point a, Point b)
    {
        double dx = b.x - a.x;
        double dy = b.y - a.y;
        double length2 = dx * dx + dy * dy;
        double t = length2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
        double px = a.x + t * dx - x;
        double py = a.y + t * dy - y;
        return std::sqrt(px * px + py * py);
    }
    std::vector<Piece> m_pieces {};
};

// A rectangle of the sheet that one frame is drawn into; nothing is drawn
// outside it.
class Frame {
public:
    Frame(uint8_t* sheet, int x, int y, int w, int h) : m_sheet(sheet), m_x(x), m_y(y), m_w(w), m_h(h) {}

    int width() const { return m_w; }
    int height() const { return m_h; }
    uint8_t get(int x, int y) const { return inside(x, y) ? m_sheet[(m_y + y) * kWidth + m_x + x] : 0; }
    void put(int x, int y, int colour)
    {
        if (inside(x, y))
            m_sheet[(m_y + y) * kWidth + m_x + x] = static_cast<uint8_t>(colour);
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }

private:
    uint8_t* m_sheet;
    int m_x;
    int m_y;
    int m_w;
    int m_h;
};

// The pixels a stroke set inks with a pen of `radius`, pixel centres at +0.5.
std::vector<bool> inkOf(const Frame& f, const Strokes& s, double radius)
{
    std::vector<bool> ink(static_cast<std::size_t>(f.width() * f.height()));
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            ink[static_cast<std::size_t>(y * f.width() + x)] = s.distance(x + 0.5, y + 0.5) <= radius;
    return ink;
}

// How a lettering is coloured: a ramp of entries chosen by height (its
// `shade` gives the ramp position for a pixel's row, 0 darkest), lighter on
// edges facing up-left, darker on edges facing down-right, and a dark outline
// one pixel wide around it.
struct LetterStyle {
    std::vector<int> ramp;                  // entries, darkest first
    std::function<double(double)> shade;    // row within the frame (0-1) -> 0-1
    int outline;
    double radius;
    int edgeLift;                           // ramp steps an edge is lighter or darker
};

void drawLetter(Frame f, const Strokes& s, const LetterStyle& style)
{
    const auto ink = inkOf(f, s, style.radius);
    auto inked = [&](int x, int y) { return f.inside(x, y) && ink[static_cast<std::size_t>(y * f.width() + x)]; };
    const int top = static_cast<int>(style.ramp.size()) - 1;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            if (inked(x, y)) {
                int level = static_cast<int>(std::lround(style.shade((y + 0.5) / f.height()) * top));
                if (!inked(x - 1, y - 1) || !inked(x, y - 1))
                    level += style.edgeLift;
                else if (!inked(x + 1, y + 1) || !inked(x, y + 1))
                    level -= style.edgeLift;
                f.put(x, y, style.ramp[static_cast<std::size_t>(std::clamp(level, 0, top))]);
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(x + dx, y + dy);
            if (near)
                f.put(x, y, style.outline);
        }
}

std::vector<int> entries(int first, int last)
{
    std::vector<int> list;
    for (int i = first; i <= last; ++i)
        if (i != 13 && i != 26)
            list.push_back(i);
    return list;
}

// --- Figures ------------------------------------------------------------------

// Limb angles in degrees from straight down, positive pointing forwards.
struct Limb {
    double upper;
    double lower;
};

struct Pose {
    double lean;     // torso, degrees forwards from upright
    double drop;     // pixels the body sits lower than standing
    Limb nearLeg;
    Limb farLeg;
    Limb nearArm;
    Limb farArm;
};

struct FigureColours {
    int skin;
    int hair;
    int shirt;
    int shirtShade;
    int legs;
    int legsShade;
    int shoes;
    int outline;
    int shorts;       // the top of the legs
    int shortsShade;
};

struct FigureSize {
    double headRadius;
    double neckY;      // from the top of the frame, standing
    double torso;      // neck to hip
    double thigh;
    double shin;
    double upperArm;
    double forearm;
    double limbRadius;
    double torsoRadius;
};

// One figure facing right (or mirrored to face left) with its hips at
// horizontal position hipX, drawn far limbs first, then torso and head, then
// near limbs, with a dark outline round the whole.
void drawFigure(Frame f, const FigureSize& size, const Pose& pose, const FigureColours& colours, double hipX,
                bool faceLeft, bool cap)
{
    const double dir = faceLeft ? -1.0 : 1.0;
    auto toward = [&](Point from, double length, double degrees) {
        double t = degrees * kPi / 180.0;
        return Point { from.x + dir * length * std::sin(t), from.y + length * std::cos(t) };
    };
    const double hipY = size.neckY + size.torso + pose.drop;
    const Point hip { hipX, hipY };
    const double leanT = pose.lean * kPi / 180.0;
    const Point neck { hipX + dir * size.torso * std::sin(leanT), hipY - size.torso * std::cos(leanT) };
    const Point shoulder { neck.x - dir * 0.3, neck.y + 1.0 };
    const Point head { neck.x + dir * 0.8, neck.y - size.headRadius - 0.3 };

    struct Part {
        Strokes strokes;
        double radius;
        int colour;
    };
    std::vector<Part> parts;
    auto limb = [&](Point root, Limb l, double a, double b, int colour, int endColour, double endLength,
                    int topColour = -1) {
        Point joint = toward(root, a, l.upper);
        Point end = toward(joint, b, l.lower);
        Part p { Strokes {}, size.limbRadius, colour };
        p.strokes.line(root, joint).line(joint, end);
        parts.push_back(p);
        if (topColour >= 0) {
            Part top { Strokes {}, size.limbRadius + 0.35, topColour };
            top.strokes.line(root, { root.x + (joint.x - root.x) * 0.55, root.y + (joint.y - root.y) * 0.55 });
            parts.push_back(top);
        }
        if (endLength > 0) {
            Part e { Strokes {}, size.limbRadius, endColour };
            Point tip { end.x + dir * endLength, end.y };
            e.strokes.line(end, tip);
            parts.push_back(e);
        }
    };
    limb(shoulder, pose.farArm, size.upperArm, size.forearm, colours.shirtShade, colours.skin, 0);
    limb(hip, pose.farLeg, size.thigh, size.shin, colours.legsShade, colours.shoes, 1.5, colours.shortsShade);
    {
        Part torso { Strokes {}, size.torsoRadius, colours.shirt };
        torso.strokes.line(neck, hip);
        parts.push_back(torso);
        Part face { Strokes {}, size.headRadius, colours.skin };
        face.strokes.line(head, head);
        parts.push_back(face);
    }
    limb(hip, pose.nearLeg, size.thigh, size.shin, colours.legs, colours.shoes, 1.5, colours.shorts);
    limb(shoulder, pose.nearArm, size.upperArm, size.forearm, colours.shirt, colours.skin, 0);

    std::vector<bool> all(static_cast<std::size_t>(f.width() * f.height()));
    for (const Part& p : parts) {
        const auto ink = inkOf(f, p.strokes, p.radius);
        for (std::size_t i = 0; i < ink.size(); ++i)
            if (ink[i]) {
                f.put(static_cast<int>(i) % f.width(), static_cast<int>(i) / f.width(), p.colour);
                all[i] = true;
            }
    }
    // Hair on the back and top of the head, or a cap with its peak forwards.
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            double dx = (x + 0.5 - head.x) * dir;
            double dy = y + 0.5 - head.y;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d > size.headRadius + 0.2)
                continue;
            bool hair = cap ? dy < -0.2 : (dy < -0.6 || (dx < -0.5 && dy < 0.8));
            if (hair)
                f.put(x, y, colours.hair);
            if (cap && dy < -0.2 && dy > -1.6 && dx > 0 && dx < size.headRadius + 1.8)
                f.put(x, y, colours.hair);
        }
    if (cap)
        for (int x = 0; x < f.width(); ++x) {
            double dx = (x + 0.5 - head.x) * dir;
            int y = static_cast<int>(std::floor(head.y - 0.5));
            if (dx > 0 && dx < size.headRadius + 2.0) {
                f.put(x, y, colours.hair);
                all[static_cast<std::size_t>(y * f.width() + x)] = true;
            }
        }
    // The eye: one dark pixel on the forward side of the face.
    f.put(static_cast<int>(std::floor(head.x + dir * (size.headRadius * 0.45))), static_cast<int>(std::floor(head.y + 0.3)),
          colours.outline);
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            if (all[static_cast<std::size_t>(y * f.width() + x)])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = f.inside(x + dx, y + dy) && all[static_cast<std::size_t>((y + dy) * f.width() + x + dx)];
            if (near)
                f.put(x, y, colours.outline);
        }
}

// --- MELBAX.DAT: the opening ------------------------------------------------------
//
// Palette: 0-15 text colours; 16-63 the gold of the lettering (16 its
// outline), all below 64 so that the letters cast shadows; 64-127 the
// runners; 194-255 the sky, one ramp from deep night blue to a pale glow.

namespace opening {

constexpr int kOutline = 16;
constexpr int kSkin = 64;
constexpr int kSkinShade = 65;
constexpr int kHair = 66;
constexpr int kShoes = 67;
constexpr int kFigureOutline = 68;
constexpr int kShirts = 72;  // eight runners, two entries each: colour, shade
constexpr int kShorts = 90;  // colour, shade

void palette(PaletteMaker& p)
{
    p.textColours();
    p.set(kOutline, 6, 3, 1);
    // Gold from a dark bronze through amber to a pale cream highlight.
    p.ramp(17, 63, { { 0.22, 0.09, 0.02 }, { 0.55, 0.27, 0.04 }, { 0.85, 0.55, 0.10 }, { 1.0, 0.82, 0.35 },
                     { 1.0, 0.97, 0.80 } });
    p.set(kSkin, 60, 44, 32);
    p.set(kSkinShade, 48, 32, 22);
    p.set(kHair, 22, 12, 6);
    p.set(kShoes, 62, 62, 62);
    p.set(kFigureOutline, 4, 4, 10);
    const std::array<double, 8> hues { 0, 30, 55, 120, 180, 220, 280, 320 };
    for (std::size_t i = 0; i < hues.size(); ++i) {
        p.set(kShirts + 2 * static_cast<int>(i), fromHsl(hues[i], 0.85, 0.55));
        p.set(kShirts + 2 * static_cast<int>(i) + 1, fromHsl(hues[i], 0.80, 0.38));
    }
    p.set(kShorts, 60, 60, 60);
    p.set(kShorts + 1, 46, 46, 48);
    // The sky: entry 194 darkest, 255 brightest.
    p.ramp(194, 255, { { 0.02, 0.03, 0.14 }, { 0.07, 0.11, 0.34 }, { 0.14, 0.26, 0.58 }, { 0.38, 0.58, 0.88 },
                       { 0.88, 0.94, 1.0 } });
}

Strokes letter(char c)
{
    Strokes s;
    switch (c) {
    case 'M': s.polyline({ { 8, 44 }, { 8, 7 }, { 25, 31 }, { 42, 7 }, { 42, 44 } }); break;
    case 'O': s.arc({ 25, 25.5 }, 16.5, 18.5, 0, 360); break;
    case 'D':
        s.polyline({ { 9, 44 }, { 9, 7 }, { 22, 7 } }).arc({ 22, 25.5 }, 19, 18.5, -90, 90).line({ 22, 44 }, { 9, 44 });
        break;
    case 'E':
        s.polyline({ { 40, 7 }, { 9, 7 }, { 9, 44 }, { 40, 44 } }).line({ 9, 25.5 }, { 33, 25.5 });
        break;
    case '1': s.polyline({ { 14, 15 }, { 27, 7 }, { 27, 44 } }).line({ 15, 44 }, { 39, 44 }); break;
    case '3':
        s.arc({ 24, 16 }, 14, 9, -165, 90).arc({ 24, 34.5 }, 15.5, 9.5, -90, 165);
        break;
    default: break;
    }
    return s;
}

// A runner in one of four strides, all in full flight: near leg forward,
// then far leg forward, each with the other pushing off behind; the arms
// swing against the legs, bent at the elbow.
void runner(Frame f, int frame)
{
    struct Stride {
        Limb nearLeg;
        Limb farLeg;
    };
    static constexpr std::array<Stride, 4> kStrides { {
        { { 50, 20 }, { -45, -85 } },
        { { 40, -15 }, { -45, -35 } },
        { { -45, -85 }, { 50, 20 } },
        { { -45, -35 }, { 40, -15 } },
    } };
    const Stride& stride = kStrides[static_cast<std::size_t>(frame % 4)];
    auto arm = [](const Limb& leg) { return Limb { -leg.upper * 1.2, -leg.upper * 1.2 + 85 }; };
    const Pose pose { 15, 0.0, stride.nearLeg, stride.farLeg, arm(stride.nearLeg), arm(stride.farLeg) };
    const FigureSize size { 2.7, 5.2, 5.4, 4.4, 4.4, 3.2, 3.0, 1.05, 1.6 };
    const FigureColours colours { kSkin,   kHair,          kShirts + 2 * frame, kShirts + 2 * frame + 1,
                                  kSkin,   kSkinShade,     kShoes,              kFigureOutline,
                                  kShorts, kShorts + 1 };
    drawFigure(f, size, pose, colours, 15.0, frame < 4, false);
}

void draw(PcxImage& image)
{
    PaletteMaker p;
    palette(p);
    p.store(image.palette());
    uint8_t* sheet = image.pixels();
    // Chrome-like gold: bright at the top, darker to a band just below the
    // middle, then lighter again towards the foot.
    const LetterStyle gold { entries(17, 63),
                             [](double t) {
                                 return t < 0.55 ? 0.95 - 0.75 * (t / 0.55) : 0.35 + 0.45 * ((t - 0.55) / 0.45);
                             },
                             kOutline, 4.6, 6 };
    const std::string word = "MODE13";
    for (int i = 0; i < 6; ++i)
        drawLetter(Frame(sheet, 50 * i, 0, 50, 50), letter(word[static_cast<std::size_t>(i)]), gold);
    for (int i = 0; i < 8; ++i)
        runner(Frame(sheet, 30 * i, 160, 30, 20), i);
}

}  // namespace opening

// --- VORLUNE.DAT: the title ---------------------------------------------------------
//
// Palette: 0-15 text colours; 16-35 and 252-255 everything that must keep its
// colour while 36-251 cycle: the lettering, the walker, the progress ring;
// 36-251 one seamless ring of colours (a full turn of hue with six waves of
// brightness, so the 36 outlines of the frame, 64-99, hold exactly one wave).

namespace title {

constexpr int kDark = 252;         // outlines
constexpr int kSkinShade = 253;
constexpr int kLit = 254;          // lit segments of the progress ring
constexpr int kWhite = 255;
constexpr int kSmallFirst = 27;    // small letters: 27-31
constexpr int kSkin = 32;
constexpr int kShirt = 33;
constexpr int kTrousers = 34;
constexpr int kHair = 35;
constexpr int kRingUnlit = 8;      // dark grey of the text colours
constexpr int kRingShade = 7;

void palette(PaletteMaker& p)
{
    p.textColours();
    // Silver-blue chrome for the big letters.
    p.ramp(16, 25, { { 0.10, 0.12, 0.30 }, { 0.35, 0.42, 0.70 }, { 0.75, 0.82, 0.98 }, { 1.0, 1.0, 1.0 } });
    p.ramp(kSmallFirst, kSmallFirst + 4, { 0.80, 0.50, 0.05 }, { 1.0, 0.95, 0.55 });
    p.set(kSkin, 60, 44, 32);
    p.set(kShirt, 58, 14, 10);
    p.set(kTrousers, 14, 18, 44);
    p.set(kHair, 20, 10, 4);
    for (int i = 36; i <= 251; ++i) {
        double t = static_cast<double>(i - 36) / 216.0;
        double wave = 0.5 - 0.5 * std::cos(2 * kPi * 6 * t);
        p.set(i, fromHsl(360.0 * t, 0.90, 0.30 + 0.40 * wave));
    }
    p.set(kDark, 2, 2, 8);
    p.set(kSkinShade, 48, 32, 22);
    p.set(kLit, 20, 63, 30);
    p.set(kWhite, 63, 63, 63);
}

Strokes bigLetter(int frame)
{
    Strokes s;
    switch (frame) {
    case 0:  // B
        s.polyline({ { 16, 17 }, { 6, 17 }, { 6, 31 }, { 19, 31 } }).polyline({ { 6, 17 }, { 6, 4.5 }, { 18, 4.5 } });
        s.arc({ 18, 11 }, 8, 6.5, -90, 90).arc({ 19, 24 }, 10, 7, -90, 90);
        break;
    case 1:  // I with slabs
        s.line({ 18, 4.5 }, { 18, 31 }).line({ 10, 4.5 }, { 26, 4.5 }).line({ 10, 31 }, { 26, 31 });
        break;
    case 2:  // T
    case 7: s.line({ 4.5, 4.5 }, { 31.5, 4.5 }).line({ 18, 4.5 }, { 18, 31 }); break;
    case 3:  // P
        s.polyline({ { 6, 31 }, { 6, 4.5 }, { 18, 4.5 } }).arc({ 18, 12.5 }, 10, 8, -90, 90).line({ 18, 20.5 }, { 6, 20.5 });
        break;
    case 4:  // A
        s.polyline({ { 4.5, 31 }, { 18, 4.5 }, { 31.5, 31 } }).line({ 10, 22 }, { 26, 22 });
        break;
    case 5:  // the narrow I: ink in columns 0-6 only
        s.line({ 3.5, 4.5 }, { 3.5, 31 });
        break;
    case 6:  // N
        s.polyline({ { 4.5, 31 }, { 4.5, 4.5 }, { 29.5, 31 }, { 29.5, 4.5 } });
        break;
    default: break;
    }
    return s;
}

// Small letters stand on row 18 of their frames (the centre of their
// strokes) with capitals from row 3 and the x-height from row 9.5, except
// the p, whose frame sits 8 rows lower: its bowl starts at its row 1.5 and
// its descender goes down to row 19.5. The i is narrow (columns 0-4), since
// the t follows it 5 pixels on.
Strokes smallLetter(int frame)
{
    Strokes s;
    switch (frame) {
    case 0:  // S
        s.arc({ 10.5, 6.75 }, 6.5, 3.75, -25, -270).arc({ 10.5, 14.25 }, 7, 3.75, -90, 155);
        break;
    case 1:  // p, lowered
        s.line({ 4.5, 1.5 }, { 4.5, 19.5 }).arc({ 11, 5.75 }, 6.5, 4.25, 0, 360);
        break;
    case 2:  // r
    case 11:
        s.line({ 4.5, 9.5 }, { 4.5, 18 }).arc({ 12, 15.5 }, 7.5, 6, -180, -75);
        break;
    case 3:  // i
    case 8:
        s.line({ 2.5, 10 }, { 2.5, 18 }).line({ 2.5, 4.5 }, { 2.5, 5 });
        break;
    case 4:  // t
    case 9:
        s.line({ 7.5, 4 }, { 7.5, 15 }).arc({ 11.5, 15 }, 4, 3, 180, 90).line({ 11.5, 18 }, { 14.5, 17 });
        s.line({ 3, 9.5 }, { 13.5, 9.5 });
        break;
    case 5:  // e
        s.line({ 4.5, 13 }, { 16.5, 13 }).arc({ 10.5, 13.5 }, 6.25, 4.75, -5, -310);
        break;
    case 6:  // E
        s.polyline({ { 15.5, 3 }, { 4.5, 3 }, { 4.5, 18 }, { 15.5, 18 } }).line({ 4.5, 10.5 }, { 13, 10.5 });
        break;
    case 7:  // d
        s.line({ 16.5, 3 }, { 16.5, 18 }).arc({ 10.5, 13.75 }, 6, 4.25, 0, 360);
        break;
    case 10:  // o
        s.arc({ 10.5, 13.75 }, 6.5, 4.25, 0, 360);
        break;
    case 12:  // 1
        s.polyline({ { 5.5, 6.5 }, { 10.5, 3 }, { 10.5, 18 } }).line({ 5.5, 18 }, { 15.5, 18 });
        break;
    default: break;
    }
    return s;
}

void walker(Frame f, int frame)
{
    // Half a stride from the near leg forward to the far leg forward; played
    // forwards and back it makes a whole walk.
    const double u = frame / 9.0;
    const double swing = 28.0 * std::cos(kPi * u);
    const double bend = 22.0 * std::sin(kPi * u);
    const double legDrop = 7.6 * (1.0 - std::cos(swing * kPi / 180.0));
    const Pose pose { 5, legDrop,
                      { swing, swing - 8 - bend }, { -swing, -swing - 8 - (22.0 - bend) * 0.6 },
                      { -swing * 0.9, -swing * 0.9 + 35 }, { swing * 0.9, swing * 0.9 + 35 } };
    const FigureSize size { 2.7, 5.0, 5.2, 3.9, 3.9, 3.2, 3.0, 1.0, 1.6 };
    const FigureColours colours { kSkin, kHair, kShirt, kShirt, kTrousers, kTrousers, kDark, kDark, kTrousers, kTrousers };
    drawFigure(f, size, pose, colours, 11.0, false, true);
}

// A ring of six segments round a hub: frame 0 all unlit, frames 4-9 light one
// more segment each (frame 9 all six); frames 1-3 show only the lit hub.
void progress(Frame f, int frame)
{
    const int lit = frame >= 4 ? frame - 3 : 0;
    const double cx = 12.0;
    const double cy = 12.0;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            double dx = x + 0.5 - cx;
            double dy = y + 0.5 - cy;
            double r = std::sqrt(dx * dx + dy * dy);
            // Segment 0 starts at the top and they go round clockwise.
            double angle = std::fmod(std::atan2(dx, -dy) * 180.0 / kPi + 360.0, 360.0);
            int segment = static_cast<int>(angle / 60.0);
            double within = std::fmod(angle, 60.0);
            if (r <= 11.0 && r >= 5.0) {
                bool gap = within < 6.0 || r > 10.0 || r < 6.0;
                int colour = gap ? kDark : (segment < lit ? kLit : kRingUnlit);
                if (!gap && within > 40.0 && segment >= lit)
                    colour = kRingShade;
                f.put(x, y, colour);
            } else if (r < 3.2) {
                f.put(x, y, frame >= 1 && frame <= 3 ? kLit : (r < 2.2 ? kWhite : kDark));
            } else if (r < 4.2) {
                f.put(x, y, kDark);
            }
        }
}

void draw(PcxImage& image)
{
    PaletteMaker p;
    palette(p);
    p.store(image.palette());
    uint8_t* sheet = image.pixels();

    const LetterStyle chrome { entries(16, 25),
                               [](double t) { return t < 0.5 ? 1.0 - 1.1 * t : 0.25 + 0.9 * (t - 0.5); }, kDark, 2.5,
                               2 };
    drawLetter(Frame(sheet, 252, 0, 36, 36), bigLetter(0), chrome);
    for (int i = 1; i < 8; ++i)
        drawLetter(Frame(sheet, 36 * (i - 1), 36, 36, 36), bigLetter(i), chrome);

    const LetterStyle gold { entries(kSmallFirst, kSmallFirst + 4), [](double t) { return 1.15 - 1.2 * t; }, kDark,
                             1.3, 1 };
    // The p is shaded as if it stood with the others, 8 rows lower.
    const LetterStyle goldLowered { gold.ramp, [](double t) { return 1.15 - 1.2 * (t + 8.0 / 24.0); }, kDark, 1.3,
                                    1 };
    drawLetter(Frame(sheet, 264, 48, 24, 24), smallLetter(0), gold);
    drawLetter(Frame(sheet, 288, 48, 24, 24), smallLetter(1), goldLowered);
    for (int i = 2; i < 13; ++i)
        drawLetter(Frame(sheet, 24 * (i - 2), 72, 24, 24), smallLetter(i), gold);

    for (int i = 0; i < 10; ++i)
        walker(Frame(sheet, 24 * i, 0, 24, 19), i);
    progress(Frame(sheet, 264, 72, 24, 24), 0);
    progress(Frame(sheet, 288, 72, 24, 24), 1);
    for (int i = 2; i < 10; ++i)
        progress(Frame(sheet, 24 * (i - 2), 96, 24, 24), i);
}

}  // namespace title

// --- Writing ----------------------------------------------------------------------

constexpr std::size_t kFillerFirst = 70;  // header bytes 70-127 are filler

bool readAll(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

bool writeAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool textSafe(uint8_t b) { return b != 0x0D && b != 0x1A; }

// Sets the last filler bytes of the header so that the file gives the check
// value. One byte does unless the byte needed is one the check would read as
// text control; then two bytes share it.
bool giveCheckValue(std::vector<uint8_t>& bytes)
{
    bytes[126] = 0;
    bytes[127] = 0;
    const uint8_t needed =
        static_cast<uint8_t>(bp::anim::dataFileChecksum(bytes.data(), bytes.size()) ^ bp::anim::kDataFileCheckValue);
    for (int first = 0; first < 256; ++first) {
        const auto second = static_cast<uint8_t>(needed ^ first);
        if (textSafe(static_cast<uint8_t>(first)) && textSafe(second)) {
            bytes[126] = static_cast<uint8_t>(first);
            bytes[127] = second;
            return true;
        }
    }
    return false;
}

int writeSheet(const std::filesystem::path& folder, const char* name, void (*draw)(PcxImage&))
{
    const std::filesystem::path path = folder / name;
    PcxImage image;
    draw(image);
    if (image.save(path.string()) != bp::files::PcxResult::Ok) {
        std::cerr << "startupgen: cannot write " << path << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!readAll(path, bytes) || bytes.size() < 128 + 769) {
        std::cerr << "startupgen: cannot read back " << path << "\n";
        return 1;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!textSafe(bytes[i]) && (i < kFillerFirst || i >= 126)) {
            std::cerr << "startupgen: " << name << " holds byte " << static_cast<int>(bytes[i]) << " at " << i
                      << "\n";
            return 1;
        }
    if (!giveCheckValue(bytes) || !writeAll(path, bytes)) {
        std::cerr << "startupgen: cannot give " << path << " its check value\n";
        return 1;
    }
    if (bp::anim::checkDataFile(path.string()) != bp::anim::CheckResult::Good) {
        std::cerr << "startupgen: " << path << " fails the check\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: startupgen FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    if (writeSheet(folder, "MELBAX.DAT", opening::draw) != 0)
        return 1;
    return writeSheet(folder, "VORLUNE.DAT", title::draw);
}
