// Column widths as percentages of a list's width, as pure twips rules, and on a list.

#include "terminal/shell/column_widths.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace marvane;

TEST(ColumnWidths, RulesInTwips)
{
    const struct
    {
        double list;
        QList<double> current;
        QString widths;
        QList<double> result;
    } cases[] = {
        {300, {100, 100, 100}, "20,12,67", {100, 100, 100}}, // a narrow list keeps its widths
        {10000, {1, 1, 1}, "20,12,67", {2000, 1200, 6700}},
        {10000, {1, 1, 1}, "20,12", {2000, 1200, 1}},        // no item: the column stays
        {1000, {1, 1, 1, 1}, "", {200, 200, 200, 200}},      // width / columns - 50
        {1000, {1, 1}, "25%,x", {250, 0}},                   // the leading number of an item
    };
    for (const auto &entry : cases)
        EXPECT_EQ(columnWidthsFor(entry.list, entry.current, entry.widths), entry.result) << entry.widths.toStdString();

    EXPECT_EQ(columnWidthsText(1000, {250, 750}), "25,75");
    EXPECT_EQ(columnWidthsFor(1000, {1, 1}, columnWidthsText(1000, {250, 750})), (QList<double>{250, 750}));
    EXPECT_EQ(columnWidthsText(1000, {}), "");
}

// On a list: a share narrower than its caption or texts widens to them, and a width the
// operator drags with the mouse stays through later resizes.
TEST(ColumnWidths, ListsShowTheirCaptionsAndKeepDraggedWidths)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"Connection Status", "Total(All Clients)", "Time"});
    model.setItem(0, 2, new QStandardItem("15/12/2026 09:30:00 a long text"));
    QTreeView list;
    list.setModel(&model);
    list.setAttribute(Qt::WA_DontShowOnScreen);
    list.resize(400, 200);
    list.show();
    QHeaderView *header = list.header();
    header->setStretchLastSection(false);

    ApplyColumnWidths(list, "4,4,10");
    for (int column = 0; column < 3; ++column) {
        const QString caption = model.headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption)) << column;
    }
    EXPECT_GE(header->sectionSize(2), static_cast<const QAbstractItemView &>(list).sizeHintForColumn(2));

    list.resize(2000, 200);
    ApplyColumnWidths(list, "40,40,20");
    EXPECT_NEAR(header->sectionSize(0), list.width() * 0.4, 2); // a wide share is kept as it is

    // The operator drags the border of the first column to the left.
    const int border = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(header->viewport(), QPoint(border - 300, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border - 300, y));
    const int dragged = header->sectionSize(0);
    ASSERT_LT(dragged, list.width() * 0.4 - 100);
    list.resize(1500, 200);
    ApplyColumnWidths(list, "40,40,20");
    EXPECT_EQ(header->sectionSize(0), dragged);
}
