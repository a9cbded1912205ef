// The dialog field parsers on arbitrary text, each checked against a plain
// model of what it must do: numbers read like a 32-bit integer that wraps,
// sizes and counts in range and fitted to the sheet, sprite numbers below the
// count, out-values untouched on a refusal, and file names found only for the
// one readable file of a folder of this process's own (any case), never for
// its folder or pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "files/FieldParsing.h"

namespace {

using bp::files::ParseResult;

// The folder of this process's own, once made: a readable file, a folder
// and a pipe.
std::filesystem::path madeFolder;

void removeFolder()
{
    if (!madeFolder.empty())
        std::filesystem::remove_all(madeFolder);
}

// A failed check leaves the input behind for libFuzzer, not the folder.
void check(bool condition)
{
    if (!condition) {
        removeFolder();
        std::abort();
    }
}

const std::filesystem::path& folder()
{
    if (madeFolder.empty()) {
        const auto made = std::filesystem::temp_directory_path() / ("bitpaint-fuzz-fields-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directory(made);
        std::ofstream(made / "SHEET.PCX") << "sheet";
        std::filesystem::create_directory(made / "FOLDER");
        madeFolder = made;
        std::atexit(removeFolder);
        check(::mkfifo((made / "PIPE").c_str(), 0600) == 0);
    }
    return madeFolder;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the typed name is the readable file, in any case.
bool namesTheSheet(std::string_view typed)
{
    constexpr std::string_view sheet = "sheet.pcx";
    if (typed.size() != sheet.size())
        return false;
    for (std::size_t i = 0; i < sheet.size(); ++i)
        if (lower(typed[i]) != sheet[i])
            return false;
    return true;
}

// Blanks, an optional sign, digits; the value modulo 2^32. None without a digit.
std::optional<int32_t> modelNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + static_cast<uint64_t>(text[i] - '0')) % (uint64_t { 1 } << 32);
    if (negative)
        value = ((uint64_t { 1 } << 32) - value) % (uint64_t { 1 } << 32);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// What a size parse must give for the three fields, with the fitted values.
struct Sizes {
    ParseResult result;
    int16_t width, height, count;
};

Sizes modelSizes(std::string_view widthText, std::string_view heightText, std::string_view countText)
{
    auto low16 = [](std::string_view text) {
        return static_cast<uint16_t>(static_cast<uint32_t>(modelNumber(text).value_or(0)));
    };
    const uint16_t w = low16(widthText), h = low16(heightText), n = low16(countText);
    if (w < 2 || w > 64)
        return { ParseResult::BadWidth, 0, 0, 0 };
    if (h < 2 || h > 64)
        return { ParseResult::BadHeight, 0, 0, 0 };
    if (n < 1 || n > 99)
        return { ParseResult::BadCount, 0, 0, 0 };
    const int fit = (320 / w) * (200 / h);
    const auto count = static_cast<int16_t>(n > fit ? fit : n);
    return { n > fit ? bp::files::reducedTo(count) : ParseResult::Accepted, static_cast<int16_t>(w),
             static_cast<int16_t>(h), count };
}

constexpr int16_t kUntouched = -999;

void checkSizes(ParseResult result, const Sizes& want, int16_t width, int16_t height, int16_t count)
{
    check(result == want.result);
    if (bp::files::acceptedSizes(want.result)) {
        check(width == want.width && height == want.height && count == want.count);
        check(count >= 1 && count <= bp::files::spritesThatFit(width, height));
    } else {
        check(width == kUntouched && height == kUntouched && count == kUntouched);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace bp::files;
    if (size == 0)
        return 0;
    // The first byte picks the sprite count for Copy Sprite (1 to 99); the
    // rest is up to four fields separated by newlines, the last a file name.
    const int frameCount = 1 + data[0] % 99;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string_view, 4> fields {};
    std::size_t from = 0;
    for (auto& field : fields) {
        if (from > rest.size())
            break;
        const std::size_t end = std::min(rest.find('\n', from), rest.size());
        field = rest.substr(from, end - from);
        from = end + 1;
    }

    for (std::string_view field : fields)
        check(readFieldNumber(field) == modelNumber(field).value_or(0));

    const Sizes want = modelSizes(fields[0], fields[1], fields[2]);
    int16_t width = kUntouched, height = kUntouched, count = kUntouched;
    checkSizes(parseNewSprite(fields[0], fields[1], fields[2], width, height, count), want, width, height, count);

    int16_t source = kUntouched, destination = kUntouched;
    const auto fromNumber = modelNumber(fields[0]), toNumber = modelNumber(fields[1]);
    const bool copyFits = fromNumber && toNumber && *fromNumber >= 1 && *fromNumber <= frameCount
        && *toNumber >= 1 && *toNumber <= frameCount;
    const ParseResult copied = parseCopySprite(fields[0], fields[1], frameCount, source, destination);
    check(copied == (copyFits ? ParseResult::Accepted : ParseResult::BadSpriteNumber));
    if (copyFits)
        check(source == *fromNumber - 1 && destination == *toNumber - 1);
    else
        check(source == kUntouched && destination == kUntouched);

    // File names stay inside the fuzzer's own folder: one name, no folders
    // (and no NUL, which no entry field holds).
    const std::string_view typed = fields[3];
    if (typed.find('/') != std::string_view::npos || typed.find('\0') != std::string_view::npos)
        return 0;
    const std::string path = (folder() / std::string(typed)).string();
    const bool exists = namesTheSheet(typed);
    check(fileCanBeOpened(path) == exists);

    std::string name = "untouched";
    width = height = count = kUntouched;
    const ParseResult opened = parseOpenFile(path, fields[0], fields[1], fields[2], name, width, height, count);
    if (exists) {
        checkSizes(opened, want, width, height, count);
        check(name == (acceptedSizes(want.result) ? path : "untouched"));
    } else {
        check(opened == ParseResult::CannotOpen && name == "untouched" && width == kUntouched);
    }

    name = "untouched";
    check(parseSaveAs(path, name) == (exists ? ParseResult::FileExists : ParseResult::Accepted) && name == path);
    name = "untouched";
    check(parseOpenPalette(path, name) == (exists ? ParseResult::Accepted : ParseResult::CannotOpen));
    check(name == (exists ? path : "untouched"));
    name = "untouched";
    check(parseSavePalette(path, name) == (exists ? ParseResult::FileExists : ParseResult::Accepted));
    check(name == (exists ? "untouched" : path));
    return 0;
}
