// The table of output formats and the command line's texts agree: a format
// added to the table is named in the usage and, unless it belongs to another,
// in the fault of a command line that asks for nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "export/ExportOptions.h"
#include "export/OutputFormat.h"

namespace bp::exporter {
namespace {

// Whether `text` names `option` as a word of its own ("--c", not "--count").
bool names(std::string_view text, std::string_view option)
{
    for (std::size_t at = text.find(option); at != std::string_view::npos; at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if (end == text.size() || text[end] == ' ' || text[end] == ',' || text[end] == ']')
            return true;
    }
    return false;
}

TEST(OutputFormat, EveryFormatIsNamedInTheUsageAndWhenNothingIsAskedFor)
{
    ExportOptions options;
    std::string error;
    ASSERT_FALSE(parseExportOptions({ "bitpaint-export", "SHEET.PCX", "--size", "8x8" }, options, error));
    EXPECT_EQ(error, kNothingToWrite);
    for (const OutputFormat& format : outputFormats()) {
        EXPECT_TRUE(names(exportUsage(), format.option)) << format.option;
        EXPECT_EQ(names(kNothingToWrite, format.option), format.needs.empty()) << format.option;
    }
}

}  // namespace
}  // namespace bp::exporter
