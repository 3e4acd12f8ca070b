#pragma once
// The store of a report list: header captions and keyed rows whose cells carry text, a text
// colour and a bold flag; each row has a check state, a tag and a small-icon id. The terminal
// reads its rows back at once; views only show them.
//
// A cell holds a text or a figure: a number with its shape (money, price, ...), whose text is
// made when a reader or a view asks for it, so that rows nobody looks at cost no text, and
// whose number is read back without reading a text. A row can also carry a handle, a number
// of its owner's choosing (a ticket, a session) that finds it without making a key text.
//
// Positions count from 1; column 0 is the row's own text, columns 1.. its further cells. A key
// is unique without regard to letter case. A bad position or column raises a Fault (Subscript).
//
// Writes change the store at once and are announced in batches (RefreshScheduler): one
// dataChanged over the changed span per batch. Inserted and removed rows are announced when
// they happen; a bulk load is announced as one reset.

#include "terminal/shell/number_shape.h"
#include "terminal/shell/refresh_scheduler.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace marvane {

class ReportModel final : public QAbstractTableModel, private RefreshClient
{
    Q_OBJECT

public:
    explicit ReportModel(RefreshScheduler &scheduler, QObject *parent = nullptr);
    ~ReportModel() override;

    // --- columns and options
    void setHeaders(const QStringList &captions);
    QStringList headers() const { return m_headers; }
    void setCheckBoxes(bool on);
    bool checkBoxes() const { return m_checkBoxes; }
    // The small icons, by id from 1 (the image list of the rows).
    void setIconList(const QList<QIcon> &icons);
    // The text alignment of a column's cells (left and vertically centred unless set).
    void setColumnAlignment(int column, Qt::Alignment alignment);

    // --- rows
    int count() const { return int(m_rows.size()); }
    // Adds a row at `position` (1 = top; 0 or count() + 1 = the end) and returns its position,
    // or 0 when the key is already there (nothing changes then). A position beyond the end
    // raises a Fault (Subscript).
    int add(const QString &key, const QString &text = {}, int position = 0);
    // The row's position, 0 when no row has the key. O(1).
    int position(const QString &key) const;
    bool contains(const QString &key) const { return position(key) != 0; }
    QString key(int position) const;
    // Gives the row another key, in place, keeping all it holds; false (nothing changes) when
    // another row has that key. O(1).
    bool setKey(int position, const QString &key);
    // Makes the row a new one with that key and text, in place: what remove and add at the
    // same position leave, announced as a change of the row. False (nothing changes) when
    // another row has that key.
    bool renew(int position, const QString &key, const QString &text);
    void remove(int position);
    bool remove(const QString &key); // false when there was no such row
    // Moves the row at `from` to `to` (positions as they stand before the move), keeping all it
    // holds: key, handle, cells, check and tag. It costs the rows between the two places, not
    // the whole list, so bringing a row near the top back to the top stays cheap however long
    // the list. Announced as a reset, or with the bulk load that is open.
    void move(int from, int to);
    void clear();

    // --- handles: at most one per row and one row per handle. A removed or renewed row, and
    // every row at clear, loses its handle.
    // Gives the row that handle (replacing its own); false (nothing changes) when another row
    // has it.
    bool setHandle(int position, qint64 handle);
    // The position of the row with that handle, 0 when none. O(1).
    int handlePosition(qint64 handle) const;
    std::optional<qint64> handle(int position) const;
    // From now on a row whose key is that letter and a whole number in its usual decimal form
    // ("T1042", "C7") gets the number as its handle when it is added, renewed or re-keyed, so
    // that a list keyed by ticket or session is found by the number alone.
    void setKeyHandles(QChar letter);

    // --- rows by account: the rows whose cell in the account column holds a whole number are
    // found by that number without a walk over every row (a login of many accounts reloads one
    // book per account, and a logout takes one account's rows out of tens of thousands). Kept
    // through every write of that column, add, removal, renewal and clear.
    // The column whose figure is the row's account; -1 (the default): none.
    void setAccountColumn(int column);
    // The positions of the rows whose account cell reads that number (as number() reads it),
    // in ascending order.
    QList<int> accountRows(qint64 account) const;

    // --- cells (column 0: the row's text)
    // A figure's text is made here, with its shape.
    QString text(int position, int column = 0) const;
    void setText(int position, int column, const QString &text);
    // Makes the cell a figure: the value with its shape (a written text goes).
    void setNumber(int position, int column, double value, NumberShape shape);
    // A figure whose text is given rather than made from its value (a sum whose exact cents the
    // value cannot carry): it reads and sorts as the value and shows the text.
    void setNumber(int position, int column, double value, NumberShape shape, const QString &shownText);
    // A figure's number as its text shows it (NumberShape::shown); none for a text cell.
    std::optional<double> number(int position, int column) const;
    // setText on every row, in one pass over the rows (a pane that clears a column of
    // thousands of rows at every login would otherwise look each row up).
    void setColumnText(int column, const QString &text);
    // An invalid colour, or black, is the palette's text colour.
    QColor textColor(int position, int column) const;
    void setTextColor(int position, int column, const QColor &colour);
    bool bold(int position, int column) const;
    void setBold(int position, int column, bool on);

    // --- row attributes
    // A check set here raises no itemCheck; only the operator's toggles in a view do.
    bool checked(int position) const;
    void setChecked(int position, bool on);
    // setChecked on every row, in one pass.
    void setAllChecked(bool on);
    QString tag(int position) const;
    void setTag(int position, const QString &tag);
    int smallIcon(int position) const;
    void setSmallIcon(int position, int id);

    // --- a count of the rows that pass a test, kept where the cells are written: the test is
    // asked again for a row when it is added and whenever a cell of one of `columns` changes.
    // Replaces any earlier counter.
    using RowTest = std::function<bool(const ReportModel &model, int position)>;
    void setRowCounter(const QList<int> &columns, RowTest test);
    int countedRows() const { return m_counted; }

    // A BulkLoad lives, or a load until the end of the batch is open.
    bool loading() const { return m_bulk > 0; }
    // Opens a bulk load that ends with the current batch (nothing when one is open already): a
    // load that comes in many pieces within one batch, such as the books of hundreds of
    // accounts at their login, reaches the views as one reset rather than one per piece, each
    // of which would re-sort and re-measure every row.
    void loadUntilBatchEnd();
    // While a BulkLoad lives, adds and removals are not announced one by one: the whole load
    // is announced as one reset when the last BulkLoad ends.
    class [[nodiscard]] BulkLoad
    {
    public:
        explicit BulkLoad(ReportModel &model);
        ~BulkLoad();
        BulkLoad(const BulkLoad &) = delete;
        BulkLoad &operator=(const BulkLoad &) = delete;

    private:
        ReportModel &m_model;
    };

    // --- the item model
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The operator toggled the check of the row at this position.
    void itemCheck(int position);

private:
    friend class ReportSortModel;

    struct Cell
    {
        QString text; // a text cell's text; for a figure, a text given in place of its own
        QColor colour; // invalid: the palette's text colour
        bool bold = false;
        bool figure = false; // holds value and shape rather than a text
        NumberShape shape = NumberShape::plain();
        double value = 0;
        // The sort key (for a figure, the number it shows), worked out on first use after a
        // write.
        enum class SortKind : char { Unknown, Number, Text };
        mutable SortKind sortKind = SortKind::Unknown;
        mutable double number = 0;

        QString shownText() const { return figure && text.isNull() ? shape.text(value) : text; }
        // Whether the cell shows that text without being a figure.
        bool holdsText(const QString &t) const { return !figure && text == t; }
    };
    struct Row
    {
        QString key;
        std::vector<Cell> cells; // grows on demand up to the column count
        bool checked = false;
        QString tag;
        int icon = 0;
        // 0-based place in m_rows, as last numbered: exact before m_numbered, possibly old from
        // there on (read it through indexOf).
        mutable int index = 0;
        bool counted = false; // passes the row counter's test
        bool hasHandle = false;
        qint64 handle = 0;
        // The account's rows are linked among themselves, the first one in m_byAccount.
        bool hasAccount = false;
        qint64 account = 0;
        Row *previousOfAccount = nullptr;
        Row *nextOfAccount = nullptr;
    };

    Row &row(int position);
    const Row &row(int position) const;
    // position - 1, after checking the position.
    int checkedIndex(int position) const;
    // The row's 0-based place. Inserts and removals leave the later rows' numbers old rather
    // than renumbering every one of them (a book reloaded row by row would cost the square
    // of the rows); a look-up numbers the old ones up to the row it wants, once.
    int indexOf(const Row &r) const;
    Cell &cell(int position, int column);
    const Cell *cellOrNull(int index, int column) const;
    void checkColumn(int column) const;
    int columns() const { return std::max(1, int(m_headers.size())); }
    void markChanged(int index, int column);
    // What follows a cell's new content: the announcement, the account index, the row counts.
    void cellWritten(int position, int column);
    void beginBulk();
    void endBulk();
    void flushChanges() override;
    void recount(Row &r, int position);
    void dropHandle(Row &r);
    void handleFromKey(Row &r);
    // Files the row under the account its account cell reads now (or under none).
    void fileAccount(Row &r);
    void unfileAccount(Row &r);
    void refileAccounts();
    // Sorting: numbers by value and before texts; texts without letter case.
    bool sortsBefore(int leftIndex, int rightIndex, int column) const;

    RefreshScheduler &m_scheduler;
    QStringList m_headers;
    QList<QIcon> m_icons;
    QHash<int, Qt::Alignment> m_alignments;
    bool m_checkBoxes = false;
    std::vector<std::unique_ptr<Row>> m_rows;
    mutable int m_numbered = 0; // rows [0, m_numbered) hold their exact index
    // A key that finds its row without regard to letter case: compared and hashed through
    // its case-folded characters, so that a lookup makes no folded copy of the key.
    struct RowKey
    {
        QString text;
        static bool same(QStringView left, QStringView right);
        static size_t hash(QStringView key, size_t seed);
        friend bool operator==(const RowKey &left, const RowKey &right) { return same(left.text, right.text); }
        friend size_t qHash(const RowKey &key, size_t seed = 0) { return hash(key.text, seed); }
    };
    QHash<RowKey, Row *> m_byKey;
    QHash<qint64, Row *> m_byHandle;
    QChar m_handleLetter; // null: handles are given, not read from keys
    int m_accountColumn = -1;
    QHash<qint64, Row *> m_byAccount; // the first row of each account
    int m_bulk = 0;
    bool m_batchLoad = false; // loadUntilBatchEnd's load is open
    QList<int> m_countedColumns;
    RowTest m_rowTest;
    int m_counted = 0;
    // The changed span since the last batch (0-based rows and columns); first > last: none.
    int m_firstRow = 0, m_lastRow = -1, m_firstColumn = 0, m_lastColumn = -1;
};

} // namespace marvane
