#include "terminal/shell/column_widths.h"

#include "platform/numbers.h"
#include "terminal/shell/twips.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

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

namespace {

// A header whose sections the operator has dragged keeps them from then on. A drag is a section
// resized while a mouse button is down on the header; the list's own resizes are not.
class DragWatch : public QObject
{
public:
    explicit DragWatch(QHeaderView &header) : QObject(&header)
    {
        header.viewport()->installEventFilter(this);
        connect(&header, &QHeaderView::sectionResized, this, [this] {
            if (m_pressed)
                m_dragged = true;
        });
    }

    static DragWatch &of(QHeaderView &header)
    {
        for (QObject *child : header.children()) {
            if (auto *watch = dynamic_cast<DragWatch *>(child))
                return *watch;
        }
        return *new DragWatch(header); // owned by the header
    }

    bool dragged() const { return m_dragged; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressed = false;
        return false;
    }

private:
    bool m_pressed = false;
    bool m_dragged = false;
};

// What a column needs to show its caption and the texts of the rows in view, in pixels.
int neededWidth(const QTreeView &list, int column)
{
    return std::max(list.header()->sectionSizeHint(column),
                    static_cast<const QAbstractItemView &>(list).sizeHintForColumn(column));
}

} // namespace

void ApplyColumnWidths(QTreeView &list, const QString &widths, int yielding)
{
    QHeaderView &header = *list.header();
    if (DragWatch::of(header).dragged())
        return;
    const double dpi = logicalDpi(&list);
    const QList<double> current = currentTwips(list, dpi);
    const QList<double> wanted = columnWidthsFor(pixelsToTwips(list.width(), dpi), current, widths);
    for (int column = 0; column < wanted.size(); ++column) {
        if (wanted[column] == current[column])
            continue;
        // A share narrower than the caption or the texts would cut them: the list scrolls instead.
        // A share of 0 hides the column on purpose.
        const int share = twipsToPixels(wanted[column], dpi);
        const int pixels = share > 0 ? std::max(share, neededWidth(list, column)) : share;
        if (pixels != header.sectionSize(column))
            header.resizeSection(column, std::max(0, pixels));
    }
    if (yielding < 0 || yielding >= header.count() || header.isSectionHidden(yielding))
        return;
    const int excess = header.length() - list.viewport()->width();
    const int size = header.sectionSize(yielding);
    const int fitted = std::max(neededWidth(list, yielding), size - excess);
    if (excess > 0 && fitted < size)
        header.resizeSection(yielding, fitted);
}

QString GetColumnWidths(const QTreeView &list)
{
    const double dpi = logicalDpi(&list);
    return columnWidthsText(pixelsToTwips(list.width(), dpi), currentTwips(list, dpi));
}

} // namespace marvane
