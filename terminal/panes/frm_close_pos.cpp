/*
 * Shows, for one chosen symbol, a grid of connected accounts with their open positions below them,
 * and turns the operator's ticks into close requests. CloseSymbols_Click rebuilds the whole grid
 * from the desk's accounts list and the Trade pane's open positions, while Add inserts single
 * account rows between rebuilds. A cell is ticked when its background is CheckedColour and
 * unticked when it is White, and ToggleCellMark flips between the two. Closing goes through a
 * question box: LblCheck_Click and MSH_Click ask, then closepos or close_single sends the
 * requests. searchpos and RefreshPrice write session status and live prices back into the Action
 * column, and column widths come from cached text measurements.
 */
#include "terminal/panes/frm_close_pos.h"

#include "platform/numbers.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/show_message.h"
#include "terminal/app/shell.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/app/question_box.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSet>

#include <iterator>

namespace marvane {

namespace {

// Grid column positions. Grid row 0 is the caption row, so account and position rows start at 1.
constexpr int AccountColumn = 0;
constexpr int StatusColumn = 1;
constexpr int AmountColumn = 2;
constexpr int ActionColumn = 3;
// Picture codes: action cells get ButtonPicture, and ToggleCellMark swaps EmptyPicture and
// TickedPicture as a cell is ticked or unticked.
constexpr int ButtonPicture = 101;
constexpr int TickedPicture = 104;
constexpr int EmptyPicture = 105;
const QString CloseText = QStringLiteral("Close");
const QString NothingTicked = QStringLiteral("There is no selected or open postions for this symbol");

// The accounts list's cells that the rebuild reads.
constexpr int AccountsStatusColumn = 2;
constexpr int AccountsAccountColumn = 3;
constexpr int AccountsNotesColumn = 4;

// Row 0 of every grid: each column's caption from GridCaptions, with no picture or colour set.
GridRow headerRow()
{
    GridRow row;
    for (int column = 0; column < ClosePosGrid::Columns; ++column)
        row.cells[size_t(column)].text = frmClosePos::GridCaptions[column];
    return row;
}

// Reads the text's leading number and rounds it to int32. Anything outside the int32 range, such
// as 30000000000, becomes 0, which callers treat as no account.
qint32 wholeNumber(QStringView text)
{
    const double number = platform::leadingNumber(text);
    return number >= -2147483648.0 && number <= 2147483647.0 ? platform::roundToInt32(number) : 0;
}

// Index of the first row whose Account cell is exactly the account's number text, starting after
// the caption row. It returns 0 when there is none, so a caller that adds 1 starts at row 1.
int indexOfAccount(const std::vector<GridRow> &rows, qint32 account)
{
    const QString number = platform::numberText(account);
    for (size_t row = 1; row < rows.size(); ++row) {
        if (rows[row].cells[AccountColumn].text == number)
            return int(row);
    }
    return 0;
}

// The cells of an account row.
void addAccountCells(GridRow &row, qint32 account)
{
    // Only the Account and Action cells are set. Status and Amount stay empty, and an empty
    // Account cell is what marks a position row elsewhere in this file.
    GridCell &number = row.cells[AccountColumn];
    number.text = platform::numberText(account);
    number.picture = EmptyPicture;
    number.pictureAlignment = 2;
    number.back = frmClosePos::White;
    GridCell &close = row.cells[ActionColumn];
    close.text = CloseText;
    close.picture = ButtonPicture;
    close.pictureAlignment = 1;
    close.back = frmClosePos::White;
}

} // namespace

// Caption order matches the column constants above.
const QStringList frmClosePos::GridCaptions = {"Account", "Status", "Amount", "Action"};

frmClosePos::frmClosePos(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , Label2(QStringLiteral("Symbol"), this)
    , CloseSymbols(this)
    , chkAllClients(this)
    , MSH(this, &terminal.refresh())
    , m_terminal(terminal)
    , m_lblCheck(new LabelButton(QStringLiteral("Close All Selected"), this))
    , MSHView(this)
{
    setObjectName(QStringLiteral("frmClosePos"));
    setMouseTracking(true);
    // No symbol is chosen until the operator chooses one: a load adds items and picks none.
    CloseSymbols.setPlaceholderText(QStringLiteral("Symbol"));
    // The grid starts as the caption row plus one empty row.
    clearGrid();
    MSHView.setModel(&MSH);
    MSHView.setItemDelegate(&m_delegate);
    MSHView.verticalHeader()->hide();
    MSHView.verticalHeader()->setDefaultSectionSize(20);
    MSHView.setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHView.setSelectionMode(QAbstractItemView::NoSelection);
    MSHView.setSortingEnabled(false);
    // The view's viewport events drive width refits, right-button tracking and clicks; see
    // eventFilter.
    MSHView.viewport()->installEventFilter(this);
    // The model's refill callback is the full rebuild for the chosen symbol.
    MSH.setRefill([this] { CloseSymbols_Click(); });
    // A rebuilt grid may hold longer texts than the columns were sized for.
    connect(&MSH, &QAbstractItemModel::modelReset, this, qOverload<>(&frmClosePos::fitColumns));
    connect(&CloseSymbols, &QComboBox::activated, this, [this] { CloseSymbols_Click(); });
    connect(&chkAllClients, &QCheckBox::toggled, this, [this] { chkAllClients_Click(); });
    connect(m_lblCheck, &LabelButton::clicked, this, &frmClosePos::LblCheck_Click);
    // Hovering lights the label button; mouseMoveEvent on the window turns it off again.
    connect(m_lblCheck, &LabelButton::hovered, this, [this] { m_terminal.LabelButtons().LightONButton(*m_lblCheck); });
    placeWidgets();
}

frmClosePos::~frmClosePos()
{
    MSHView.viewport()->removeEventFilter(this); // the grid goes before this window's end
}

void frmClosePos::setDisplayed(bool value)
{
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::ClosePositionPane, value);
}

// --- the rebuild

void frmClosePos::CloseSymbols_Click()
{
    // The grid is built in memory, in one pass over each list, and handed over once: account
    // rows in the reverse of the accounts list's order, each account's positions below its
    // first row in the reverse of the Trade order, positions of an account without a row under
    // the header.
    std::vector<qint32> shownAccounts;
    const ReportModel &accounts = m_terminal.desk().accountRows();
    // The accounts are walked from the last row up, which gives the reversed order. Accounts that
    // are not Connected, are noted Invalid account, or whose number reads as 0 are left out. An
    // account listed twice is kept twice.
    for (int row = accounts.count(); row >= 1; --row) {
        if (accounts.text(row, AccountsStatusColumn) == QLatin1String("Connected") &&
            accounts.text(row, AccountsNotesColumn) != QLatin1String("Invalid account")) {
            const qint32 account = wholeNumber(accounts.text(row, AccountsAccountColumn));
            if (account != 0)
                shownAccounts.push_back(account);
        }
    }
    // Used for membership tests only. A position whose account has no row here is filed under 0.
    const QSet<qint32> withRow(shownAccounts.begin(), shownAccounts.end());
    QHash<qint32, std::vector<GridRow>> positionsOf; // each in Trade order
    std::vector<GridRow> withoutRow;
    // Optional, so that when no position matches the symbol nothing equals it in the account loop
    // below.
    std::optional<qint32> lastAccount; // of the last position; 0 for one without an account row
    const QString symbol = CloseSymbols.currentText();
    const ReportModel &trades = m_terminal.frmTrade().lvwOpenPos;
    for (int row = 1; row <= trades.count(); ++row) {
        if (trades.text(row, frmTrade::SymbolColumn) != symbol)
            continue;
        qint32 account = wholeNumber(trades.text(row, frmTrade::AccountColumn));
        if (!withRow.contains(account))
            account = 0;
        GridRow position;
        GridCell &description = position.cells[StatusColumn];
        // The twelve leading blanks and the '#' before the Trade row's first cell are what
        // ticketOf counts to find the ticket. Changing this prefix changes where it looks.
        description.text = QStringLiteral("            #") + trades.text(row) + u' ' +
                           trades.text(row, frmTrade::TypeColumn) + u' ' + trades.text(row, frmTrade::AmountColumn) +
                           u' ' + trades.text(row, frmTrade::SymbolColumn) + QStringLiteral(" at ") +
                           trades.text(row, frmTrade::OpenPriceColumn);
        description.picture = EmptyPicture;
        description.pictureAlignment = 1;
        description.back = White;
        description.textAlignment = 1;
        position.cells[AmountColumn].text = trades.text(row, frmTrade::AmountColumn);
        GridCell &action = position.cells[ActionColumn];
        // MSH_Click treats any non-empty action text other than "Close" as a single position's
        // close button.
        action.text = QStringLiteral("Close At ") + trades.text(row, frmTrade::CurrentPriceColumn);
        action.picture = ButtonPicture;
        action.pictureAlignment = 1;
        action.back = White;
        (account == 0 ? withoutRow : positionsOf[account]).push_back(std::move(position));
        lastAccount = account;
    }

    std::vector<GridRow> rows{headerRow()};
    // Upper bound: every trade row, every account row, the caption row and the extra empty row.
    rows.reserve(size_t(trades.count()) + shownAccounts.size() + 2);
    const auto appendReversed = [&rows](std::vector<GridRow> &positions) {
        // The source list is emptied after the move, so a later find sees nothing left to append.
        std::move(positions.rbegin(), positions.rend(), std::back_inserter(rows));
        positions.clear();
    };
    // Positions without an account row go directly under the caption row.
    appendReversed(withoutRow);
    // The last position's row: right below its account's first row (or under the header).
    int currentRow = 1;
    for (const qint32 account : shownAccounts) {
        rows.emplace_back();
        addAccountCells(rows.back(), account);
        const auto own = positionsOf.find(account);
        if (own == positionsOf.end())
            continue;
        if (lastAccount == account)
            currentRow = int(rows.size());
        appendReversed(*own);
        positionsOf.erase(own); // a second row of the same account gets none
    }
    if (shownAccounts.empty())
        rows.emplace_back(); // the empty row a grid without accounts keeps below its positions
    MSH.reset(std::move(rows));
    // Keeps the current row inside the grid.
    MSH.setRow(std::min(currentRow, MSH.Rows() - 1));
    MSH.setCol(ActionColumn);
    chkAllClients.setChecked(false); // its handler clears the ticks when it was checked
}

// Only marks the model stale; the grid itself is not touched here.
void frmClosePos::RebuildLater() { MSH.setStale(); }

// A removed account is not deleted row by row; the grid is marked stale instead.
void frmClosePos::Remove() { RebuildLater(); }

void frmClosePos::Add(qint32 account)
{
    // Account 0 and a stale grid are left alone.
    if (account == 0 || MSH.stale())
        return;
    GridRow added;
    addAccountCells(added, account);
    // When row 1 has an empty Account cell, that row takes the new account's Account and Action
    // cells in place. Otherwise the account row is inserted above row 1.
    if (MSH.Rows() >= 2 && MSH.TextMatrix(1, AccountColumn).isEmpty()) {
        for (const int column : {AccountColumn, ActionColumn}) {
            const GridCell &cell = added.cells[size_t(column)];
            MSH.setTextMatrix(1, column, cell.text);
            MSH.setPicture(1, column, cell.picture, cell.pictureAlignment);
            MSH.setBackColor(1, column, *cell.back);
        }
    } else {
        MSH.insertRow(1, std::move(added));
    }
    // Only the new row is measured. Widths already held are kept, so columns can grow here but not
    // shrink.
    fitColumns(1, 1);
    MSH.setRow(1);
    MSH.setCol(ActionColumn);
}

// Applies the same filter as the rebuild, in list order. Each Add goes in at row 1, so the last
// account listed ends up on top.
void frmClosePos::add_client()
{
    const ReportModel &accounts = m_terminal.desk().accountRows();
    for (int row = 1; row <= accounts.count(); ++row) {
        if (accounts.text(row, AccountsStatusColumn) == QLatin1String("Connected") &&
            accounts.text(row, AccountsNotesColumn) != QLatin1String("Invalid account"))
            Add(wholeNumber(accounts.text(row, AccountsAccountColumn)));
    }
}

// Returns 0 when the account has no row.
int frmClosePos::get_index(qint32 account) const { return indexOfAccount(MSH.rows(), account); }

// For example, "            #5501 Buy 1.00 EURUSD at 1.1": after the twelfth blank, start sits on
// '#', the piece is "#5501", and the ticket is 5501.
qint32 frmClosePos::ticketOf(const QString &description)
{
    // The thirteenth blank-separated piece (runs of blanks leave empty pieces), without its
    // first character; read in place, as the close walks every ticked row.
    const QStringView text(description);
    qsizetype start = 0;
    for (int piece = 0; piece < 12; ++piece) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '), start);
        // A text with fewer than twelve blanks has no ticket and gives 0.
        if (blank < 0)
            return 0;
        start = blank + 1;
    }
    const qsizetype end = text.indexOf(QLatin1Char(' '), start);
    const QStringView piece = text.sliced(start, (end < 0 ? text.size() : end) - start);
    return wholeNumber(piece.isEmpty() ? piece : piece.sliced(1));
}

// --- ticks

void frmClosePos::ToggleCellMark(int column)
{
    // Makes the column current but leaves the row as it is. A cell of any colour other than White
    // or CheckedColour is left unchanged. AccountRowChecked follows only the last Account-column
    // toggle.
    MSH.setCol(column);
    const GridCell &cell = MSH.current();
    if (cell.back == White) {
        MSH.setBackColor(MSH.Row(), column, CheckedColour);
        MSH.setPicture(MSH.Row(), column, TickedPicture, cell.pictureAlignment);
        if (column == AccountColumn)
            AccountRowChecked = true;
    } else if (cell.back == CheckedColour) {
        MSH.setBackColor(MSH.Row(), column, White);
        MSH.setPicture(MSH.Row(), column, EmptyPicture, cell.pictureAlignment);
        if (column == AccountColumn)
            AccountRowChecked = false;
    }
}

void frmClosePos::check_all()
{
    // Starts one row after the first row carrying the current row's account number, then walks
    // that account's positions until the next account row.
    const int first = get_index(wholeNumber(MSH.TextMatrix(MSH.Row(), AccountColumn))) + 1;
    for (int row = first; row < MSH.Rows(); ++row) {
        if (!MSH.TextMatrix(row, AccountColumn).isEmpty())
            break;
        MSH.setRow(row);
        const GridCell &cell = MSH.current();
        if (cell.back != White && cell.back != CheckedColour)
            MSH.setBackColor(row, MSH.Col(), White);
        MSH.setCol(StatusColumn);
        // The Status background is first set to the opposite of the account's state, so the toggle
        // that follows always lands on it. A ticked account gives White, then the toggle makes the
        // cell CheckedColour with the ticked picture.
        MSH.setBackColor(row, StatusColumn, AccountRowChecked ? White : CheckedColour);
        ToggleCellMark(StatusColumn);
    }
}

void frmClosePos::chkAllClients_Click()
{
    const bool tick = chkAllClients.isChecked();
    for (int row = 1; row < MSH.Rows(); ++row) {
        if (MSH.TextMatrix(row, AccountColumn).isEmpty())
            continue;
        MSH.setRow(row);
        MSH.setCol(AccountColumn);
        // The same trick as in check_all. Once the box is on, every account row ends up ticked,
        // and check_all carries each account's state down to its positions. Positions without an
        // account row are skipped.
        MSH.setBackColor(row, AccountColumn, tick ? White : CheckedColour);
        ToggleCellMark(AccountColumn);
        check_all();
    }
}

bool frmClosePos::isTickedPosition(int row) const
{
    // Account rows and the empty row have no Status text, so only position rows can count as
    // ticked.
    const GridCell &cell = MSH.cell(row, StatusColumn);
    return cell.back == CheckedColour && !cell.text.isEmpty();
}

// Takes the account from the Trade list by ticket and falls back to above when the ticket is no
// longer listed there.
qint32 frmClosePos::accountOf(qint32 ticket, qint32 above) const
{
    const ReportModel &trades = m_terminal.frmTrade().lvwOpenPos;
    const int row = trades.position(rowkeys::openPosition(ticket));
    return row == 0 ? above : wholeNumber(trades.text(row, frmTrade::AccountColumn));
}

qint32 frmClosePos::accountAbove(int row) const
{
    // Nearest account row above. Positions under the caption row give 0.
    for (int above = row - 1; above >= 1; --above) {
        if (!MSH.TextMatrix(above, AccountColumn).isEmpty())
            return wholeNumber(MSH.TextMatrix(above, AccountColumn).trimmed());
    }
    return 0;
}

// --- mouse

void frmClosePos::MSH_MouseDown(Qt::MouseButton button) { RightButtonDown = button == Qt::RightButton; }

void frmClosePos::MSH_Click()
{
    // RightButtonDown was set by the press that came before this release, so right clicks do
    // nothing here.
    if (MSH.Col() == AmountColumn || RightButtonDown || MSH.Row() == 0)
        return;
    switch (MSH.Col()) {
    case AccountColumn:
        ToggleCellMark(AccountColumn);
        check_all();
        break;
    case StatusColumn:
        ToggleCellMark(StatusColumn);
        break;
    case ActionColumn: {
        const int row = MSH.Row();
        const QString text = MSH.TextMatrix(row, ActionColumn);
        if (!text.isEmpty() && text != CloseText) {
            // The answer comes later, perhaps after a rebuild: the position asked about is kept.
            m_singleClose = SingleClose{ticketOf(MSH.TextMatrix(row, StatusColumn)), accountAbove(row),
                                        platform::leadingNumber(MSH.TextMatrix(row, AmountColumn).trimmed())};
            m_terminal.QuestionBox().Show(
                QStringLiteral("Are you sure you want to close selected postion at current market price?"), 4);
        }
        if (text == CloseText) {
            // The account's Close button toggles the account's tick and its positions' ticks, then
            // takes the same path as Close All Selected.
            ToggleCellMark(AccountColumn);
            check_all();
            LblCheck_Click();
        }
        break;
    }
    default:
        break;
    }
}

bool frmClosePos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MSHView.viewport()) {
        // The viewport's events are read here and then passed on unchanged.
        if (event->type() == QEvent::Resize) {
            // Also when a scroll bar comes or goes. The texts are as measured at their last change.
            applyColumnWidths();
        } else if (event->type() == QEvent::MouseButtonPress) {
            MSH_MouseDown(static_cast<QMouseEvent *>(event)->button());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = MSHView.indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (index.isValid()) {
                // View row 0 is grid row 1, because the caption row is shown as the header rather
                // than as a view row.
                MSH.setRow(index.row() + 1);
                MSH.setCol(index.column());
                MSH_Click();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmClosePos::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Moving over the window rather than the label turns the label's highlight off.
    m_terminal.LabelButtons().LightOFFButton(*m_lblCheck);
}

// --- closing

void frmClosePos::LblCheck_Click()
{
    if (CloseSymbols.currentText().isEmpty()) {
        ShowMessage(QStringLiteral("No symbol is selected"), DefaultMessageTitle);
        return;
    }
    // Asks (question 2) only when a symbol is chosen and at least one position row is ticked.
    bool ticked = false;
    for (int row = 1; row < MSH.Rows() && !ticked; ++row)
        ticked = isTickedPosition(row);
    if (!ticked) {
        ShowMessage(NothingTicked, DefaultMessageTitle);
        return;
    }
    m_terminal.QuestionBox().Show(
        QStringLiteral("Are you sure you want to close selected postion(s) at current market price(s)?"), 2);
}

void frmClosePos::closepos()
{
    int count = 0;
    // Each ticked row shows " Waiting....." in its Action cell. That marking does not change
    // isTickedPosition, so close_postions sends one request per ticked row.
    for (int row = 1; row < MSH.Rows(); ++row) {
        if (isTickedPosition(row)) {
            closepos1(row);
            ++count;
        }
    }
    if (count == 0)
        ShowMessage(NothingTicked, DefaultMessageTitle);
    close_postions();
    // Unticking goes through the checkbox, whose handler runs only if the box was on.
    chkAllClients.setChecked(false);
}

void frmClosePos::closepos1(int row) { MSH.setTextMatrix(row, ActionColumn, QStringLiteral(" Waiting.....")); }

void frmClosePos::close_postions()
{
    qint32 account = 0;
    for (int row = 1; row < MSH.Rows(); ++row) {
        // Each position takes the account of the last account row above it, and accountOf prefers
        // the Trade list's account when the ticket is still listed.
        if (!MSH.TextMatrix(row, AccountColumn).isEmpty()) {
            account = wholeNumber(MSH.TextMatrix(row, AccountColumn));
        } else if (isTickedPosition(row)) {
            const qint32 ticket = ticketOf(MSH.TextMatrix(row, StatusColumn));
            m_terminal.desk().closePosition(ticket, platform::leadingNumber(MSH.TextMatrix(row, AmountColumn).trimmed()),
                                            accountOf(ticket, account));
        }
    }
}

void frmClosePos::close_single()
{
    // Taking the request out clears it, so a second answer sends nothing.
    const std::optional<SingleClose> asked = std::exchange(m_singleClose, std::nullopt);
    if (!asked)
        return;
    // Only a position still shown, under the account it was asked for.
    for (int row = 1; row < MSH.Rows(); ++row) {
        // The position is found again by ticket and account, because a rebuild may have moved it;
        // if it is gone, nothing is sent.
        if (MSH.TextMatrix(row, AccountColumn).isEmpty() &&
            ticketOf(MSH.TextMatrix(row, StatusColumn)) == asked->ticket && accountAbove(row) == asked->account) {
            m_terminal.desk().closePosition(asked->ticket, asked->amount, accountOf(asked->ticket, asked->account));
            return;
        }
    }
}

// --- what the sessions write

void frmClosePos::searchpos(qint32 ticket, const QString &status)
{
    // Every row showing that ticket gets the status in its Action cell, and then the columns are
    // fully remeasured.
    for (int row = 1; row < MSH.Rows(); ++row) {
        const QString description = MSH.TextMatrix(row, StatusColumn);
        if (!description.isEmpty() && ticketOf(description) == ticket)
            MSH.setTextMatrix(row, ActionColumn, status);
    }
    fitColumns();
}

void frmClosePos::RefreshPrice(double ask, double bid)
{
    // Every wave of the shown symbol comes here: the cells are read in place, without a copy
    // of their texts (none of these two columns holds a "Close At" price).
    const auto shows = [](const GridCell &cell, QLatin1String word) {
        return cell.closeAt ? cell.shown().contains(word) : cell.text.contains(word);
    };
    const int rows = MSH.Rows();
    for (int row = 1; row < rows; ++row) {
        const GridCell &account = MSH.cell(row, AccountColumn);
        // Account rows are skipped.
        if (account.closeAt || !account.text.isEmpty())
            continue;
        const GridCell &description = MSH.cell(row, StatusColumn);
        // A description without "Sell" gets the bid. One with "Sell" but not "Buy" gets the ask.
        // One with both words gets neither.
        if (!shows(description, QLatin1String("Sell")))
            MSH.setCloseAt(row, ActionColumn, bid);
        else if (!shows(description, QLatin1String("Buy")))
            MSH.setCloseAt(row, ActionColumn, ask);
    }
}

void frmClosePos::SymbolPriceChanged(const orbiton::COSymbol &symbol)
{
    // Only prices of the symbol shown in the combo box are applied.
    if (CloseSymbols.currentText() == symbol.Name())
        RefreshPrice(symbol.Ask(), symbol.Bid());
}

// --- size

void frmClosePos::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmClosePos::Form_Resize()
{
    const double dpi = logicalDpi(this);
    // Sizes are converted to twips at the window's logical DPI, the grid size is recomputed from
    // them, and then the widgets and column widths follow.
    const double gridTop = pixelsToTwips(MSHView.y(), dpi);
    m_gridSize = resizeClosePosGrid(m_gridSize, gridTop, pixelsToTwips(width(), dpi), pixelsToTwips(width(), dpi),
                                    pixelsToTwips(height(), dpi), pixelsToTwips(window()->width(), dpi));
    placeWidgets();
    applyColumnWidths();
}

void frmClosePos::fitColumns()
{
    // A full refit starts from zero widths so that columns can also shrink.
    m_textWidths = {};
    measureTexts(1, MSH.Rows() - 1);
    applyColumnWidths();
}

void frmClosePos::fitColumns(int firstRow, int lastRow)
{
    measureTexts(firstRow, lastRow);
    applyColumnWidths();
}

void frmClosePos::measureTexts(int firstRow, int lastRow)
{
    MSHView.ensurePolished();
    const QFontMetrics metrics = MSHView.fontMetrics();
    const int gridLine = MSHView.showGrid() ? 1 : 0;
    const std::vector<GridRow> &rows = MSH.rows();
    lastRow = std::min(lastRow, int(rows.size()) - 1);
    // Texts of rows long gone are let go, so that the widths held stay near the grid's size.
    if (MSHView.font() != m_measuredFont || m_measured.size() > 4 * qsizetype(rows.size()) + 1000) {
        m_measured.clear();
        m_measuredFont = MSHView.font();
    }
    for (int column = 0; column < ClosePosGrid::Columns; ++column) {
        int &needed = m_textWidths[size_t(column)];
        for (int row = std::max(firstRow, 1); row <= lastRow; ++row) {
            const GridCell &cell = rows[size_t(row)].cells[size_t(column)];
            // Keyed on the picture and the shown text, so identical cells are measured once.
            const auto key = std::make_pair(cell.picture, cell.shown());
            auto width = m_measured.constFind(key);
            if (width == m_measured.cend())
                width = m_measured.insert(key, closeGridCellWidth(key.second, cell.picture, metrics));
            // One pixel is added for the grid line when lines are shown.
            needed = std::max(needed, *width + gridLine);
        }
    }
}

void frmClosePos::applyColumnWidths()
{
    const QHeaderView &header = *MSHView.horizontalHeader();
    const int viewport = MSHView.viewport()->width();
    const double dpi = logicalDpi(this);
    // A grid wider than 2500 twips shares out what it shows, the vertical scroll bar left out.
    const bool byPercent = closePosColumnWidths(m_gridSize.width).has_value();
    const auto percents = closePosColumnShares(pixelsToTwips(viewport, dpi));
    std::array<int, ClosePosGrid::Columns> shares{}, needed{};
    for (int column = 0; column < ClosePosGrid::Columns; ++column) {
        shares[size_t(column)] = byPercent ? twipsToPixels(percents[size_t(column)], dpi) : MSHView.columnWidth(column);
        // Each column needs at least its widest text and its header's size hint.
        needed[size_t(column)] = std::max(m_textWidths[size_t(column)], header.sectionSizeHint(column));
    }
    const auto widths = fitClosePosColumns(shares, needed, header.sectionSizeHint(StatusColumn), viewport);
    for (int column = 0; column < ClosePosGrid::Columns; ++column)
        MSHView.setColumnWidth(column, widths[size_t(column)]);
}

void frmClosePos::placeWidgets()
{
    const double dpi = logicalDpi(this);
    const auto place = [dpi](QWidget &widget, double left, double top, double w, double h) {
        widget.setGeometry(twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(w, dpi),
                           twipsToPixels(h, dpi));
    };
    // Positions and sizes are in twips, converted at the logical DPI.
    place(Label2, 120, 120, 700, 255);
    place(CloseSymbols, 840, 60, 2400, 330);
    place(chkAllClients, 120, 500, 255, 255);
    place(*m_lblCheck, 420, 520, 2000, 255);
    // Widened to the label's size hint when the twips width is too short for it.
    m_lblCheck->resize(std::max(m_lblCheck->width(), m_lblCheck->sizeHint().width()), m_lblCheck->height());
    place(MSHView, 100, 860, m_gridSize.width, m_gridSize.height);
}

void frmClosePos::clearGrid()
{
    // The caption row plus one empty row.
    MSH.reset({headerRow(), GridRow{}});
}

} // namespace marvane
