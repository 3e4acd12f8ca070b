/*
 * Pins down the QVariant helpers. It shows how an invalid QVariant differs from the null value
 * nullVariant builds, which values count as numbers and what text each kind turns into. It also
 * shows which calls raise platform::Fault and which fall back to a default instead.
 */
#include "platform/variants.h"

#include "platform/fault.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(Variants, Kinds)
{
    const QVariant empty;
    const QVariant null = platform::nullVariant();
    EXPECT_TRUE(platform::isNull(null));
    // isNull is true only for the value nullVariant builds, not for an invalid QVariant.
    EXPECT_FALSE(platform::isNull(empty));
    for (const QVariant &v : {empty, null, QVariant(QString())})
        EXPECT_TRUE(platform::isNullOrEmptyText(v));
    // Zero, a single space and false are values, not empty text.
    for (const QVariant &v : {QVariant(0), QVariant(QStringLiteral(" ")), QVariant(false)})
        EXPECT_FALSE(platform::isNullOrEmptyText(v));

    // Leading and trailing spaces and a thousands separator still count as numeric; a trailing
    // letter, a bool or a date does not.
    for (const QVariant &v : {QVariant(5), QVariant(2.5), QVariant(qint64(-3)), QVariant(QStringLiteral(" 1,234.5 "))})
        EXPECT_TRUE(platform::isNumericValue(v)) << v.toString().toStdString();
    for (const QVariant &v : {empty, null, QVariant(true), QVariant(QStringLiteral("12a")),
                              QVariant(QDateTime(QDate(2009, 3, 5), QTime(0, 0)))})
        EXPECT_FALSE(platform::isNumericValue(v)) << v.toString().toStdString();
}

TEST(Variants, Text)
{
    EXPECT_EQ(platform::variantText(QVariant(2.5)), QStringLiteral("2.5"));
    // Small values take exponent form with a capital E and a two-digit exponent.
    EXPECT_EQ(platform::variantText(QVariant(0.00001)), QStringLiteral("1E-05"));
    EXPECT_EQ(platform::variantText(QVariant(-7)), QStringLiteral("-7"));
    // A bool reads as True, capitalised.
    EXPECT_EQ(platform::variantText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(platform::variantText(platform::nullVariant()), QString());
    // Dates read day first: 5 March 2009 gives 05/03/2009.
    EXPECT_EQ(platform::variantText(QVariant(QDate(2009, 3, 5))), QStringLiteral("05/03/2009"));
    EXPECT_EQ(platform::variantText(QVariant(QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)))),
              QStringLiteral("05/03/2009 14:07:09"));
}

TEST(Variants, EmptyAndNullDiffer)
{
    const QVariant null = platform::nullVariant();
    EXPECT_TRUE(platform::isEmpty(QVariant()));
    EXPECT_FALSE(platform::isEmpty(null));
    EXPECT_TRUE(platform::isEmptyText(QVariant()));
    EXPECT_TRUE(platform::isEmptyText(QVariant(QString())));
    EXPECT_FALSE(platform::isEmptyText(null));
    EXPECT_FALSE(platform::isEmptyText(QVariant(QStringLiteral(" "))));

    EXPECT_EQ(platform::strictVariantText(QVariant(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(platform::strictVariantText(QVariant()), QString());
    // The strict form keeps empty as empty text but refuses null.
    EXPECT_THROW(platform::strictVariantText(null), platform::Fault);
}

TEST(Variants, Numbers)
{
    EXPECT_EQ(platform::variantNumber(QVariant()), 0.0);
    EXPECT_EQ(platform::variantNumber(QVariant(2.5)), 2.5);
    EXPECT_EQ(platform::variantNumber(QVariant(7)), 7.0);
    EXPECT_EQ(platform::variantNumber(QVariant(qint64(-3))), -3.0);
    // true converts to -1, not 1.
    EXPECT_EQ(platform::variantNumber(QVariant(true)), -1.0);
    EXPECT_EQ(platform::variantNumber(QVariant(QStringLiteral("12"))), 12.0);
    // null, a partly numeric string and a date all throw rather than give 0.
    for (const QVariant &v : {platform::nullVariant(), QVariant(QStringLiteral("12a")), QVariant(QDate(2009, 3, 5))})
        EXPECT_THROW(platform::variantNumber(v), platform::Fault) << v.toString().toStdString();

    EXPECT_EQ(platform::leadingNumberOf(platform::nullVariant()), 0.0);
    EXPECT_EQ(platform::leadingNumberOf(QVariant()), 0.0);
    // Takes only the numeric prefix of a string, and gives 0 for null and empty instead of
    // throwing.
    EXPECT_EQ(platform::leadingNumberOf(QVariant(QStringLiteral("12a"))), 12.0);
    EXPECT_EQ(platform::leadingNumberOf(QVariant(2.5)), 2.5);
}

} // namespace
