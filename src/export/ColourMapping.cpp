#include "export/ColourMapping.h"

#include <algorithm>
#include <unordered_map>

#include "gfx/ColourDistance.h"
#include "platform/ColourTable.h"

namespace bp::exporter {

namespace {

uint32_t packed(uint8_t red, uint8_t green, uint8_t blue)
{
    return (uint32_t { red } << 16) | (uint32_t { green } << 8) | blue;
}

uint8_t widened(uint8_t eight) { return platform::ColourTable::eightBit(sixBit(eight)); }

// The nearest entry to a colour first rounded to the palette's 64 levels, so
// a colour the palette holds is always its own nearest.
uint8_t nearestRounded(const gfx::NearestColour& finder, uint8_t red, uint8_t green, uint8_t blue)
{
    return finder.nearest(gfx::labOf(widened(red), widened(green), widened(blue)));
}

// The entry that holds a colour exactly at 64 levels, among 1 to 255 first.
std::optional<uint8_t> exactEntry(const SheetPalette& palette, uint8_t red, uint8_t green, uint8_t blue)
{
    const std::array<uint8_t, 3> wanted { sixBit(red), sixBit(green), sixBit(blue) };
    auto holds = [&](std::size_t i) {
        return palette[3 * i] == wanted[0] && palette[3 * i + 1] == wanted[1] && palette[3 * i + 2] == wanted[2];
    };
    for (std::size_t i = 1; i < 256; ++i) {
        if (holds(i))
            return static_cast<uint8_t>(i);
    }
    if (holds(0))
        return uint8_t { 0 };
    return std::nullopt;
}

bool shareOneColourMap(const std::vector<Picture>& pictures)
{
    for (const Picture& picture : pictures) {
        if (!picture.indexed())
            return false;
        const auto& first = pictures.front().colourMap;
        const auto& map = picture.colourMap;
        if (map.size() != first.size())
            return false;
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (!std::equal(map[i].begin(), map[i].begin() + 3, first[i].begin()))
                return false;
        }
    }
    return !pictures.empty();
}

MappedSprites keepIndexes(const std::vector<Picture>& pictures)
{
    MappedSprites mapped;
    const auto& map = pictures.front().colourMap;
    for (std::size_t i = 0; i < map.size() && i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            mapped.palette[3 * i + k] = sixBit(map[i][k]);
    for (const Picture& picture : pictures)
        mapped.sprites.push_back(picture.indexes);
    return mapped;
}

}  // namespace

uint8_t nearestEntry(const SheetPalette& palette, uint8_t red, uint8_t green, uint8_t blue)
{
    return nearestRounded(gfx::NearestColour(palette.data()), red, green, blue);
}

std::vector<Picture> cutCells(const Picture& sheet, int width, int height, int columns, int spacing, int margin,
                              int count)
{
    std::vector<Picture> cells;
    for (int i = 0; i < count; ++i) {
        const int left = margin + (i % columns) * (width + spacing);
        const int top = margin + (i / columns) * (height + spacing);
        Picture cell;
        cell.width = width;
        cell.height = height;
        cell.colourMap = sheet.colourMap;
        for (int y = 0; y < height; ++y) {
            const std::size_t from = static_cast<std::size_t>(top + y) * sheet.width + left;
            cell.rgba.insert(cell.rgba.end(), sheet.rgba.begin() + static_cast<std::ptrdiff_t>(4 * from),
                             sheet.rgba.begin() + static_cast<std::ptrdiff_t>(4 * (from + width)));
            if (sheet.indexed())
                cell.indexes.insert(cell.indexes.end(), sheet.indexes.begin() + static_cast<std::ptrdiff_t>(from),
                                    sheet.indexes.begin() + static_cast<std::ptrdiff_t>(from + width));
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

MappedSprites mapColours(const std::vector<Picture>& pictures, const std::optional<SheetPalette>& palette,
                         bool nearest)
{
    if (!palette && shareOneColourMap(pictures))
        return keepIndexes(pictures);

    MappedSprites mapped;
    std::unordered_map<uint32_t, uint8_t> entries;
    if (palette) {
        mapped.palette = *palette;
        const std::optional<gfx::NearestColour> finder
            = nearest ? std::optional<gfx::NearestColour>(palette->data()) : std::nullopt;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Picture& picture = pictures[i];
            std::vector<uint8_t> sprite(static_cast<std::size_t>(picture.width) * picture.height, 0);
            for (std::size_t p = 0; p < sprite.size(); ++p) {
                const uint8_t* rgba = picture.rgba.data() + 4 * p;
                if (rgba[3] == 0)
                    continue;
                // Colours are matched at the palette's 64 levels, so each of
                // those is looked for once.
                const uint32_t key = packed(sixBit(rgba[0]), sixBit(rgba[1]), sixBit(rgba[2]));
                auto found = entries.find(key);
                if (found == entries.end()) {
                    std::optional<uint8_t> entry = finder ? nearestRounded(*finder, rgba[0], rgba[1], rgba[2])
                                                          : exactEntry(*palette, rgba[0], rgba[1], rgba[2]);
                    if (!entry) {
                        mapped.problem = MappingProblem::NotInPalette;
                        mapped.picture = i;
                        mapped.x = static_cast<int>(p % static_cast<std::size_t>(picture.width));
                        mapped.y = static_cast<int>(p / static_cast<std::size_t>(picture.width));
                        mapped.colour = { rgba[0], rgba[1], rgba[2] };
                        mapped.sprites.clear();
                        return mapped;
                    }
                    found = entries.emplace(key, *entry).first;
                }
                sprite[p] = found->second;
            }
            mapped.sprites.push_back(std::move(sprite));
        }
        return mapped;
    }

    // A palette of the pictures' own colours, in the order they appear.
    std::vector<uint32_t> colours;
    bool transparent = false;
    for (const Picture& picture : pictures) {
        for (std::size_t p = 0; p < picture.rgba.size(); p += 4) {
            const uint8_t* rgba = picture.rgba.data() + p;
            if (rgba[3] == 0) {
                transparent = true;
                continue;
            }
            const uint32_t key = packed(rgba[0], rgba[1], rgba[2]);
            if (entries.emplace(key, 0).second)
                colours.push_back(key);
        }
    }
    const std::size_t needed = colours.size() + (transparent ? 1 : 0);
    if (needed > 256) {
        mapped.problem = MappingProblem::TooManyColours;
        mapped.colours = needed;
        return mapped;
    }
    const std::size_t first = colours.size() == 256 ? 0 : 1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t entry = first + i;
        entries[colours[i]] = static_cast<uint8_t>(entry);
        mapped.palette[3 * entry] = sixBit(static_cast<uint8_t>(colours[i] >> 16));
        mapped.palette[3 * entry + 1] = sixBit(static_cast<uint8_t>(colours[i] >> 8));
        mapped.palette[3 * entry + 2] = sixBit(static_cast<uint8_t>(colours[i]));
    }
    for (const Picture& picture : pictures) {
        std::vector<uint8_t> sprite(static_cast<std::size_t>(picture.width) * picture.height, 0);
        for (std::size_t p = 0; p < sprite.size(); ++p) {
            const uint8_t* rgba = picture.rgba.data() + 4 * p;
            if (rgba[3] != 0)
                sprite[p] = entries[packed(rgba[0], rgba[1], rgba[2])];
        }
        mapped.sprites.push_back(std::move(sprite));
    }
    return mapped;
}

}  // namespace bp::exporter
