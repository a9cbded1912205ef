/*
 * Turns pictures of eight-bit RGBA pixels into sprites of palette indexes that share one palette
 * of six-bit components. A sheet can first be sliced into such pictures by the grid cutter. The
 * mapping then goes one of three ways: with a palette given, each colour is looked up in it;
 * without one, the pictures' own indexes are kept if they share a colour map and index 0 can be
 * had for clear pixels; failing that, a palette is built from the colours found. Problems are
 * reported in the result, not thrown.
 */
#include "export/ColourMapping.h"

#include <algorithm>
#include <unordered_map>

#include "gfx/ColourDistance.h"
#include "platform/ColourTable.h"

namespace bp::exporter {

namespace {

// One key for a whole colour, red in the highest byte. Both eight-bit and six-bit colours are
// packed this way and the key does not tell which it was, so each map must be filled and searched
// with one kind only.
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

// The entries of a palette by their colour, for finding the entry a colour
// is: among 1 to 255 the first that holds it, 0 only when no other does.
class ExactEntries {
public:
    explicit ExactEntries(const SheetPalette& palette)
    {
        // Runs downwards so that a lower entry overwrites a higher one of the same colour: if 5
        // and 9 are equal, 9 is stored first and 5 replaces it.
        for (std::size_t i = 255; i > 0; --i)
            m_entries[packed(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2])] = static_cast<uint8_t>(i);
        // emplace leaves a key that is already there alone, which keeps entry 0 from displacing
        // another entry of its colour.
        m_entries.emplace(packed(palette[0], palette[1], palette[2]), 0);
    }

    // Whether each component of an eight-bit colour is some six-bit one in
    // either of its eight-bit forms (times 4, as palette files hold them, or
    // widened to 0-255: 48 is 192 and 194).
    static bool mayBeInEitherForm(uint8_t red, uint8_t green, uint8_t blue)
    {
        return hasForm(red) && hasForm(green) && hasForm(blue);
    }

    // The entry whose six-bit components the colour is in either form.
    std::optional<uint8_t> inEitherForm(uint8_t red, uint8_t green, uint8_t blue) const
    {
        std::optional<uint8_t> best;
        // Entry 0 ranks as 256, behind 1 to 255, so it is kept only while no other candidate has
        // been found.
        auto rank = [](uint8_t entry) { return entry == 0 ? 256 : int { entry }; };
        for (const uint8_t r : forms(red))
            for (const uint8_t g : forms(green))
                for (const uint8_t b : forms(blue)) {
                    // A 64 stands for a missing form and is no palette level, so such a
                    // combination is passed over.
                    if (r > 63 || g > 63 || b > 63)
                        continue;
                    const auto found = m_entries.find(packed(r, g, b));
                    if (found != m_entries.end() && (!best || rank(found->second) < rank(*best)))
                        best = found->second;
                }
        return best;
    }

    // The entry that holds the colour rounded to 64 levels.
    std::optional<uint8_t> rounded(uint8_t red, uint8_t green, uint8_t blue) const
    {
        const auto found = m_entries.find(packed(sixBit(red), sixBit(green), sixBit(blue)));
        return found == m_entries.end() ? std::nullopt : std::optional<uint8_t>(found->second);
    }

private:
    // The six-bit components an eight-bit one is a form of (64 for none).
    static std::array<uint8_t, 2> forms(uint8_t eight)
    {
        // For 192 the first form is 48, as 4 x 48. 194 is no multiple of 4, so its first form is
        // 64, but 48 widens to it and its second form is 48. 193 has neither.
        const uint8_t level = sixBit(eight);
        return { eight % 4 == 0 ? static_cast<uint8_t>(eight / 4) : uint8_t { 64 },
                 platform::ColourTable::eightBit(level) == eight ? level : uint8_t { 64 } };
    }

    static bool hasForm(uint8_t eight)
    {
        // Worked out once, on the first call, because the question is asked for every pixel that
        // is not fully transparent.
        static const std::array<bool, 256> kHas = [] {
            std::array<bool, 256> has {};
            for (std::size_t c = 0; c < 256; ++c) {
                const std::array<uint8_t, 2> of = forms(static_cast<uint8_t>(c));
                has[c] = of[0] < 64 || of[1] < 64;
            }
            return has;
        }();
        return kHas[eight];
    }

    std::unordered_map<uint32_t, uint8_t> m_entries {};
};

bool shareOneColourMap(const std::vector<Picture>& pictures)
{
    for (const Picture& picture : pictures) {
        if (!picture.indexed())
            return false;
        const auto& first = pictures.front().colourMap;
        const auto& map = picture.colourMap;
        if (map.size() != first.size())
            return false;
        // Only red, green and blue are compared, as alpha does not go into the palette; maps that
        // differ in alpha alone still count as shared.
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (!std::equal(map[i].begin(), map[i].begin() + 3, first[i].begin()))
                return false;
        }
    }
    // False for an empty list, so that keepIndexes may rely on there being a first picture.
    return !pictures.empty();
}

// The pictures' indexes and their one colour map, with every fully
// transparent pixel colour 0. Where pixels of index 0 show too, they and
// colour 0's entry move to a free index, whose entry moves to 0: the first
// transparent entry of the first picture that has one free (no pixel shows
// it), else the first free index. Empty when no index is free.
std::optional<MappedSprites> keepIndexes(const std::vector<Picture>& pictures)
{
    MappedSprites mapped;
    std::array<bool, 256> shown {};
    bool anyClear = false;
    for (const Picture& picture : pictures) {
        std::vector<uint8_t> sprite = picture.indexes;
        for (std::size_t p = 0; p < sprite.size(); ++p) {
            if (picture.rgba[4 * p + 3] == 0) {
                sprite[p] = 0;
                anyClear = true;
            } else {
                // An index that occurs only under fully transparent pixels is not marked, and so
                // counts as free below.
                shown[sprite[p]] = true;
            }
        }
        mapped.sprites.push_back(std::move(sprite));
    }
    std::size_t moved = 0;
    // Index 0 has to be cleared only when it would stand for both clear and visible pixels. The
    // search waits until all pictures are scanned, since the index must be free in every one of
    // them.
    if (anyClear && shown[0]) {
        for (const Picture& picture : pictures) {
            for (std::size_t i = 1; i < picture.colourMap.size() && moved == 0; ++i) {
                if (picture.colourMap[i][3] == 0 && !shown[i])
                    moved = i;
            }
        }
        // This may take an index past the end of the map. Its palette entry is still all 0 then,
        // and that is what entry 0 receives in the swap.
        for (std::size_t i = 1; i < 256 && moved == 0; ++i) {
            if (!shown[i])
                moved = i;
        }
        // The caller then falls back to building a palette from the colours, which can still fit
        // when several of the 256 indexes hold the same colour.
        if (moved == 0)
            return std::nullopt;
        for (std::size_t s = 0; s < pictures.size(); ++s) {
            std::vector<uint8_t>& sprite = mapped.sprites[s];
            for (std::size_t p = 0; p < sprite.size(); ++p) {
                // Clear pixels were set to 0 above as well, so the alpha tells the two apart. With
                // `moved` 7, a visible 0 becomes 7 and a clear one stays 0; swapping entries 0 and
                // 7 afterwards keeps the visible colour unchanged.
                if (sprite[p] == 0 && pictures[s].rgba[4 * p + 3] != 0)
                    sprite[p] = static_cast<uint8_t>(moved);
            }
        }
    }

    const auto& map = pictures.front().colourMap;
    for (std::size_t i = 0; i < map.size() && i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            mapped.palette[3 * i + k] = sixBit(map[i][k]);
    std::swap_ranges(mapped.palette.begin(), mapped.palette.begin() + 3,
                     mapped.palette.begin() + static_cast<std::ptrdiff_t>(3 * moved));
    return mapped;
}

}  // namespace

uint8_t nearestEntry(const SheetPalette& palette, uint8_t red, uint8_t green, uint8_t blue)
{
    // Sets up the search anew on each call; mapColours keeps one finder for all its pixels
    // instead.
    return nearestRounded(gfx::NearestColour(palette.data()), red, green, blue);
}

std::vector<Picture> cutCells(const Picture& sheet, int width, int height, int columns, int spacing, int margin,
                              int count)
{
    std::vector<Picture> cells;
    for (int i = 0; i < count; ++i) {
        // With 4 columns, width 16, spacing 1 and margin 2, cell 5 is in column 1 of row 1, so its
        // left is 2 + 1 x 17 = 19. `columns` must be above 0 and every cell must lie within the
        // sheet, as the rows are copied by plain offsets.
        const int left = margin + (i % columns) * (width + spacing);
        const int top = margin + (i / columns) * (height + spacing);
        Picture cell;
        cell.width = width;
        cell.height = height;
        cell.colourMap = sheet.colourMap;
        for (int y = 0; y < height; ++y) {
            // Counted in pixels: the indexes use it as it is, the RGBA bytes four times it.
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
                         bool nearest, OwnColours own)
{
    // A given palette rules this way out, because the pictures' indexes refer to their own colour
    // map.
    if (!palette && shareOneColourMap(pictures)) {
        if (std::optional<MappedSprites> kept = keepIndexes(pictures))
            return std::move(*kept);
    }

    MappedSprites mapped;
    std::unordered_map<uint32_t, uint8_t> entries;
    if (palette) {
        mapped.palette = *palette;
        const ExactEntries exact(*palette);
        const std::optional<gfx::NearestColour> finder
            = nearest ? std::optional<gfx::NearestColour>(palette->data()) : std::nullopt;
        // Each colour is looked for once: as an entry in either eight-bit
        // form when each of its components is such a form, else (or when no
        // entry is) at its 64 levels.
        std::unordered_map<uint32_t, std::optional<uint8_t>> inEitherForm;
        auto atLevels = [&](const uint8_t* rgba) {
            const uint32_t level = packed(sixBit(rgba[0]), sixBit(rgba[1]), sixBit(rgba[2]));
            if (const auto found = entries.find(level); found != entries.end())
                return std::optional<uint8_t>(found->second);
            // Both searches round the colour to 64 levels first, so all colours of one level share
            // the answer and it can be stored under the six-bit key.
            const std::optional<uint8_t> entry = finder ? nearestRounded(*finder, rgba[0], rgba[1], rgba[2])
                                                        : exact.rounded(rgba[0], rgba[1], rgba[2]);
            // A miss need not be remembered, since the first one ends the whole mapping.
            if (entry)
                entries.emplace(level, *entry);
            return entry;
        };
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Picture& picture = pictures[i];
            std::vector<uint8_t> sprite(static_cast<std::size_t>(picture.width) * picture.height, 0);
            for (std::size_t p = 0; p < sprite.size(); ++p) {
                const uint8_t* rgba = picture.rgba.data() + 4 * p;
                // The sprite starts out all 0, so skipping the pixel makes it colour 0.
                if (rgba[3] == 0)
                    continue;
                std::optional<uint8_t> entry;
                if (ExactEntries::mayBeInEitherForm(rgba[0], rgba[1], rgba[2])) {
                    const uint32_t key = packed(rgba[0], rgba[1], rgba[2]);
                    auto found = inEitherForm.find(key);
                    // An empty answer is stored too, so a colour that is no entry in either form
                    // is searched for only once.
                    if (found == inEitherForm.end())
                        found = inEitherForm.emplace(key, exact.inEitherForm(rgba[0], rgba[1], rgba[2])).first;
                    entry = found->second;
                }
                if (!entry)
                    entry = atLevels(rgba);
                if (!entry) {
                    mapped.problem = MappingProblem::NotInPalette;
                    mapped.picture = i;
                    // Pixels run row after row: in a picture 16 wide, pixel 35 is at x 3, y 2.
                    mapped.x = static_cast<int>(p % static_cast<std::size_t>(picture.width));
                    mapped.y = static_cast<int>(p / static_cast<std::size_t>(picture.width));
                    mapped.colour = { rgba[0], rgba[1], rgba[2] };
                    // Drops the sprites already finished, so a failed mapping never carries part
                    // of a result.
                    mapped.sprites.clear();
                    return mapped;
                }
                sprite[p] = *entry;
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
            // The 0 is a placeholder until the entries are handed out below. Colours are told
            // apart at eight bits, so two that round to the same six-bit colour still take an
            // entry each.
            if (entries.emplace(key, 0).second)
                colours.push_back(key);
        }
    }
    // Clear pixels need entry 0 for themselves, so 256 colours fit only when no pixel is fully
    // transparent.
    const std::size_t needed = colours.size() + (transparent ? 1 : 0);
    mapped.colours = needed;
    mapped.transparent = transparent;
    if (needed > 256) {
        mapped.problem = MappingProblem::TooManyColours;
        return mapped;
    }
    // Starting at 1 leaves entry 0 for clear pixels and has room for 255 colours. With 256 there
    // are no clear pixels, or the check above would have returned, so entry 0 can be used.
    std::size_t first = colours.size() == 256 ? 0 : 1;
    if (own == OwnColours::AfterInterface) {
        // 240 colours fill entries 16 to 255 exactly; one more and they are placed from `first` as
        // set above. Clear pixels need no extra room here, as entry 0 lies among the interface's.
        if (colours.size() <= 256 - kInterfaceEntries) {
            first = kInterfaceEntries;
            for (std::size_t i = 0; i < kInterfaceEntries; ++i) {
                const auto& colour = platform::ColourTable::kTextColours[i];
                std::copy(colour.begin(), colour.end(), mapped.palette.begin() + static_cast<std::ptrdiff_t>(3 * i));
            }
        } else {
            mapped.tookWholePalette = true;
        }
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t entry = first + i;
        // Replaces the placeholder. The last entry is at most 255 for each start: 16 + 239, 1 +
        // 254 or 0 + 255, so the cast loses nothing.
        entries[colours[i]] = static_cast<uint8_t>(entry);
        mapped.palette[3 * entry] = sixBit(static_cast<uint8_t>(colours[i] >> 16));
        mapped.palette[3 * entry + 1] = sixBit(static_cast<uint8_t>(colours[i] >> 8));
        mapped.palette[3 * entry + 2] = sixBit(static_cast<uint8_t>(colours[i]));
    }
    // A second pass is needed because where the colours start depends on how many there are in all
    // pictures together.
    for (const Picture& picture : pictures) {
        std::vector<uint8_t> sprite(static_cast<std::size_t>(picture.width) * picture.height, 0);
        for (std::size_t p = 0; p < sprite.size(); ++p) {
            const uint8_t* rgba = picture.rgba.data() + 4 * p;
            // The first pass entered the colour of every pixel that is not fully transparent, so
            // this lookup finds it and adds nothing.
            if (rgba[3] != 0)
                sprite[p] = entries[packed(rgba[0], rgba[1], rgba[2])];
        }
        mapped.sprites.push_back(std::move(sprite));
    }
    return mapped;
}

}  // namespace bp::exporter
