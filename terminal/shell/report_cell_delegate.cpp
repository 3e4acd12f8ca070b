/*
 * Paints report cells itself when a cell needs nothing more than one line of text, a check box and
 * an icon; every other cell goes to QStyledItemDelegate. paint reads the cell, from the
 * ReportModel behind the sort model when the index belongs to it or else from the item roles, and
 * hands it to drawCell. drawCell lays out check box, icon and text from the left and takes fonts,
 * metrics and text widths from a cache of two faces, ordinary and bold, kept in the delegate
 * between paints.
 */
#include "terminal/shell/report_cell_delegate.h"

#include "terminal/shell/report_model.h"
#include "terminal/shell/report_sort_model.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace marvane {

namespace {

// What the cell option of QStyledItemDelegate would hold that this delegate does not draw.
bool plainOption(const QStyleOptionViewItem &option)
{
    // True only with no focus or editing, left-to-right direction, no wrapping, the decoration on
    // the left and eliding at the right; any other option sends the cell to the base class.
    return !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && option.direction == Qt::LeftToRight
           && !(option.features & QStyleOptionViewItem::WrapText)
           && option.decorationPosition == QStyleOptionViewItem::Left && option.textElideMode == Qt::ElideRight;
}

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    // Without a widget the application's style decides.
    return option.widget ? option.widget->style() : QApplication::style();
}

// The text colour group of a cell in this state (as the style picks it).
QPalette::ColorGroup colourGroup(QStyle::State state)
{
    // Disabled cells use the Disabled group; enabled cells use Normal when active and Inactive
    // otherwise.
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

ReportCellDelegate::ReportCellDelegate(const ReportSortModel *sort, QObject *parent)
    : QStyledItemDelegate(parent), m_sort(sort)
{
}

void ReportCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Filled by readCell; when readCell returns false the base class paints the cell.
    Cell cell;
    // A selected cell whose style fills only the text's own rectangle is left to the style.
    const bool fillsWhole = !(option.state & QStyle::State_Selected)
                            || styleOf(option)->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, option.widget);
    // Lines of text are laid out by the style too.
    if (!index.isValid() || !plainOption(option) || !fillsWhole || !readCell(option, index, cell)
        || cell.text.contains(QLatin1Char('\n')))
        QStyledItemDelegate::paint(painter, option, index);
    else
        drawCell(painter, option, cell);
}

bool ReportCellDelegate::readCell(const QStyleOptionViewItem &option, const QModelIndex &index, Cell &cell) const
{
    cell.alignment = option.displayAlignment;
    // The store is read directly only for an index of m_sort; with no sort model, or an index of
    // any other model, the item roles are read.
    const ReportModel *model = m_sort && index.model() == m_sort ? m_sort->reportModel() : nullptr;
    if (!model)
        return readRoles(index, cell);

    // The store's own cell, read once; only what the store keeps apart from its cells (the
    // row's icon, the column's alignment) comes through the item roles.
    const QModelIndex source = m_sort->mapToSource(index);
    // A proxy index without a source cell is left to the base class.
    if (!source.isValid())
        return false;
    // The store's text, colour, bold, check and icon lookups take the source row plus one: source
    // row 0 is position 1.
    const int position = source.row() + 1;
    const int column = source.column();
    cell.text = model->text(position, column);
    cell.colour = model->textColor(position, column);
    cell.bold = model->bold(position, column);
    // The option's alignment stays unless the model gives one.
    if (const QVariant alignment = model->data(source, Qt::TextAlignmentRole); alignment.isValid())
        cell.alignment = Qt::Alignment(alignment.toInt());
    // Check box and icon belong to the first column only; the icon is fetched only when smallIcon
    // reports one.
    if (column == 0) {
        if (model->checkBoxes()) {
            cell.hasCheck = true;
            cell.check = model->checked(position) ? Qt::Checked : Qt::Unchecked;
        }
        if (model->smallIcon(position) > 0)
            cell.icon = model->data(source, Qt::DecorationRole).value<QIcon>();
    }
    return true;
}

bool ReportCellDelegate::readRoles(const QModelIndex &index, Cell &cell) const
{
    // Any other model: the roles QStyledItemDelegate reads, as far as this delegate draws them.
    if (index.data(Qt::BackgroundRole).isValid())
        return false;
    // A font role passes only when its resolve mask is exactly the weight bit and the weight is
    // bold or normal; a font that also sets size or italics falls back to the base class.
    if (const QVariant font = index.data(Qt::FontRole); font.isValid()) {
        const QFont asked = qvariant_cast<QFont>(font);
        // Only the bold or ordinary form of the view's font is kept at hand.
        if (asked.resolveMask() != QFont::WeightResolved
            || (asked.weight() != QFont::Bold && asked.weight() != QFont::Normal))
            return false;
        cell.bold = asked.weight() == QFont::Bold;
    }
    // An alignment given as Qt::Alignment or as anything convertible to int is accepted; any other
    // type falls back.
    if (const QVariant alignment = index.data(Qt::TextAlignmentRole); alignment.isValid()) {
        if (alignment.metaType() == QMetaType::fromType<Qt::Alignment>())
            cell.alignment = alignment.value<Qt::Alignment>();
        else if (alignment.canConvert<int>())
            cell.alignment = Qt::Alignment(alignment.toInt());
        else
            return false;
    }
    // A colour, or a brush with a solid pattern, gives the text colour; a gradient or textured
    // brush falls back.
    if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid()) {
        if (foreground.metaType() == QMetaType::fromType<QColor>())
            cell.colour = foreground.value<QColor>();
        else if (foreground.metaType() == QMetaType::fromType<QBrush>()
                 && foreground.value<QBrush>().style() == Qt::SolidPattern)
            cell.colour = foreground.value<QBrush>().color();
        else
            return false;
    }
    if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
        cell.hasCheck = true;
        cell.check = Qt::CheckState(check.toInt());
    }
    // Only a QIcon decoration is drawn here; a pixmap or colour decoration falls back.
    if (const QVariant decoration = index.data(Qt::DecorationRole); decoration.isValid()) {
        if (decoration.metaType() != QMetaType::fromType<QIcon>())
            return false;
        cell.icon = decoration.value<QIcon>();
    }
    // Only a text already held as QString is drawn here.
    if (const QVariant display = index.data(Qt::DisplayRole); display.isValid()) {
        if (display.metaType() != QMetaType::fromType<QString>())
            return false; // numbers and dates take the delegate's locale text
        cell.text = display.toString();
    }
    return true;
}

ReportCellDelegate::Face &ReportCellDelegate::face(const QStyleOptionViewItem &option, bool bold) const
{
    // When the view's font differs from the cached ordinary face, both faces are rebuilt and their
    // width caches cleared, since every cached width belongs to the old font.
    if (!m_facesSet || option.font != m_faces[0].font) {
        for (const bool b : {false, true}) {
            Face &f = m_faces[b ? 1 : 0];
            f.font = option.font;
            if (b)
                f.font.setBold(true);
            f.metrics = QFontMetricsF(f.font);
            f.advances.clear();
        }
        m_facesSet = true;
    }
    return m_faces[bold ? 1 : 0];
}

qreal ReportCellDelegate::Face::advance(const QString &text)
{
    if (const auto found = advances.constFind(text); found != advances.cend())
        return found.value();
    // The cache is emptied whole once it holds 4096 texts, so it never grows past that.
    constexpr qsizetype MostTexts = 4096; // a few screens of cells
    if (advances.size() >= MostTexts)
        advances.clear();
    const qreal width = metrics.horizontalAdvance(text);
    advances.insert(text, width);
    return width;
}

void ReportCellDelegate::drawCell(QPainter *painter, const QStyleOptionViewItem &option, const Cell &cell) const
{
    QStyle *style = styleOf(option);
    const QWidget *widget = option.widget;
    const QRect &rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = colourGroup(option.state);

    // The background: a selected cell is filled whole (the view selects rows).
    if (selected) {
        // The fill's colour group follows the widget's enabled state rather than the cell's.
        const bool enabled = widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled);
        // The highlight's group takes its enabled flag from the widget and its active flag from
        // the cell.
        const QPalette::ColorGroup fillGroup = colourGroup(enabled ? option.state | QStyle::State_Enabled
                                                                   : option.state & ~QStyle::State_Enabled);
        painter->fillRect(rect, option.palette.brush(fillGroup, QPalette::Highlight));
    }

    // The layout of check box, icon and text from the left, with the style's margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    int left = rect.left();
    if (cell.hasCheck) {
        QStyleOptionViewItem box(option);
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
        // An indicator 13 pixels wide with a margin of 3 takes 19 pixels, and the next part starts
        // 19 pixels further right.
        const int width = size.width() + 2 * margin;
        box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, QRect(left, rect.top(), width, rect.height()));
        box.state = option.state & ~QStyle::State_HasFocus;
        // Checked draws as On, PartiallyChecked as NoChange, anything else as Off.
        box.state |= cell.check == Qt::Checked          ? QStyle::State_On
                     : cell.check == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                          : QStyle::State_Off;
        box.features |= QStyleOptionViewItem::HasCheckIndicator;
        box.checkState = cell.check;
        // A cell colour also colours the check mark through the Text brush.
        if (cell.colour.isValid())
            box.palette.setBrush(QPalette::Text, cell.colour);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
        left += width;
    }
    if (!cell.icon.isNull()) {
        // A disabled cell draws its icon disabled even when selected.
        const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
                                 : selected                              ? QIcon::Selected
                                                                         : QIcon::Normal;
        const QIcon::State state = option.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
        // The icon is drawn no larger than decorationSize, and smaller if the icon's own size for
        // this mode and state is smaller.
        const QSize size = option.decorationSize.boundedTo(cell.icon.actualSize(option.decorationSize, mode, state));
        const int width = size.width() + 2 * margin;
        const QRect iconRect = QStyle::alignedRect(Qt::LeftToRight, option.decorationAlignment, size,
                                                   QRect(left, rect.top(), width, rect.height()));
        cell.icon.paint(painter, iconRect, option.decorationAlignment, mode, state);
        left += width;
    }
    // Background, check box and icon are already drawn when the text is empty.
    if (cell.text.isEmpty())
        return;

    // The text in one line, elided at the right when it does not fit, placed as a text layout
    // of the cell's alignment places it.
    Face &face = this->face(option, cell.bold);
    const QRect textRect(left + margin, rect.top(), rect.right() + 1 - margin - (left + margin), rect.height());
    const int available = textRect.width();
    const Qt::Alignment alignment = QStyle::visualAlignment(Qt::LeftToRight, cell.alignment);
    QString shown = cell.text;
    // The cached width serves the common case; only an overflowing text is elided and measured
    // anew.
    qreal advance = face.advance(shown);
    if (advance > available) {
        shown = face.metrics.elidedText(cell.text, Qt::ElideRight, available);
        advance = face.metrics.horizontalAdvance(shown);
    }
    const int lineHeight = qCeil(face.metrics.height()); // a text line's height is whole pixels
    int top = textRect.top();
    if ((alignment & Qt::AlignVCenter) == Qt::AlignVCenter)
        top += textRect.height() / 2 - lineHeight / 2;
    else if ((alignment & Qt::AlignBottom) == Qt::AlignBottom)
        top += textRect.height() - lineHeight;
    qreal x = textRect.left();
    // With 100 pixels available and a text 40 wide, right alignment starts at 60 and centring at
    // 30.
    if (alignment & Qt::AlignRight)
        x += available - advance;
    else if (alignment & Qt::AlignHCenter)
        x += (available - advance) / 2;

    // Selection wins over the cell's colour, which wins over the palette's text colour.
    const QColor colour = selected ? option.palette.color(group, QPalette::HighlightedText)
                          : cell.colour.isValid() ? cell.colour
                                                  : option.palette.color(group, QPalette::Text);
    const QPen oldPen = painter->pen();
    painter->setPen(colour);
    // The font is swapped only when it differs; pen and font are put back afterwards so the
    // painter leaves as it came.
    const bool fontChanged = painter->font() != face.font;
    const QFont oldFont = fontChanged ? painter->font() : QFont();
    if (fontChanged)
        painter->setFont(face.font);
    // After eliding, the width still exceeds the room only when not even the ellipsis fits; the
    // text is then clipped to the cell inside save and restore.
    const bool clip = advance > available; // not even the ellipsis fits
    if (clip) {
        painter->save();
        painter->setClipRect(rect);
    }
    // The baseline lies one ascent below the line's top.
    painter->drawText(QPointF(x, top + face.metrics.ascent()), shown);
    if (clip)
        painter->restore();
    if (fontChanged)
        painter->setFont(oldFont);
    painter->setPen(oldPen);
}

} // namespace marvane
