/*
 * Builds a JSON atlas and a C header as strings, and reads the tag texts the atlas needs. A tag
 * goes from parseTag, as zero-based sprite numbers, to atlasJson, which either finds it among the
 * sheet's own frames or appends frames for it. The frame list is therefore joined into text after
 * the tags are done. cHeader takes palette and pixels straight from its arguments, and both
 * builders add the colour cycles through the writers in CycleOutput.
 */
#include "export/EngineFiles.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "doc/SequenceParsing.h"
#include "doc/SpriteSet.h"
#include "export/CycleOutput.h"
#include "export/OptionValues.h"

namespace bp::exporter {

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character in the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // Six characters of escape and the closing null fit in eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string rectangle(int x, int y, int w, int h)
{
    return "{ \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"w\": " + std::to_string(w)
        + ", \"h\": " + std::to_string(h) + " }";
}

// Frame `index` of the atlas, showing `sprite`: named by its index, which is
// how Phaser's reader of tagged atlases finds a tag's frames and how PixiJS names the
// textures of a frames array.
std::string frameEntry(const AtlasLayout& layout, std::size_t index, int sprite, uint32_t milliseconds)
{
    // `sprite` picks the place in the picture and `index` just the name, so several frames can
    // show one rectangle. With margin 2, spacing 1, width 16 and 4 columns, sprite 5 is in column
    // 1 of row 1, and x is 2 + 1 * 17 = 19. The column count must not be zero.
    const int x = layout.margin + (sprite % layout.columns) * (layout.spriteWidth + layout.spacing);
    const int y = layout.margin + (sprite / layout.columns) * (layout.spriteHeight + layout.spacing);
    const int w = layout.spriteWidth;
    const int h = layout.spriteHeight;
    return "    { \"filename\": \"" + std::to_string(index) + "\", \"frame\": " + rectangle(x, y, w, h)
        + ", \"rotated\": false, \"trimmed\": false, \"spriteSourceSize\": " + rectangle(0, 0, w, h)
        + ", \"sourceSize\": { \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h)
        + " }, \"duration\": " + std::to_string(milliseconds) + " }";
}

// A tag played as a range of the atlas's frames.
struct TagRange {
    // Both ends belong to the range, and `from` is the lower one for a reverse tag too; the
    // direction alone tells which way it plays.
    std::size_t from { 0 };
    std::size_t to { 0 };
    const char* direction { "forward" };
};

// The range of the sheet's own frames a tag plays, when it is one: a run up
// or down, or a run up and its way back without either end twice (1-8,7-2,
// as a ping-pong loop plays), at the frames' own duration.
std::optional<TagRange> sheetRange(const AtlasLayout& layout, const AtlasTag& tag)
{
    const std::vector<int16_t>& f = tag.frames;
    // Duration is stored in each frame, so a tag with another delay cannot share the sheet's
    // frames. The empty test must come before front() and back().
    if (tag.milliseconds != layout.milliseconds || f.empty())
        return std::nullopt;
    const auto first = static_cast<std::size_t>(f.front());
    const auto last = static_cast<std::size_t>(f.back());
    // Compares each frame with the first one plus an offset computed from its position, so that
    // one loop serves all three shapes.
    auto follows = [&](auto at) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] != f.front() + at(static_cast<int>(i)))
                return false;
        }
        return true;
    };
    // A tag of a single frame matches here and counts as forward, though it would pass the reverse
    // test as well.
    if (follows([](int i) { return i; }))
        return TagRange { first, last, "forward" };
    if (follows([](int i) { return -i; }))
        return TagRange { last, first, "reverse" };
    // Up `top` frames, then back down to just above the start: 2 * top frames in all.
    const int top = static_cast<int>(f.size()) / 2;
    // For 1-8,7-2 the frames are 0 to 7, then 6 to 1: 14 in all, so top is 7. Position 8 must hold
    // 14 - 8 = 6 and position 13 must hold 1, which gives the range 0 to 7. The shortest such run
    // has four frames, as in 1,2,3,2.
    if (f.size() >= 4 && f.size() % 2 == 0 && follows([top](int i) { return i <= top ? i : 2 * top - i; }))
        return TagRange { first, first + static_cast<std::size_t>(top), "pingpong" };
    return std::nullopt;
}

// Works byte by byte and independently of the locale: letters become lower case, digits stay and
// any other byte turns into an underscore. "Walk-2" becomes walk_2.
std::string identifier(const std::string& name)
{
    std::string id;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        id += letter ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
    }
    // A C identifier cannot be empty or start with a digit, so "8bit" becomes sprites_8bit.
    if (id.empty() || (id.front() >= '0' && id.front() <= '9'))
        id = "sprites_" + id;
    return id;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Values as lines of C, `perLine` to a line, each line indented.
std::string values(const uint8_t* bytes, std::size_t count, std::size_t perLine, const char* indent)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % perLine == 0)
            text += indent;
        text += std::to_string(bytes[i]);
        // The very last value ends its line without a comma; otherwise a full line ends in a comma
        // and a break. With 14 values, 12 to a line, the break comes after the twelfth and the
        // second line holds two. `perLine` must not be zero.
        text += i + 1 == count ? "\n" : (i % perLine == perLine - 1 ? ",\n" : ", ");
    }
    return text;
}

}  // namespace

std::optional<AtlasTag> parseTag(const std::string& text, const doc::SpriteSet& sprites, uint32_t milliseconds)
{
    const std::size_t equals = text.find('=');
    // The first equals sign ends the name, and a name of no characters is refused.
    if (equals == 0 || equals == std::string::npos)
        return std::nullopt;
    AtlasTag tag;
    tag.name = text.substr(0, equals);
    tag.milliseconds = milliseconds;
    std::string sequence = text.substr(equals + 1);
    // Searched for after the equals sign, so an @ within the name does no harm. "walk=1-8@120"
    // gives the name walk, the sequence 1-8 and 120 milliseconds.
    const std::size_t at = sequence.rfind('@');
    if (at != std::string::npos) {
        const std::optional<uint32_t> ms = wholeNumber(std::string_view(sequence).substr(at + 1));
        // 655350 milliseconds are 65,535 hundredths of a second, the same ceiling that --delay has
        // in microseconds.
        if (!ms || *ms > 655350U)
            return std::nullopt;
        tag.milliseconds = *ms;
        // The delay has to be cut off before the rest goes to the sequence parser.
        sequence.resize(at);
    }
    doc::SequenceSet parsed;
    if (doc::parseQuickAnimate(sequence, sprites, parsed) != files::ParseResult::Accepted)
        return std::nullopt;
    tag.frames = parsed.sequence(0);
    return tag;
}

std::string pathFrom(const std::string& from, const std::string& picture)
{
    std::error_code error;
    // Both names are made absolute so that they can be compared even if one was given relative to
    // the working directory; neither file need exist yet.
    const std::filesystem::path base = std::filesystem::absolute(from, error).parent_path();
    const std::filesystem::path target = std::filesystem::absolute(picture, error);
    // The comparison works on the names alone, without following links on disk, and gives the full
    // target when no relative path leads there. For out/atlas.json and img/sheet.png the result is
    // ../img/sheet.png, with forward slashes on every platform.
    return error ? picture : target.lexically_proximate(base).generic_string();
}

std::string atlasJson(const AtlasLayout& layout, const std::vector<AtlasTag>& tags, std::span<const gfx::CycleRange> cycles)
{
    std::vector<std::string> frames;
    // The sheet's frames go in first, one for each sprite, so a sprite's number is also its
    // frame's index. sheetRange relies on this when it returns sprite numbers as a frame range.
    for (int i = 0; i < layout.count; ++i)
        frames.push_back(frameEntry(layout, frames.size(), i, layout.milliseconds));
    std::vector<std::string> tagEntries;
    std::vector<std::string> animations;
    for (const AtlasTag& tag : tags) {
        // The frames as played, by name.
        std::string played;
        auto play = [&](std::size_t frame) {
            played += (played.empty() ? "\"" : ", \"") + std::to_string(frame) + '"';
        };
        std::optional<TagRange> range = sheetRange(layout, tag);
        if (range) {
            for (const int16_t frame : tag.frames)
                play(static_cast<std::size_t>(frame));
        } else {
            // Taken before the loop lengthens the list. With 8 sprites on the sheet, the tag 1,3,1
            // becomes frames 8 to 10, showing sprites 0, 2 and 0.
            range = TagRange { frames.size(), frames.size() + tag.frames.size() - 1, "forward" };
            for (const int16_t sprite : tag.frames) {
                // The size before the push is the index the new frame is about to get, so its name
                // must be noted first.
                play(frames.size());
                frames.push_back(frameEntry(layout, frames.size(), sprite, tag.milliseconds));
            }
        }
        tagEntries.push_back("      { \"name\": " + quoted(tag.name) + ", \"from\": " + std::to_string(range->from)
                             + ", \"to\": " + std::to_string(range->to) + ", \"direction\": \"" + range->direction
                             + "\" }");
        animations.push_back("    " + quoted(tag.name) + ": [" + played + "]");
    }
    // No entries leave the brackets closed up on one line; otherwise each entry has its own line
    // and the closing bracket is indented to match its member.
    auto list = [](const std::vector<std::string>& entries, const char* indent) {
        std::string text;
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += (i == 0 ? "\n" : ",\n") + entries[i];
        return entries.empty() ? text : text + "\n" + indent;
    };
    std::string json = "{\n  \"frames\": [" + list(frames, "  ") + "],\n";
    json += "  \"animations\": {" + list(animations, "  ") + "},\n";
    json += "  \"meta\": {\n    \"app\": \"bitpaint-export\",\n    \"image\": " + quoted(layout.image)
        + ",\n    \"format\": \"I8\",\n    \"size\": { \"w\": " + std::to_string(layout.imageWidth)
        + ", \"h\": " + std::to_string(layout.imageHeight) + " },\n    \"scale\": \"1\",\n    \"frameTags\": ["
        + list(tagEntries, "    ") + "],\n";
    // This text is either empty or ends in a comma, so another member must follow it; "layers"
    // does.
    json += cyclesJson(cycles, "    ");
    json += "    \"layers\": [],\n    \"slices\": []\n  }\n}\n";
    return json;
}

std::string cHeader(const doc::SpriteSet& sprites, int16_t count, gfx::ConstPalette palette, const std::string& name,
                    const std::string& sheet, std::span<const gfx::CycleRange> cycles)
{
    // The arrays and the macros share one root: the name Hero gives hero_palette and HERO_COUNT.
    const std::string id = identifier(name);
    const std::string macro = upper(id);
    const int w = sprites.width();
    const int h = sprites.height();
    std::string text = "/* " + std::to_string(count) + " sprites of " + std::to_string(w) + "x" + std::to_string(h)
        + " from " + sheet + ", written by bitpaint-export. */\n";
    text += "#ifndef " + macro + "_H\n#define " + macro + "_H\n\n#include <stdint.h>\n\n";
    text += "#define " + macro + "_WIDTH " + std::to_string(w) + "\n";
    text += "#define " + macro + "_HEIGHT " + std::to_string(h) + "\n";
    text += "#define " + macro + "_COUNT " + std::to_string(count) + "\n\n";
    text += "/* Red, green and blue of each of the 256 colours, 0 to 63 as the VGA colour table takes them. */\n";
    // 256 colours of three values make 768, and twelve to a line puts four whole colours on each.
    text += "static const uint8_t " + id + "_palette[768] = {\n" + values(palette, 768, 12, "    ") + "};\n\n";
    // Placed after the include of stdint.h, whose types the cycle table uses.
    text += cyclesC(cycles, id, macro);
    text += "/* Each sprite's palette indexes, row after row; colour 0 is the background. */\n";
    text += "static const uint8_t " + id + "_sprites[" + macro + "_COUNT][" + macro + "_WIDTH * " + macro
        + "_HEIGHT] = {\n";
    for (int16_t i = 0; i < count; ++i) {
        // One line of text for each row of pixels, so a sprite's shape can be made out in the
        // header.
        text += "    {\n" + values(sprites.frame(i), static_cast<std::size_t>(w * h), static_cast<std::size_t>(w), "        ");
        text += i + 1 < count ? "    },\n" : "    }\n";
    }
    text += "};\n\n#endif\n";
    return text;
}

}  // namespace bp::exporter
