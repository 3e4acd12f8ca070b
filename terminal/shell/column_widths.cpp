#include "terminal/shell/column_widths.h"

#include "platform/numbers.h"
#include "terminal/shell/twips.h"

#include <QHeaderView>
#include <QTreeView>

namespace marvane {

namespace {
constexpr double NarrowListTwips = 300;
}

QList<double> columnWidthsFor(double listTwips, const QList<double> &current, const QString &widths)
{
    QList<double> result = current;
    if (listTwips <= NarrowListTwips)
        return result;
    if (widths.isEmpty()) {
        for (double &width : result)
            width = listTwips / double(result.size()) - 50;
        return result;
    }
    const QStringList items = widths.split(QLatin1Char(','));
    for (qsizetype i = 0; i < result.size() && i < items.size(); ++i)
        result[i] = listTwips * platform::leadingNumber(items.at(i)) / 100;
    return result;
}

QString columnWidthsText(double listTwips, const QList<double> &columnTwips)
{
    QStringList items;
    for (double width : columnTwips)
        items << platform::numberText(listTwips > 0 ? width * 100 / listTwips : 0.0);
    return items.join(QLatin1Char(','));
}

namespace {

QList<double> currentTwips(const QTreeView &list, double dpi)
{
    QList<double> widths;
    const QHeaderView *header = list.header();
    for (int column = 0; column < header->count(); ++column)
        widths << pixelsToTwips(header->sectionSize(column), dpi);
    return widths;
}

} // namespace

void ApplyColumnWidths(QTreeView &list, const QString &widths)
{
    const double dpi = logicalDpi(&list);
    const QList<double> current = currentTwips(list, dpi);
    const QList<double> wanted = columnWidthsFor(pixelsToTwips(list.width(), dpi), current, widths);
    for (int column = 0; column < wanted.size(); ++column) {
        if (wanted[column] != current[column])
            list.header()->resizeSection(column, std::max(0, twipsToPixels(wanted[column], dpi)));
    }
}

QString GetColumnWidths(const QTreeView &list)
{
    const double dpi = logicalDpi(&list);
    return columnWidthsText(pixelsToTwips(list.width(), dpi), currentTwips(list, dpi));
}

} // namespace marvane
