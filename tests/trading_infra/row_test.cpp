// Rows of cells: building with a delimiter and splitting on it.

#include "trading/infrastructure/row.h"
#include "trading/infrastructure/variant_values.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(Row, BuildsCellByCell)
{
    CRow row;
    EXPECT_TRUE(isNullValue(row.RowVal()));
    row.AddCell(QVariant::fromValue(nullptr));
    EXPECT_TRUE(isNullValue(row.RowVal()));
    row.AddCell(QVariant(1.5)); // the first cell stays as given
    EXPECT_EQ(row.RowVal(), QVariant(1.5));
    row.AddCell(QStringLiteral("b"));
    row.AddCell(QVariant::fromValue(nullptr));
    row.AddCell(QVariant(7));
    EXPECT_EQ(row.RowVal().toString(), "1.5R,@bR,@R,@7");
    row.NewRow();
    EXPECT_TRUE(isNullValue(row.RowVal()));
}

TEST(Row, SplitsOnTheDelimiter)
{
    CRow row;
    EXPECT_FAULT(row.Count(), platform::FaultKind::Subscript);
    EXPECT_FAULT(row.Item(1), platform::FaultKind::Subscript);
    row.Add("");
    EXPECT_EQ(row.Count(), 0);
    row.Add("a");
    EXPECT_EQ(row.Count(), 1);
    EXPECT_EQ(row.Item(1), "a");
    row.Add("aR,@R,@bR,@");
    ASSERT_EQ(row.Count(), 4);
    EXPECT_EQ(row.Item(2), "");
    EXPECT_EQ(row.Item(3), "b");
    EXPECT_EQ(row.Item(4), "");
    EXPECT_FAULT(row.Item(0), platform::FaultKind::Subscript);
    EXPECT_FAULT(row.Item(5), platform::FaultKind::Subscript);
}

TEST(Row, OtherDelimiter)
{
    CRow row;
    EXPECT_EQ(row.Delimiter(), "R,@");
    row.SetDelimiter(",");
    row.AddCell(QStringLiteral("a"));
    row.AddCell(QStringLiteral("b"));
    EXPECT_EQ(row.RowVal().toString(), "a,b");
    row.Add("aR,@b");
    EXPECT_EQ(row.Count(), 2);
    EXPECT_EQ(row.Item(1), "aR");
    EXPECT_EQ(row.Item(2), "@b");
}
