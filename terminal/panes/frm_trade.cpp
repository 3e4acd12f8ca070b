/*
 * Keeps the Trade pane's list of open positions, one checkable row per ticket, in step with the
 * net positions and the pending-order list. AddPosition writes a row from OpenPositionFigures and
 * feeds the same figures to the net positions; replacing or removing a row first feeds that row's
 * shown figures back, negated, through takeOutOfNet. takeOutOfNet feeds nothing when no session
 * knows the row's symbol. Loads and reloads hold both the Trade and Net Trade lists in one batch
 * before any row is written. The pane's widgets are laid out in twips and placed in pixels at the
 * window's logical dpi.
 */
#include "terminal/panes/frm_trade.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/menu_control.h"
#include "terminal/app/question_box.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/price_cells.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/server_time_text.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/twips.h"
#include "trading/infrastructure/string_values.h"

#include <QAction>
#include <QSet>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

namespace marvane {

namespace {

// One-based indexes into the two icons the constructor gives the list: 1 the buy triangle, 2 the
// sell one.
constexpr int BuyIcon = 1;
constexpr int SellIcon = 2;
// The Type, S/L and T/P columns of the pending list, the same numbers as frmPending's TypeColumn,
// SlColumn and TpColumn.
constexpr int PendingTypeColumn = 2;
constexpr int PendingSLColumn = 6;
constexpr int PendingTPColumn = 7;
// The trade popup's items that a right-button release enables before the menu shows.
constexpr int TradePopupItems[] = {100031, 100035, 100064};

// The two small icons of the rows: a green triangle up for a buy, a red one down for a sell.
QIcon sideIcon(bool buy)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(buy ? QColor(40, 170, 70) : QColor(210, 50, 50));
    // Points in the 16-by-16 picture: the up triangle stands on its base at y 12, and the down one
    // hangs from y 4.
    const QPolygonF up{{8, 3}, {14, 12}, {2, 12}};
    const QPolygonF down{{2, 4}, {14, 4}, {8, 13}};
    painter.drawPolygon(buy ? up : down);
    return QIcon(picture);
}

} // namespace

OpenPositionFigures OpenPositionFigures::of(const orbiton::COOpenPosition &position)
{
    OpenPositionFigures figures;
    // Only the numeric prices are filled, so openPriceText and closePriceText stay empty and the
    // rows show the formatted numbers.
    figures.ticket = position.Ticket();
    figures.side = position.BuySell();
    figures.lots = position.Lots();
    figures.symbolId = position.SymbolID();
    figures.symbolName = position.SymbolName();
    figures.posTime = position.PosTime();
    figures.openPrice = position.Price();
    figures.closePrice = position.ClosePrice();
    figures.pipLocation = position.PipLoc();
    figures.commission = position.Commission();
    figures.interest = position.Interest();
    figures.profit = position.FloatingProfitLoss();
    return figures;
}

const QStringList frmTrade::ListCaptions = {"Ticket", "Account",    "Date/Time",     "Type", "Amount",
                                            "Symbol", "Open Price", "Current Price", "S/L",  "T/P",
                                            "Comm",   "Interest",   "P/L"};

frmTrade::frmTrade(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , bacSummariesBack(this)
    , lbmSummaries(&bacSummariesBack)
    , chkAll(this)
    , lvwOpenPos(terminal.refresh())
    , m_terminal(terminal)
    , m_lbbClose(new LabelButton(QStringLiteral("Close Selected Positions"), this))
    , lvwOpenPosView(this)
{
    setObjectName(QStringLiteral("frmTrade"));
    setMouseTracking(true);
    QFont summaryFont(QStringLiteral("Courier New"));
    summaryFont.setStyleHint(QFont::TypeWriter);
    bacSummariesBack.setFont(summaryFont);
    bacSummariesBack.setAutoFillBackground(true);
    lvwOpenPos.setHeaders(ListCaptions);
    // Rows keyed "T" and a number carry that number as their handle, which handlePosition(ticket)
    // and handle(row) read back.
    lvwOpenPos.setKeyHandles(QLatin1Char('T')); // rowkeys::openPosition: found by ticket
    lvwOpenPos.setAccountColumn(AccountColumn);
    // The check boxes mark the rows that the close button and closeAllse act on.
    lvwOpenPos.setCheckBoxes(true);
    lvwOpenPos.setIconList({sideIcon(true), sideIcon(false)});
    lvwOpenPosView.setReportModel(&lvwOpenPos);
    connect(m_lbbClose, &LabelButton::clicked, this, &frmTrade::lbbClose_Click);
    connect(m_lbbClose, &LabelButton::hovered, this, [this] { m_terminal.LabelButtons().LightONButton(*m_lbbClose); });
    connect(&chkAll, &QCheckBox::toggled, this, [this] { chkAll_Click(); });
    connect(&lvwOpenPosView, &ReportView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) { lvwOpenPos_MouseDown(button); });
    connect(&lvwOpenPosView, &ReportView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { lvwOpenPos_MouseUp(); });
    placeWidgets();
}

frmTrade::~frmTrade() = default;

// --- positions

std::optional<orbiton::COSymbol> frmTrade::symbolById(qint32 symbolId) const
{
    return m_terminal.desk().sessionSymbol(symbolId);
}

std::optional<orbiton::COSymbol> frmTrade::symbolByName(const QString &name) const
{
    return m_terminal.desk().sessionSymbol(name);
}

void frmTrade::AddPosition(const orbiton::COOpenPosition &pos, qint32 account)
{
    AddPosition(OpenPositionFigures::of(pos), account);
}

void frmTrade::AddPosition(const OpenPositionFigures &pos, qint32 account)
{
    // Rows are counted from 1, so 0 means that no row has this ticket.
    int row = lvwOpenPos.handlePosition(pos.ticket);
    const bool replacing = row != 0;
    // The old figures leave the net positions first. The row itself goes to the end, unless no
    // session knows its symbol: then it is reused where it stands.
    if (replacing && takeOutOfNet(row, account)) {
        lvwOpenPos.remove(row);
        row = 0;
    }
    if (row == 0)
        row = lvwOpenPos.add(rowkeys::openPosition(pos.ticket), platform::numberText(pos.ticket));

    // Any side other than the buy type is shown and iconed as a Sell.
    const bool buy = pos.side == kestro::BuyType;
    const NumberShape price = NumberShape::price(pos.pipLocation);
    // A price given as a number is formatted at the symbol's pip location; one given only as text
    // is written as it stands.
    const auto writePrice = [&](int column, const std::optional<double> &value, const QString &text) {
        if (value)
            lvwOpenPos.setNumber(row, column, *value, price);
        else
            lvwOpenPos.setText(row, column, text);
    };
    lvwOpenPos.setNumber(row, AccountColumn, account, NumberShape::plain());
    lvwOpenPos.setText(row, TimeColumn, FormatServerDateTime(m_terminal.desk().serverClock(), pos.posTime));
    lvwOpenPos.setText(row, TypeColumn, buy ? QStringLiteral("Buy") : QStringLiteral("Sell"));
    lvwOpenPos.setNumber(row, AmountColumn, pos.lots, NumberShape::plain());
    lvwOpenPos.setText(row, SymbolColumn, pos.symbolName);
    writePrice(OpenPriceColumn, pos.openPrice, pos.openPriceText);
    writePrice(CurrentPriceColumn, pos.closePrice, pos.closePriceText);
    // Every write clears S/L and T/P; only a replacement reads them back from the pending list
    // below.
    lvwOpenPos.setText(row, SLColumn, QString());
    lvwOpenPos.setText(row, TPColumn, QString());
    lvwOpenPos.setNumber(row, CommColumn, pos.commission, NumberShape::money());
    lvwOpenPos.setNumber(row, InterestColumn, pos.interest, NumberShape::money());
    lvwOpenPos.setNumber(row, ProfitColumn, pos.profit, NumberShape::money());
    lvwOpenPos.setSmallIcon(row, buy ? BuyIcon : SellIcon);
    if (replacing)
        showPendingSlTp(row, pos.ticket);

    // The net rows show the current price this row shows.
    std::optional<CNetPos::ClosePrice> current;
    // The net rows get a current price only when this row has one as a number.
    if (pos.closePrice)
        current = CNetPos::ClosePrice{*pos.closePrice, pos.pipLocation};
    // figure reads back the open price just written, parsing the text when no number was given, so
    // the net positions always get a number.
    m_terminal.NetPos().PositionAdded(symbolById(pos.symbolId), pos.side, pos.lots, figure(row, OpenPriceColumn),
                                      pos.commission, pos.interest, pos.profit, account, current);
}

void frmTrade::LoadPositions(const std::vector<OpenPositionFigures> &positions, qint32 account)
{
    LoadUntilBatchEnd();
    for (const OpenPositionFigures &position : positions)
        AddPosition(position, account);
}

void frmTrade::LoadUntilBatchEnd()
{
    lvwOpenPos.loadUntilBatchEnd();
    // The net list's load also holds its total rows' Profit/Loss to the end of the batch.
    m_terminal.frmNetTrade().lvwNetPos.loadUntilBatchEnd();
}

void frmTrade::ReloadPositions(qint32 account, const std::vector<orbiton::COOpenPosition> &book)
{
    // The books of all the accounts that load in this batch arrive as one load of each list.
    LoadUntilBatchEnd();
    // The tickets of the book, so that the account's other rows can be told apart afterwards.
    QSet<qint32> loaded;
    for (const orbiton::COOpenPosition &pos : book) {
        AddPosition(pos, account);
        loaded.insert(pos.Ticket());
    }
    // The book replaces the account's rows: a position gone while the session was away goes.
    QList<qint32> gone;
    // The gone tickets are collected first, because removing rows while walking the account's rows
    // would shift the positions still to come.
    for (const int row : lvwOpenPos.accountRows(account)) {
        const auto ticket = lvwOpenPos.handle(row);
        if (ticket && !loaded.contains(qint32(*ticket)))
            gone << qint32(*ticket);
    }
    for (const qint32 ticket : gone) {
        RemovePosition(ticket, account);
        // A row whose symbol no session knows any more keeps no figures in the net list.
        if (const int row = lvwOpenPos.handlePosition(ticket))
            lvwOpenPos.remove(row);
    }
}

void frmTrade::RemoveAccount(qint32 account)
{
    // From the bottom, so that each position found still holds.
    const QList<int> rows = lvwOpenPos.accountRows(account);
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        lvwOpenPos.remove(*row);

    // The account's net rows, collected first: taking one out can also take out a total row.
    ReportModel &net = m_terminal.frmNetTrade().lvwNetPos;
    CNetPos &netPos = m_terminal.NetPos();
    QStringList keys;
    // Total rows and rows without an account text are left alone; taking out the account rows
    // adjusts the totals.
    const QList<int> items = netPos.AccountItems(account);
    for (auto row = items.crbegin(); row != items.crend(); ++row) {
        const QString accountText = net.text(*row, frmNetTrade::AccountColumn);
        if (accountText != CNetPos::TotalAccount && !accountText.isEmpty())
            keys << net.key(*row);
    }
    for (const QString &key : keys) {
        // Each key is looked up again, because rows taken out before it move the rest.
        if (const int row = net.position(key))
            netPos.TakeOutAccountRow(row);
    }
}

double frmTrade::figure(int row, int column) const
{
    if (const auto number = lvwOpenPos.number(row, column))
        return *number;
    // A price a caller gave as text only (OpenPositionFigures without numbers).
    return m_terminal.LocalSettings().StringToNumber(lvwOpenPos.text(row, column));
}

bool frmTrade::takeOutOfNet(int row, qint32 account)
{
    const auto symbol = symbolByName(lvwOpenPos.text(row, SymbolColumn));
    if (!symbol)
        return false;
    const auto cell = [&](int column) { return figure(row, column); };
    // The row's side as 1 for a Buy and -1 for anything else.
    const qint32 side = lvwOpenPos.text(row, TypeColumn) == QLatin1String("Buy") ? 1 : -1;
    // Amount, commission, interest and profit go in negated, cancelling what AddPosition fed: a
    // Buy of 2 lots with a profit of 15.5 is fed as -2 lots and -15.5. The open price goes in as
    // it is, and no current price is given.
    m_terminal.NetPos().PositionAdded(symbol, side, -cell(AmountColumn), cell(OpenPriceColumn), -cell(CommColumn),
                                      -cell(InterestColumn), -cell(ProfitColumn), account);
    return true;
}

void frmTrade::RemovePosition(qint32 ticket, qint32 account)
{
    const int row = lvwOpenPos.handlePosition(ticket);
    // The net positions are adjusted before the row goes, because takeOutOfNet reads the row's
    // cells.
    if (row == 0 || !takeOutOfNet(row, account))
        return;
    lvwOpenPos.remove(row);
    // Pending rows tagged with this ticket are the position's stop-loss and take-profit orders.
    RemovePending(ticket);
}

void frmTrade::RemovePending(qint32 ticket)
{
    ReportModel &pending = m_terminal.frmPending().lvwPending;
    const QString tag = platform::numberText(ticket);
    // From the bottom, so that removing a row never skips its neighbour.
    for (int row = pending.count(); row >= 1; --row) {
        if (pending.tag(row) == tag)
            pending.remove(row);
    }
}

void frmTrade::showPendingSlTp(int row, qint32 ticket)
{
    const ReportModel &pending = m_terminal.frmPending().lvwPending;
    const QString tag = platform::numberText(ticket);
    // When several Manage rows carry the ticket, the last one's S/L and T/P are the ones left in
    // the row.
    for (int order = 1; order <= pending.count(); ++order) {
        const QString type = pending.text(order, PendingTypeColumn);
        if (pending.tag(order) != tag ||
            (type != QLatin1String("Buy(Manage)") && type != QLatin1String("Sell(Manage)")))
            continue;
        lvwOpenPos.setText(row, SLColumn, pending.text(order, PendingSLColumn));
        lvwOpenPos.setText(row, TPColumn, pending.text(order, PendingTPColumn));
    }
}

// --- closing the checked positions

void frmTrade::lbbClose_Click()
{
    bool anyChecked = false;
    // The scan stops at the first checked row.
    for (int row = 1; row <= lvwOpenPos.count() && !anyChecked; ++row)
        anyChecked = lvwOpenPos.checked(row);
    if (!anyChecked) {
        ShowMessage(QStringLiteral("No selected positions"), DefaultMessageTitle);
        return;
    }
    // This only asks the question; no position is closed here.
    m_terminal.QuestionBox().Show(
        QStringLiteral("Are you sure you want to close selected postion(s) at current market price(s)?"), 1);
}

void frmTrade::closeAllse()
{
    for (int row = 1; row <= lvwOpenPos.count(); ++row) {
        // Only position rows, keyed "T", that are checked are closed.
        if (!lvwOpenPos.key(row).startsWith(QLatin1Char('T')) || !lvwOpenPos.checked(row))
            continue;
        const auto handle = lvwOpenPos.handle(row);
        // Without a handle the ticket is read from the row's leading number: a row text of "12345"
        // gives ticket 12345.
        const qint32 ticket = handle ? qint32(*handle) : platform::roundToInt32(platform::leadingNumber(lvwOpenPos.text(row)));
        const double amount = figure(row, AmountColumn);
        // The account is read back from its number cell and rounded to a whole account number.
        const qint32 account = platform::roundToInt32(figure(row, AccountColumn));
        m_terminal.desk().closePosition(ticket, amount, account);
    }
    // Clearing the box unchecks the rows only when it was checked.
    chkAll.setChecked(false);
}

void frmTrade::chkAll_Click() { CheckAllPositions(chkAll.isChecked()); }

void frmTrade::CheckAllPositions(bool flag)
{
    for (int row = 1; row <= lvwOpenPos.count(); ++row) {
        if (lvwOpenPos.key(row).startsWith(QLatin1Char('T')))
            lvwOpenPos.setChecked(row, flag);
    }
    // When the box's state changes, its toggled signal runs chkAll_Click and this loop once more
    // with the same flag; setting the same state again emits nothing, so the calls stop there.
    chkAll.setChecked(flag);
}

// --- mouse

void frmTrade::lvwOpenPos_MouseDown(Qt::MouseButton button) { m_rightButton = button == Qt::RightButton; }

void frmTrade::lvwOpenPos_MouseUp()
{
    // A popup needs a right-button press before the release and at least one row.
    if (!m_rightButton || lvwOpenPos.count() == 0)
        return;
    for (const int item : TradePopupItems) {
        if (QAction *control = FindMenuControl(m_terminal, shellid::TradePopup, item))
            control->setEnabled(true);
    }
    // The menu opens at the cursor's screen position.
    if (CPopup *popups = m_terminal.mainWindow().shell().popup()) {
        if (QMenu *menu = popups->menu(shellid::TradePopup))
            menu->popup(QCursor::pos());
    }
}

void frmTrade::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Mouse tracking is on, so moving over the pane and off the close button turns the button's
    // highlight off.
    m_terminal.LabelButtons().LightOFFButton(*m_lbbClose);
}

// --- size

void frmTrade::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTrade::Form_Resize()
{
    const double dpi = logicalDpi(this);
    // The layout is worked out in twips: at 96 dpi an 800-pixel width is 12000 twips.
    m_layout = resizeTradePane(m_layout, pixelsToTwips(width(), dpi), pixelsToTwips(height(), dpi));
    placeWidgets();
    // The column widths are applied again after the list has its new size.
    ApplyColumnWidths(lvwOpenPosView, ColumnWidthsPer());
}

void frmTrade::placeWidgets()
{
    const double dpi = logicalDpi(this);
    const auto place = [dpi](QWidget &widget, const TwipsRect &r) {
        widget.setGeometry(twipsToPixels(r.left, dpi), twipsToPixels(r.top, dpi), twipsToPixels(r.width, dpi),
                           twipsToPixels(r.height, dpi));
    };
    place(bacSummariesBack, m_layout.summaryBack);
    place(lbmSummaries, m_layout.summary); // inside the band
    place(*m_lbbClose, m_layout.closeLabel);
    // The band spans the window, and the label its caption, whatever the fonts' widths.
    bacSummariesBack.resize(std::max(bacSummariesBack.width(), width()), bacSummariesBack.height());
    m_lbbClose->resize(std::max(m_lbbClose->width(), m_lbbClose->sizeHint().width()), m_lbbClose->height());
    place(chkAll, m_layout.checkAll);
    place(lvwOpenPosView, m_layout.list);
}

void COpenPos::setDisplayed(bool value)
{
    // The base class remembers the value; the shell then shows or closes the pane and sets its
    // command's checks.
    PaneSwitch::setDisplayed(value);
    terminal().mainWindow().shell().ApplyDisplayed(shellid::TradePane, value);
}

std::optional<double> frmTrade::PositionProfitChanged(const orbiton::COOpenPosition &pos, double newPL)
{
    const int row = lvwOpenPos.handlePosition(pos.Ticket());
    if (row == 0)
        return std::nullopt;
    pricecells::writeCurrentPrice(lvwOpenPos, row, CurrentPriceColumn, pos.ClosePrice(),
                                  NumberShape::price(pos.PipLoc()));
    // An empty or text-only profit cell counts as 0 in the value returned.
    const double oldPL = lvwOpenPos.number(row, ProfitColumn).value_or(0);
    lvwOpenPos.setNumber(row, ProfitColumn, newPL, NumberShape::money());
    return oldPL;
}

} // namespace marvane
