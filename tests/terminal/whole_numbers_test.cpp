// Whole numbers read from typed or stored texts.

#include "terminal/shell/whole_numbers.h"

#include <QString>

#include <gtest/gtest.h>

using namespace marvane;

TEST(WholeNumbers, LeadingAndStrictReading)
{
    // leadingInt32 reads a number at the start of the text and gives 0 when none is there or it
    // overflows; strictInt32 takes only a whole trimmed text, else nullopt. Halves go to even:
    // 12.5 gives 12.
    const struct
    {
        const char *text;
        qint32 leading;
        std::optional<qint32> strict;
    } rows[] = {
        {"5000", 5000, 5000},
        {" 5000 ", 5000, 5000},
        {"123abc", 123, std::nullopt},
        {"abc", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"12.5", 12, 12}, // halves to even
        {"13.5", 14, 14},
        {"-7", -7, -7},
        {"1,234", 1, 1234}, // thousands separators belong to whole texts only
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 0, std::nullopt},
        {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"1e300", 0, std::nullopt},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(leadingInt32(QString::fromLatin1(r.text)), r.leading);
        EXPECT_EQ(strictInt32(QString::fromLatin1(r.text)), r.strict);
    }
}
