#include "files/FieldParsing.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

#include "files/ReadHandle.h"
#include "platform/FileNames.h"

namespace bp::files {

namespace {

constexpr int32_t kSheetWidth = 320;
constexpr int32_t kSheetHeight = 200;
constexpr uint16_t kMinSide = 2;
constexpr uint16_t kMaxSide = 64;
constexpr uint16_t kMinCount = 1;
constexpr uint16_t kMaxCount = 99;

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Scans blanks, an optional sign and digits; no value when no digit follows.
std::optional<int32_t> scanNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return std::nullopt;
    uint32_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10U + static_cast<uint32_t>(text[i] - '0');
    if (negative)
        value = 0U - value;
    return static_cast<int32_t>(value);
}

// The low 16 bits of the field's number, unsigned, as the range tests use them.
uint16_t fieldValue(std::string_view text)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(readFieldNumber(text)) & 0xFFFFU);
}

// Width, height and count checked and fitted; shared by Open File and New Sprite.
ParseResult parseSizes(std::string_view widthText, std::string_view heightText, std::string_view countText,
                   int16_t& width, int16_t& height, int16_t& count)
{
    const uint16_t w = fieldValue(widthText);
    if (w < kMinSide || w > kMaxSide)
        return ParseResult::BadWidth;
    const uint16_t h = fieldValue(heightText);
    if (h < kMinSide || h > kMaxSide)
        return ParseResult::BadHeight;
    const uint16_t n = fieldValue(countText);
    if (n < kMinCount || n > kMaxCount)
        return ParseResult::BadCount;

    int16_t fitted = static_cast<int16_t>(n);
    bool reduced = false;
    const int32_t fit = spritesThatFit(static_cast<int16_t>(w), static_cast<int16_t>(h));
    if (fit < fitted) {
        fitted = static_cast<int16_t>(fit);
        reduced = true;
    }
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
    count = fitted;
    return reduced ? reducedTo(fitted) : ParseResult::Accepted;
}

}  // namespace

int32_t readFieldNumber(std::string_view text)
{
    return scanNumber(text).value_or(0);
}

bool fileCanBeOpened(std::string_view typed)
{
    // The same test the loaders make: an existing plain file that can be read
    // (a folder or a pipe under that name does not count, and never blocks).
    return ReadHandle(typed).isOpen();
}

bool fileExists(std::string_view typed)
{
    const std::filesystem::path path = platform::resolveFileName(typed);
    if (path.empty())
        return false;
    // Existence, not readability: a file that may be written but not read is
    // still one the user would lose.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISREG(status.st_mode);
    // A link that leads to no file yet stands in the folder all the same, and
    // a save through it would make a file wherever it points.
    return errno == ENOENT && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

int32_t spritesThatFit(int16_t width, int16_t height)
{
    return (kSheetWidth / width) * (kSheetHeight / height);
}

ParseResult parseOpenFile(std::string_view nameText, std::string_view widthText, std::string_view heightText,
                          std::string_view countText, std::string& name, int16_t& width, int16_t& height,
                          int16_t& count)
{
    if (!fileCanBeOpened(nameText))
        return ParseResult::CannotOpen;
    const ParseResult result = parseSizes(widthText, heightText, countText, width, height, count);
    if (acceptedSizes(result))
        name.assign(nameText);
    return result;
}

ParseResult parseNewSprite(std::string_view widthText, std::string_view heightText, std::string_view countText,
                           int16_t& width, int16_t& height, int16_t& count)
{
    return parseSizes(widthText, heightText, countText, width, height, count);
}

ParseResult parseSaveAs(std::string_view nameText, std::string& name)
{
    const bool exists = fileExists(nameText);
    name.assign(nameText);
    return exists ? ParseResult::FileExists : ParseResult::Accepted;
}

ParseResult parseOpenPalette(std::string_view nameText, std::string& name)
{
    if (!fileCanBeOpened(nameText))
        return ParseResult::CannotOpen;
    name.assign(nameText);
    return ParseResult::Accepted;
}

ParseResult parseSavePalette(std::string_view nameText, std::string& name)
{
    if (fileExists(nameText))
        return ParseResult::FileExists;
    name.assign(nameText);
    return ParseResult::Accepted;
}

ParseResult parseCopySprite(std::string_view fromText, std::string_view toText, int frameCount, int16_t& source,
                            int16_t& destination)
{
    const auto from = scanNumber(fromText);
    const auto to = scanNumber(toText);
    if (!from || !to)
        return ParseResult::BadSpriteNumber;
    const int64_t s = static_cast<int64_t>(*from) - 1;
    const int64_t d = static_cast<int64_t>(*to) - 1;
    if (s < 0 || d < 0 || s >= frameCount || d >= frameCount)
        return ParseResult::BadSpriteNumber;
    source = static_cast<int16_t>(s);
    destination = static_cast<int16_t>(d);
    return ParseResult::Accepted;
}

}  // namespace bp::files
