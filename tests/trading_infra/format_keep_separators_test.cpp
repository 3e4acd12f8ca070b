// Date formatting that keeps "/" and ":" of the format literal.

#include "trading/infrastructure/format_keep_separators.h"

#include "test_helpers.h"

#include <QDateTime>

using namespace kestro;

// Only the letter fields are replaced; "/", ":" and "-" are copied from the format as written.
// "mm" here is the month and "nn" the minutes: 10:05:07 renders as 10:05:07.
TEST(FormatKeepSeparators, SeparatorsStayLiteral)
{
    const QDateTime when(QDate(2009, 2, 1), QTime(10, 5, 7));
    EXPECT_EQ(FormatKeepSeparators(when, "dd/mm/yyyy hh:nn:ss"), "01/02/2009 10:05:07");
    EXPECT_EQ(FormatKeepSeparators(when, "dd-mm-yy"), "01-02-09");
    EXPECT_EQ(FormatKeepSeparators(QDate(2009, 2, 1), "yyyy/mm/dd"), "2009/02/01");
    // A value that is neither a date nor a number, such as plain text, raises a TypeMismatch
    // fault.
    EXPECT_FAULT(FormatKeepSeparators(QStringLiteral("text"), "dd"), platform::FaultKind::TypeMismatch);
}

// Each row is a value, a format and the exact text expected. The format is streamed on failure so
// the failing row can be identified.
TEST(FormatKeepSeparators, NumbersWithANumberFormatAreFormattedAsNumbers)
{
    const struct
    {
        QVariant value;
        const char *format;
        const char *text;
    } cases[] = {
        {3.14159, "0.00", "3.14"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.5, "0%", "50%"},
        {-0.001, "0.00", "0.00"},
        {-2.5, "#.##", "-2.5"},
        {0.25, "#.##", ".25"},
        {7, "00", "07"},
        {2.675, "0.0", "2.7"},
        {45000, "dd/mm/yyyy", "15/03/2023"}, // a date format keeps reading the number as a day
    };
    // The -0.001 row shows that a value rounded to zero loses its minus sign. The 2.675 row shows
    // that rounding to one decimal gives 2.7.
    for (const auto &c : cases)
        EXPECT_EQ(FormatKeepSeparators(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.format;
}
