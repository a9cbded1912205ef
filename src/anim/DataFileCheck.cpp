/*
 * Folds a file's text bytes into one exclusive-or byte and compares it with the expected value.
 * One running state serves both bytes in memory and a file read in 4,096-byte pieces, so where a
 * piece ends makes no difference to the result.
 */
#include "anim/DataFileCheck.h"

#include <array>

#include "files/ReadHandle.h"

namespace bp::anim {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEndOfText = 0x1A;

// The check's running state over a text read: `sum` holds every byte so far
// except the last, which cancels out.
struct TextSum {
    uint8_t sum { 0 };
    uint8_t last { 0 };
    bool any { false };
    bool ended { false };

    void take(const uint8_t* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count && !ended; ++i) {
            const uint8_t b = bytes[i];
            if (b == kCarriageReturn)
                continue;
            if (b == kEndOfText) {
                ended = true;
                break;
            }
            // A byte is folded in only when a later one arrives, so the last stays out: 0x41,
            // 0x42, 0x0D, 0x43, 0x1A leaves 0x41 ^ 0x42 = 0x03.
            if (any)
                sum = static_cast<uint8_t>(sum ^ last);
            last = b;
            any = true;
        }
    }
};

}  // namespace

uint8_t dataFileChecksum(const uint8_t* bytes, std::size_t count)
{
    TextSum text;
    text.take(bytes, count);
    return text.sum;
}

CheckResult checkDataFile(std::string_view fileName)
{
    files::ReadHandle file(fileName);
    if (!file.isOpen())
        return CheckResult::CannotOpen;
    if (static_cast<uint64_t>(file.size()) > kLargestDataFile)
        return CheckResult::Corrupt;
    TextSum text;
    std::array<uint8_t, 4096> chunk {};
    while (!text.ended) {
        const std::ptrdiff_t got = files::ReadHandle::readOnce(file.fd(), chunk.data(), chunk.size());
        // A read that fails halfway counts as unreadable, not as corrupt.
        if (got < 0)
            return CheckResult::CannotOpen;
        if (got == 0)
            break;
        text.take(chunk.data(), static_cast<std::size_t>(got));
    }
    return text.sum == kDataFileCheckValue ? CheckResult::Good : CheckResult::Corrupt;
}

}  // namespace bp::anim
