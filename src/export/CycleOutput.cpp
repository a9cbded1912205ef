/*
 * Turns the colour cycle ranges that are switched on into text, as a JSON member for the atlas and
 * as a C table for the header. Both writers first filter the ranges through onesOn and return an
 * empty string when nothing is left, so a caller can append the result without asking first. They
 * keep no state and write no file.
 */
#include "export/CycleOutput.h"

#include <vector>

namespace bp::exporter {

namespace {

// The writers need the filtered list because separators and the C count depend on how many ranges
// are written: with the middle one of three off, two entries come out and the second gets no
// comma.
std::vector<gfx::CycleRange> onesOn(std::span<const gfx::CycleRange> cycles)
{
    std::vector<gfx::CycleRange> on;
    for (const gfx::CycleRange& range : cycles) {
        if (range.on)
            on.push_back(range);
    }
    return on;
}

}  // namespace

std::string cyclesJson(std::span<const gfx::CycleRange> cycles, const std::string& indent)
{
    const std::vector<gfx::CycleRange> on = onesOn(cycles);
    if (on.empty())
        return {};
    std::string text = indent + "\"cycles\": [\n";
    for (std::size_t i = 0; i < on.size(); ++i) {
        const gfx::CycleRange& range = on[i];
        text += indent + "  { \"from\": " + std::to_string(range.first) + ", \"to\": " + std::to_string(range.last)
            + ", \"speed\": " + gfx::formatCycleSpeed(range.speed) + ", \"direction\": \""
            + std::string(gfx::cycleDirectionName(range.direction)) + "\" }" + (i + 1 < on.size() ? ",\n" : "\n");
    }
    return text + indent + "],\n";
}

std::string cyclesC(std::span<const gfx::CycleRange> cycles, const std::string& id, const std::string& macro)
{
    const std::vector<gfx::CycleRange> on = onesOn(cycles);
    // C has no arrays of length zero, so the count macro is left out together with the table.
    if (on.empty())
        return {};
    std::string text = "/* Colour cycles: entries first to last of the palette turn at speed / 1000 steps a second;\n"
                       "   direction 0 carries each colour to the next entry up, 1 down, 2 up to the end and back. */\n";
    text += "#define " + macro + "_CYCLE_COUNT " + std::to_string(on.size()) + "\n";
    text += "static const struct { uint8_t first, last; uint32_t speed; uint8_t direction; } " + id + "_cycles["
        + macro + "_CYCLE_COUNT] = {\n";
    for (std::size_t i = 0; i < on.size(); ++i) {
        const gfx::CycleRange& range = on[i];
        // The speed goes out as the stored whole number, where the JSON passes it through
        // formatCycleSpeed.
        text += "    { " + std::to_string(range.first) + ", " + std::to_string(range.last) + ", "
            + std::to_string(range.speed) + ", " + std::to_string(static_cast<int>(range.direction)) + " }"
            + (i + 1 < on.size() ? ",\n" : "\n");
    }
    return text + "};\n\n";
}

}  // namespace bp::exporter
