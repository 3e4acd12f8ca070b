// Date formatting that keeps "/" and ":" of the format literal.

#include "trading/infrastructure/format_keep_separators.h"

#include "test_helpers.h"

#include <QDateTime>

using namespace kestro;

TEST(FormatKeepSeparators, SeparatorsStayLiteral)
{
    const QDateTime when(QDate(2009, 2, 1), QTime(10, 5, 7));
    EXPECT_EQ(FormatKeepSeparators(when, "dd/mm/yyyy hh:nn:ss"), "01/02/2009 10:05:07");
    EXPECT_EQ(FormatKeepSeparators(when, "dd-mm-yy"), "01-02-09");
    EXPECT_EQ(FormatKeepSeparators(QDate(2009, 2, 1), "yyyy/mm/dd"), "2009/02/01");
    EXPECT_FAULT(FormatKeepSeparators(QStringLiteral("text"), "dd"), platform::FaultKind::TypeMismatch);
}
