#include "platform/variants.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(Variants, Kinds)
{
    const QVariant empty;
    const QVariant null = platform::nullVariant();
    EXPECT_TRUE(platform::isNull(null));
    EXPECT_FALSE(platform::isNull(empty));
    for (const QVariant &v : {empty, null, QVariant(QString())})
        EXPECT_TRUE(platform::isNullOrEmptyText(v));
    for (const QVariant &v : {QVariant(0), QVariant(QStringLiteral(" ")), QVariant(false)})
        EXPECT_FALSE(platform::isNullOrEmptyText(v));

    for (const QVariant &v : {QVariant(5), QVariant(2.5), QVariant(qint64(-3)), QVariant(QStringLiteral(" 1,234.5 "))})
        EXPECT_TRUE(platform::isNumericValue(v)) << v.toString().toStdString();
    for (const QVariant &v : {empty, null, QVariant(true), QVariant(QStringLiteral("12a")),
                              QVariant(QDateTime(QDate(2009, 3, 5), QTime(0, 0)))})
        EXPECT_FALSE(platform::isNumericValue(v)) << v.toString().toStdString();
}

TEST(Variants, Text)
{
    EXPECT_EQ(platform::variantText(QVariant(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(platform::variantText(QVariant(0.00001)), QStringLiteral("1E-05"));
    EXPECT_EQ(platform::variantText(QVariant(-7)), QStringLiteral("-7"));
    EXPECT_EQ(platform::variantText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(platform::variantText(platform::nullVariant()), QString());
    EXPECT_EQ(platform::variantText(QVariant(QDate(2009, 3, 5))), QStringLiteral("05/03/2009"));
    EXPECT_EQ(platform::variantText(QVariant(QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)))),
              QStringLiteral("05/03/2009 14:07:09"));
}

} // namespace
