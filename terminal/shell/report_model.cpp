/*
 * Keeps the rows of a report table behind a Qt model and announces its writes in batches. Rows
 * live in m_rows and are also found through three hashes: by case-folded key, by handle, and by
 * account, where each hash entry heads a linked list of that account's rows. A row's 0-based place
 * is numbered lazily, with m_numbered marking how far the stored numbers are exact. Each cell
 * write widens one changed rectangle; the first write of a batch asks the scheduler for
 * flushChanges, which emits a single dataChanged over the rectangle. While m_bulk is above zero,
 * single announcements are skipped and the outermost load ends as one model reset.
 */
#include "terminal/shell/report_model.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <utility>

namespace marvane {

namespace {

// The case-folded characters of a key, one code point at a time, as QString::toCaseFolded
// gives them.
class FoldedChars
{
public:
    explicit FoldedChars(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_at >= m_text.size(); }
    // Letters A–Z are folded by hand, and every other code point goes through QChar::toCaseFolded.
    // A high surrogate followed by a low one is joined into one code point before folding, so "𝐀"
    // is folded as a single character and not as two halves.
    char32_t next()
    {
        char32_t c = m_text[m_at++].unicode();
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
        if (QChar::isHighSurrogate(c) && m_at < m_text.size() && m_text[m_at].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text[m_at++].unicode());
        return QChar::toCaseFolded(c);
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// Never returns, so a caller may go on as if the position were valid. The Fault carries the
// position that was asked for.
[[noreturn]] void badPosition(int position)
{
    throw platform::Fault(platform::FaultKind::Subscript,
                          QStringLiteral("No list row at position %1").arg(position));
}

} // namespace

// Must agree with hash(): two keys that are the same here must hash equally. Equal code units are
// skipped, and ASCII mismatches are folded on the spot: "T1042" against "t1042" differs only at
// 'T'/'t', which both fold to 't', so the keys are the same.
bool ReportModel::RowKey::same(QStringView left, QStringView right)
{
    // Folding keeps every character in its plane: keys of other lengths differ.
    if (left.size() != right.size())
        return false;
    const char16_t *const l = left.utf16();
    const char16_t *const r = right.utf16();
    for (qsizetype i = 0; i < left.size(); ++i) {
        char16_t a = l[i];
        char16_t b = r[i];
        if (a == b)
            continue;
        // Either unit is past ASCII. Folding restarts from the first character because i may sit
        // on the second half of a surrogate pair whose first half already matched.
        if ((a | b) >= 0x80) {
            // Past ASCII: character by character from the start (a pair's halves belong together).
            FoldedChars lc(left), rc(right);
            while (!lc.atEnd() && !rc.atEnd()) {
                if (lc.next() != rc.next())
                    return false;
            }
            return lc.atEnd() && rc.atEnd();
        }
        if (a >= u'A' && a <= u'Z')
            a += u'a' - u'A';
        if (b >= u'A' && b <= u'Z')
            b += u'a' - u'A';
        if (a != b)
            return false;
    }
    return true;
}

// Mixes the folded code points as folded * 31 + c and then passes the sum through qHash with the
// seed. Because it folds the way same() does, "T1042" and "t1042" give one hash.
size_t ReportModel::RowKey::hash(QStringView key, size_t seed)
{
    size_t folded = seed;
    for (FoldedChars chars(key); !chars.atEnd();)
        folded = folded * 31 + chars.next();
    return qHash(folded, seed);
}

// The scheduler is held by reference, so it must outlive the model.
ReportModel::ReportModel(RefreshScheduler &scheduler, QObject *parent)
    : QAbstractTableModel(parent), m_scheduler(scheduler)
{
}

ReportModel::~ReportModel()
{
    // Stops the scheduler from calling flushChanges on a model that is gone.
    m_scheduler.withdraw(this);
}

// --- columns and options

void ReportModel::setHeaders(const QStringList &captions)
{
    // With the same number of columns, only the captions change, so no reset is needed. With an
    // empty list the range 0..-1 would be invalid, so no signal is sent.
    if (captions.size() == m_headers.size()) {
        m_headers = captions;
        if (!captions.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(captions.size()) - 1);
        return;
    }
    // Cells beyond the new column count are cut off, but one is always kept because columns() is
    // never below 1. Going from 5 captions to 2 trims a 4-cell row to 2; going to none trims it to
    // 1.
    beginResetModel();
    m_headers = captions;
    for (auto &r : m_rows) {
        if (r->cells.size() > size_t(captions.size()))
            r->cells.resize(std::max<size_t>(1, captions.size()));
    }
    refileAccounts(); // the account column may have gone
    m_lastRow = -1;
    endResetModel();
}

void ReportModel::setCheckBoxes(bool on)
{
    if (on == m_checkBoxes)
        return;
    beginResetModel();
    m_checkBoxes = on;
    endResetModel();
}

void ReportModel::setIconList(const QList<QIcon> &icons)
{
    m_icons = icons;
    // Only column 0 shows an icon (see data), so only that column is announced.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::DecorationRole});
}

void ReportModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    checkColumn(column);
    m_alignments.insert(column, alignment);
    if (!m_rows.empty())
        emit dataChanged(index(0, column), index(count() - 1, column), {Qt::TextAlignmentRole});
}

// --- rows

int ReportModel::add(const QString &key, const QString &text, int position)
{
    // Valid positions are 1..size+1, and 0 means the end. With 3 rows, position 0 becomes 4 and
    // the row goes in at index 3.
    const int size = count();
    if (position == 0)
        position = size + 1;
    if (position < 1 || position > size + 1)
        badPosition(position);
    const RowKey folded{key};
    // A key matching an existing one in any letter case returns 0 before anything changes.
    if (m_byKey.contains(folded))
        return 0;

    auto r = std::make_unique<Row>();
    r->key = key;
    r->cells.resize(1);
    r->cells[0].text = text;
    const int at = position - 1;
    if (!m_bulk)
        beginInsertRows({}, at, at);
    r->index = at;
    m_byKey.insert(folded, r.get());
    // These hashes index the Row pointer, not its position, so they can be filled before the row
    // is placed.
    handleFromKey(*r);
    fileAccount(*r);
    m_rows.insert(m_rows.begin() + at, std::move(r));
    // The rows after it have moved down one place.
    m_numbered = std::min(m_numbered, at);
    if (m_numbered == at)
        ++m_numbered;
    // Shifts the pending changed span so that it still covers the rows that were marked, which
    // have now moved down. An insert inside the span widens it by one.
    if (m_lastRow >= m_firstRow) {
        if (at <= m_firstRow) {
            ++m_firstRow;
            ++m_lastRow;
        } else if (at <= m_lastRow) {
            ++m_lastRow;
        }
    }
    if (!m_bulk)
        endInsertRows();
    // Runs after endInsertRows because the test reads the model by position.
    if (m_rowTest)
        recount(*m_rows[size_t(at)], position);
    return position;
}

int ReportModel::position(const QString &key) const
{
    const Row *r = m_byKey.value(RowKey{key});
    return r ? indexOf(*r) + 1 : 0;
}

QString ReportModel::key(int position) const
{
    return row(position).key;
}

// The row may take its own key again in another letter case, since holder is then the row itself.
bool ReportModel::setKey(int position, const QString &key)
{
    Row &r = row(position);
    const RowKey folded{key};
    const Row *holder = m_byKey.value(folded);
    if (holder && holder != &r)
        return false;
    // The old entry is removed before the new one is inserted. When the two keys fold alike, the
    // reverse order would delete the entry just added.
    m_byKey.remove(RowKey{r.key});
    m_byKey.insert(folded, &r);
    r.key = key;
    // When key handles are on, this drops whatever handle the row had, including one given by
    // setHandle.
    handleFromKey(r);
    return true;
}

bool ReportModel::renew(int position, const QString &key, const QString &text)
{
    if (!setKey(position, key))
        return false;
    Row &r = row(position);
    // Leaves one fresh cell, so the row has no figure and fileAccount below unfiles it.
    r.cells.assign(1, Cell{});
    r.cells[0].text = text;
    // Needed even when key handles are off, because handleFromKey then returns without dropping
    // anything.
    dropHandle(r);
    handleFromKey(r);
    fileAccount(r);
    r.checked = false;
    r.tag.clear();
    r.icon = 0;
    // Marking column 0 and the last column makes the batch's span cover the whole row.
    markChanged(position - 1, 0);
    markChanged(position - 1, std::max(0, columnCount() - 1));
    recount(r, position);
    return true;
}

void ReportModel::remove(int position)
{
    const int at = position - 1;
    // The count is adjusted before the row is validated and erased. row() throws on a bad position
    // before anything has changed.
    if (row(position).counted)
        --m_counted;
    if (!m_bulk)
        beginRemoveRows({}, at, at);
    m_byKey.remove(RowKey{m_rows[at]->key});
    dropHandle(*m_rows[at]);
    unfileAccount(*m_rows[at]);
    m_rows.erase(m_rows.begin() + at);
    // Every row from `at` on moved up one place, so their stored numbers are no longer exact.
    m_numbered = std::min(m_numbered, at);
    if (m_lastRow >= m_firstRow) {
        if (at < m_firstRow) {
            --m_firstRow;
            --m_lastRow;
        } else if (at <= m_lastRow) {
            --m_lastRow; // the span may now be wider than needed, never narrower
        }
    }
    if (!m_bulk)
        endRemoveRows();
}

void ReportModel::move(int from, int to)
{
    const int at = checkedIndex(from);
    const int target = checkedIndex(to);
    if (at == target)
        return;
    // The BulkLoad turns the move into a reset. Its end also clears the changed span, so the span
    // is not shifted here.
    const BulkLoad announced(*this);
    const int first = std::min(at, target), last = std::max(at, target);
    const auto begin = m_rows.begin();
    // Moving from 5 to 2 (indexes 4 to 1) rotates [1,5) so that index 4 comes first and rows 1–3
    // move down. Moving from 2 to 5 rotates index 1 to the end of [1,5).
    if (at > target)
        std::rotate(begin + target, begin + at, begin + at + 1);
    else
        std::rotate(begin + at, begin + at + 1, begin + target + 1);
    // Only the rows between the two places changed their place.
    for (int i = first; i <= last; ++i)
        m_rows[size_t(i)]->index = i;
    // Only when the exact prefix already reaches `first` can it grow past the renumbered rows. A
    // gap of old numbers before `first` would otherwise be counted as exact.
    if (m_numbered >= first)
        m_numbered = std::max(m_numbered, last + 1);
}

bool ReportModel::remove(const QString &key)
{
    const int at = position(key);
    if (at == 0)
        return false;
    remove(at);
    return true;
}

void ReportModel::clear()
{
    if (!m_bulk)
        beginResetModel();
    // Handles, accounts and row counts all go with the rows, and the changed span is dropped
    // because the reset covers it.
    m_rows.clear();
    m_byKey.clear();
    m_byHandle.clear();
    m_byAccount.clear();
    m_numbered = 0;
    m_counted = 0;
    m_lastRow = -1;
    if (!m_bulk)
        endResetModel();
}

// --- handles

bool ReportModel::setHandle(int position, qint64 handle)
{
    Row &r = row(position);
    // The row may be given the handle it already holds. dropHandle below removes its old handle
    // before the new one is filed.
    const Row *holder = m_byHandle.value(handle);
    if (holder && holder != &r)
        return false;
    dropHandle(r);
    r.hasHandle = true;
    r.handle = handle;
    m_byHandle.insert(handle, &r);
    return true;
}

int ReportModel::handlePosition(qint64 handle) const
{
    const Row *r = m_byHandle.value(handle);
    return r ? indexOf(*r) + 1 : 0;
}

std::optional<qint64> ReportModel::handle(int position) const
{
    const Row &r = row(position);
    return r.hasHandle ? std::optional<qint64>(r.handle) : std::nullopt;
}

void ReportModel::setKeyHandles(QChar letter)
{
    m_handleLetter = letter;
}

void ReportModel::handleFromKey(Row &r)
{
    if (m_handleLetter.isNull())
        return;
    // The handle is dropped before the key is checked, so a key that no longer fits leaves the row
    // without a handle.
    dropHandle(r); // a handle read from the former key
    const QString &key = r.key;
    // Keys of more than 20 characters, or without the letter followed by at least one character,
    // are never read.
    if (key.size() < 2 || key.size() > 20 || key[0] != m_handleLetter)
        return;
    // The usual decimal form only, so that no two keys give one number: no "+", no leading zero.
    qsizetype at = 1;
    const bool negative = key[at] == u'-';
    if (negative)
        ++at;
    // Rejects "T-", "T-0" and "T07". "T0" passes because the zero is the last character.
    if (at >= key.size() || (key[at] == u'0' && (negative || at + 1 < key.size())))
        return;
    bool ok = false;
    const qint64 number = QStringView(key).mid(at).toLongLong(&ok);
    // Accepts digits only after the sign, so anything else that toLongLong might take is turned
    // away. A failed parse also leaves ok false.
    for (qsizetype i = at; ok && i < key.size(); ++i)
        ok = key[i] >= u'0' && key[i] <= u'9';
    if (!ok)
        return;
    const qint64 handle = negative ? -number : number;
    // A handle that another row already holds is not taken from it: this row simply gets none.
    if (!m_byHandle.contains(handle)) {
        r.hasHandle = true;
        r.handle = handle;
        m_byHandle.insert(handle, &r);
    }
}

void ReportModel::dropHandle(Row &r)
{
    if (r.hasHandle)
        m_byHandle.remove(r.handle);
    r.hasHandle = false;
}

// --- rows by account

void ReportModel::setAccountColumn(int column)
{
    m_accountColumn = column;
    refileAccounts();
}

QList<int> ReportModel::accountRows(qint64 account) const
{
    QList<int> positions;
    // The list runs in reverse filing order, not by position, hence the sort.
    for (const Row *r = m_byAccount.value(account); r; r = r->nextOfAccount)
        positions << indexOf(*r) + 1;
    std::sort(positions.begin(), positions.end());
    return positions;
}

void ReportModel::fileAccount(Row &r)
{
    // The number as number() reads it: a figure's shown value, when it is whole.
    std::optional<qint64> account;
    if (m_accountColumn >= 0 && size_t(m_accountColumn) < r.cells.size()) {
        const Cell &c = r.cells[size_t(m_accountColumn)];
        const double shown = c.figure ? c.shape.shown(c.value) : 0;
        // The value must be finite and whole. The 2^62 bound keeps the cast in range: a shown
        // 1042.0 files as 1042, while 10.5 or a text cell files nowhere.
        if (c.figure && std::isfinite(shown) && std::trunc(shown) == shown && std::abs(shown) < 0x1p62)
            account = qint64(shown);
    }
    // An unchanged account keeps the row where it is in its list.
    if (r.hasAccount && account == r.account)
        return;
    unfileAccount(r);
    if (!account)
        return;
    r.hasAccount = true;
    r.account = *account;
    // operator[] makes an empty head for a new account. The row is linked in front of the head, in
    // O(1).
    Row *&first = m_byAccount[*account];
    r.nextOfAccount = first;
    if (first)
        first->previousOfAccount = &r;
    first = &r;
}

void ReportModel::unfileAccount(Row &r)
{
    if (!r.hasAccount)
        return;
    // A row with no previous is the head, so the head moves to the next row, or the account's
    // entry goes when the row was alone.
    if (r.previousOfAccount)
        r.previousOfAccount->nextOfAccount = r.nextOfAccount;
    else if (r.nextOfAccount)
        m_byAccount[r.account] = r.nextOfAccount;
    else
        m_byAccount.remove(r.account);
    if (r.nextOfAccount)
        r.nextOfAccount->previousOfAccount = r.previousOfAccount;
    r.hasAccount = false;
    r.previousOfAccount = r.nextOfAccount = nullptr;
}

void ReportModel::refileAccounts()
{
    // The map is cleared first, so the links are reset directly; unfileAccount would write into
    // the emptied map.
    m_byAccount.clear();
    for (auto &r : m_rows) {
        r->hasAccount = false;
        r->previousOfAccount = r->nextOfAccount = nullptr;
        fileAccount(*r);
    }
}

// --- cells

QString ReportModel::text(int position, int column) const
{
    checkColumn(column);
    const Cell *c = cellOrNull(checkedIndex(position), column);
    return c ? c->shownText() : QString();
}

void ReportModel::cellWritten(int position, int column)
{
    markChanged(position - 1, column);
    // The account index and the row counter are only touched when the written column feeds them.
    if (column == m_accountColumn)
        fileAccount(row(position));
    if (m_rowTest && m_countedColumns.contains(column))
        recount(row(position), position);
}

void ReportModel::setText(int position, int column, const QString &text)
{
    Cell &c = cell(position, column);
    // Writing the same text to a text cell announces nothing, while a figure cell is always turned
    // into text.
    if (c.holdsText(text))
        return;
    c.text = text;
    c.figure = false;
    c.sortKind = Cell::SortKind::Unknown;
    cellWritten(position, column);
}

void ReportModel::setNumber(int position, int column, double value, NumberShape shape)
{
    Cell &c = cell(position, column);
    // Equal values show equal texts (NaN never equals itself: it is written each time).
    if (c.figure && c.shape == shape && c.value == value && c.text.isNull())
        return;
    c.figure = true;
    c.shape = shape;
    c.value = value;
    c.text = QString();
    c.sortKind = Cell::SortKind::Unknown;
    cellWritten(position, column);
}

void ReportModel::setNumber(int position, int column, double value, NumberShape shape, const QString &shownText)
{
    Cell &c = cell(position, column);
    if (c.figure && c.shape == shape && c.value == value && c.text == shownText && !c.text.isNull())
        return;
    c.figure = true;
    c.shape = shape;
    c.value = value;
    // A null text would read as "use the made text" in shownText, so it is stored as empty.
    // Passing QString() therefore shows an empty cell, not the shape's text.
    c.text = shownText.isNull() ? QStringLiteral("") : shownText;
    c.sortKind = Cell::SortKind::Unknown;
    cellWritten(position, column);
}

std::optional<double> ReportModel::number(int position, int column) const
{
    checkColumn(column);
    const Cell *c = cellOrNull(checkedIndex(position), column);
    if (!c || !c->figure)
        return std::nullopt;
    // A figure's sort key is the number it shows: worked out once after each write (a price
    // wave reads a net total row's price once per position of its symbol).
    if (c->sortKind != Cell::SortKind::Number) {
        // Cached in the cell's mutable fields, shared with sortsBefore, until the next write
        // resets sortKind.
        c->number = c->shape.shown(c->value);
        c->sortKind = Cell::SortKind::Number;
    }
    return c->number;
}

void ReportModel::setColumnText(int column, const QString &text)
{
    checkColumn(column);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row &r = *m_rows[i];
        // A cell not made yet reads as empty.
        const bool same = size_t(column) < r.cells.size() ? r.cells[size_t(column)].holdsText(text) : text.isEmpty();
        if (!same)
            setText(int(i) + 1, column, text);
    }
}

void ReportModel::setRowCounter(const QList<int> &columns, RowTest test)
{
    m_countedColumns = columns;
    m_rowTest = std::move(test);
    // Every row starts uncounted, so recount adds one for each row that passes. A null test counts
    // nothing.
    m_counted = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->counted = false;
        recount(*m_rows[i], int(i) + 1);
    }
}

void ReportModel::recount(Row &r, int position)
{
    const bool passes = m_rowTest && m_rowTest(*this, position);
    if (passes != r.counted)
        m_counted += passes ? 1 : -1;
    r.counted = passes;
}

QColor ReportModel::textColor(int position, int column) const
{
    checkColumn(column);
    const Cell *c = cellOrNull(checkedIndex(position), column);
    return c ? c->colour : QColor();
}

void ReportModel::setTextColor(int position, int column, const QColor &colour)
{
    // Black is the ordinary text colour, which the palette gives (light on the dark theme).
    const QColor stored = colour == QColor(Qt::black) ? QColor() : colour;
    Cell &c = cell(position, column);
    if (c.colour == stored)
        return;
    c.colour = stored;
    markChanged(position - 1, column);
}

bool ReportModel::bold(int position, int column) const
{
    checkColumn(column);
    const Cell *c = cellOrNull(checkedIndex(position), column);
    return c && c->bold;
}

void ReportModel::setBold(int position, int column, bool on)
{
    Cell &c = cell(position, column);
    if (c.bold == on)
        return;
    c.bold = on;
    markChanged(position - 1, column);
}

// --- row attributes

bool ReportModel::checked(int position) const
{
    return row(position).checked;
}

void ReportModel::setChecked(int position, bool on)
{
    Row &r = row(position);
    if (r.checked == on)
        return;
    r.checked = on;
    // Column 0 is announced because the check box is drawn there. No itemCheck is raised.
    markChanged(position - 1, 0);
}

void ReportModel::setAllChecked(bool on)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->checked != on)
            setChecked(int(i) + 1, on);
    }
}

QString ReportModel::tag(int position) const
{
    return row(position).tag;
}

void ReportModel::setTag(int position, const QString &tag)
{
    // The tag is not shown by data, so nothing is announced.
    row(position).tag = tag;
}

int ReportModel::smallIcon(int position) const
{
    return row(position).icon;
}

void ReportModel::setSmallIcon(int position, int id)
{
    Row &r = row(position);
    if (r.icon == id)
        return;
    r.icon = id;
    markChanged(position - 1, 0);
}

// --- bulk loads

ReportModel::BulkLoad::BulkLoad(ReportModel &model) : m_model(model)
{
    m_model.beginBulk();
}

ReportModel::BulkLoad::~BulkLoad()
{
    m_model.endBulk();
}

void ReportModel::beginBulk()
{
    // Loads nest, and only the outermost one begins the reset.
    if (m_bulk++ == 0)
        beginResetModel();
}

void ReportModel::endBulk()
{
    if (--m_bulk == 0) {
        // Runs before endResetModel, so a write made by a slot of the reset starts a fresh span.
        m_lastRow = -1; // the reset covers every write of the load
        endResetModel();
    }
}

void ReportModel::loadUntilBatchEnd()
{
    if (m_batchLoad)
        return;
    // Writes before it may have asked for this batch already; a client asks once.
    const bool asked = m_lastRow >= m_firstRow;
    m_batchLoad = true;
    beginBulk();
    if (!asked)
        m_scheduler.request(this);
}

// --- the item model

int ReportModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int ReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ReportModel::data(const QModelIndex &index, int role) const
{
    // A row past the end yields nothing. A column past the row's cells reads through a null cell.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &r = *m_rows[size_t(index.row())];
    const Cell *c = cellOrNull(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c ? c->shownText() : QString();
    case Qt::ForegroundRole:
        return c && c->colour.isValid() ? QVariant(c->colour) : QVariant();
    case Qt::FontRole:
        // Only bold is set in the font, so QStyledItemDelegate resolves the rest against the
        // view's own font.
        if (c && c->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (const auto found = m_alignments.constFind(index.column()); found != m_alignments.cend())
            return QVariant(int(found.value()));
        return {};
    case Qt::CheckStateRole:
        if (m_checkBoxes && index.column() == 0)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // Icon ids count from 1, and 0 means none. Id 3 with two icons shows no decoration.
        if (index.column() == 0 && r.icon > 0 && r.icon <= m_icons.size())
            return m_icons[r.icon - 1];
        return {};
    default:
        return {};
    }
}

bool ReportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the operator's check toggles come in through here.
    if (role != Qt::CheckStateRole || !m_checkBoxes || !index.isValid() || index.column() != 0
        || index.row() >= count())
        return false;
    const int position = index.row() + 1;
    // A partial check counts as unchecked.
    const bool on = value.value<Qt::CheckState>() == Qt::Checked;
    // An unchanged check is accepted without raising itemCheck.
    if (row(position).checked == on)
        return true;
    setChecked(position, on);
    emit itemCheck(position);
    return true;
}

Qt::ItemFlags ReportModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- internals

ReportModel::Row &ReportModel::row(int position)
{
    if (position < 1 || position > count())
        badPosition(position);
    return *m_rows[size_t(position - 1)];
}

const ReportModel::Row &ReportModel::row(int position) const
{
    // Shares the position check with the non-const version.
    return const_cast<ReportModel *>(this)->row(position);
}

int ReportModel::checkedIndex(int position) const
{
    if (position < 1 || position > count())
        badPosition(position);
    return position - 1;
}

int ReportModel::indexOf(const Row &r) const
{
    // Fast path: the stored number still points at this row.
    if (size_t(r.index) < m_rows.size() && m_rows[size_t(r.index)].get() == &r)
        return r.index;
    // Every row before m_numbered holds its place, so this one lies further on: number the
    // rows up to it.
    for (size_t i = size_t(m_numbered); i < m_rows.size(); ++i) {
        m_rows[i]->index = int(i);
        if (m_rows[i].get() == &r) {
            m_numbered = int(i) + 1;
            return int(i);
        }
    }
    // The row must be one of m_rows. Every row reached through the hashes is.
    Q_UNREACHABLE();
    return 0;
}

void ReportModel::checkColumn(int column) const
{
    // Without the virtual columnCount(): every cell read and write passes here.
    if (column < 0 || column >= columns())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("No list column %1").arg(column));
}

// A write grows the cells up to that column, so a row holds cells only up to the highest column
// written.
ReportModel::Cell &ReportModel::cell(int position, int column)
{
    Row &r = row(position);
    checkColumn(column);
    if (r.cells.size() <= size_t(column))
        r.cells.resize(size_t(column) + 1);
    return r.cells[size_t(column)];
}

const ReportModel::Cell *ReportModel::cellOrNull(int index, int column) const
{
    // No position check: callers pass an index they have already validated.
    const Row &r = *m_rows[size_t(index)];
    return size_t(column) < r.cells.size() ? &r.cells[size_t(column)] : nullptr;
}

void ReportModel::markChanged(int index, int column)
{
    if (m_bulk)
        return; // the load's reset announces it
    // The first write of a batch starts the span and asks for a flush. Later writes only widen it.
    if (m_lastRow < m_firstRow) {
        m_firstRow = m_lastRow = index;
        m_firstColumn = m_lastColumn = column;
        m_scheduler.request(this);
        return;
    }
    m_scheduler.wrote();
    // The span is a rectangle: writes at (2,3) and (7,0) announce rows 2–7 and columns 0–3,
    // including cells that did not change.
    m_firstRow = std::min(m_firstRow, index);
    m_lastRow = std::max(m_lastRow, index);
    m_firstColumn = std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);
}

void ReportModel::flushChanges()
{
    // Closes the load that loadUntilBatchEnd opened. Its reset also clears the span.
    if (std::exchange(m_batchLoad, false))
        endBulk();
    if (m_bulk || m_lastRow < m_firstRow)
        return; // nothing, or a load whose reset will cover it
    const int first = m_firstRow;
    // Rows or columns may have been removed after being marked, so the span is clamped to what is
    // still there.
    const int last = std::min(m_lastRow, count() - 1);
    const int lastColumn = std::min(m_lastColumn, columnCount() - 1);
    // Cleared before the emit, so writes from slots start a new span and ask for a new flush.
    m_lastRow = -1;
    if (first <= last && m_firstColumn <= lastColumn)
        emit dataChanged(index(first, m_firstColumn), index(last, lastColumn));
}

bool ReportModel::sortsBefore(int leftIndex, int rightIndex, int column) const
{
    const auto keyOf = [this, column](int index) -> const Cell * {
        const Cell *c = cellOrNull(index, column);
        // Text cells that platform::isNumeric accepts sort by their number. The kind is cached
        // until the next write.
        if (c && c->sortKind == Cell::SortKind::Unknown) {
            if (c->figure) {
                c->number = c->shape.shown(c->value);
                c->sortKind = Cell::SortKind::Number;
            } else if (platform::isNumeric(c->text)) {
                c->number = platform::toDouble(c->text);
                c->sortKind = Cell::SortKind::Number;
            } else {
                c->sortKind = Cell::SortKind::Text;
            }
        }
        return c;
    };
    const Cell *l = keyOf(leftIndex);
    const Cell *r = keyOf(rightIndex);
    const bool lNumber = l && l->sortKind == Cell::SortKind::Number;
    const bool rNumber = r && r->sortKind == Cell::SortKind::Number;
    if (lNumber && rNumber)
        return l->number < r->number;
    // With "10", "9" and "abc", 9 sorts before 10 and both sort before "abc".
    if (lNumber != rNumber)
        return lNumber; // numbers before texts
    // A missing cell sorts as an empty text.
    return QString::compare(l ? l->text : QString(), r ? r->text : QString(), Qt::CaseInsensitive) < 0;
}

} // namespace marvane
