#pragma once
// The Trade pane: the all-accounts summary line and one row per open position ("T" & ticket),
// with closing of the checked positions. COpenPos is the pane's shown/hidden switch.
//
// Every add and removal keeps the net positions in step: a position's figures go in when its
// row is written and come out, negated, when its row goes.

#include "client_api/facade/o_open_position.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/panes/pane_resize_rules.h"
#include "terminal/panes/pane_switch.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <optional>
#include <vector>

namespace marvane {

class LabelButton;
class Terminal;

// What the Trade pane shows and feeds of one open position, read once from the API's view.
struct OpenPositionFigures
{
    qint32 ticket = 0;
    kestro::OperationTypeEnum side = kestro::BuyType;
    double lots = 0;
    qint32 symbolId = 0;
    QString symbolName;
    QString posTime;        // as the server sent it
    // The prices as numbers at the symbol's pip location, shown in its price format; a caller
    // that holds only the texts leaves them out, and the texts are shown as given.
    std::optional<double> openPrice;
    std::optional<double> closePrice;
    qint16 pipLocation = 0;
    QString openPriceText;
    QString closePriceText;
    double commission = 0;
    double interest = 0;
    double profit = 0;

    static OpenPositionFigures of(const orbiton::COOpenPosition &position);
};

class frmTrade : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    enum Column { TicketColumn, AccountColumn, TimeColumn, TypeColumn, AmountColumn, SymbolColumn,
                  OpenPriceColumn, CurrentPriceColumn, SLColumn, TPColumn, CommColumn, InterestColumn,
                  ProfitColumn };

    explicit frmTrade(Terminal &terminal, QWidget *parent = nullptr);
    ~frmTrade() override;

    QLabel bacSummariesBack;
    QLabel lbmSummaries;
    QCheckBox chkAll;
    ReportModel lvwOpenPos;

    // Adds the position's row, or replaces the row of its ticket (moved to the end). A
    // replacement keeps the position's stop-loss and take-profit rows in the pending list and
    // shows their prices again.
    void AddPosition(const orbiton::COOpenPosition &pos, qint32 account);
    void AddPosition(const OpenPositionFigures &pos, qint32 account);
    // The positions of one account as they load, announced to the views with the batch's reset.
    void LoadPositions(const std::vector<OpenPositionFigures> &positions, qint32 account);
    // Holds the Trade and Net Trade lists in one bulk load to the end of the batch, for the
    // books that load in it.
    void LoadUntilBatchEnd();
    // Takes the ticket's row out, its figures out of the net positions and its stop-loss and
    // take-profit rows out of the pending list. Nothing for an unknown ticket or a symbol that
    // no session knows.
    void RemovePosition(qint32 ticket, qint32 account);
    // The account's positions as its book loaded them, in the batch's load: each row added or
    // replaced, and the account's rows of other tickets (gone while its session was away) out.
    void ReloadPositions(qint32 account, const std::vector<orbiton::COOpenPosition> &book);
    // Takes the account's rows out, and its net rows with their own figures so that the totals
    // lose its share; also when no session knows a row's symbol any more.
    void RemoveAccount(qint32 account);
    void RemovePending(qint32 ticket);
    // The position's row takes its current price (coloured by the way it moved) and its new
    // floating profit/loss; gives the profit/loss the row showed before, none without a row.
    std::optional<double> PositionProfitChanged(const orbiton::COOpenPosition &pos, double newPL);
    void lbbClose_Click();
    void closeAllse();
    void chkAll_Click();
    void CheckAllPositions(bool flag);
    void Form_Resize();
    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }

    // The list's mouse: the press remembers the right button; the release after it shows the
    // trade context menu when there are rows.
    void lvwOpenPos_MouseDown(Qt::MouseButton button);
    void lvwOpenPos_MouseUp();

    LabelButton &lbbClose() { return *m_lbbClose; }
    ReportView &view() { return lvwOpenPosView; }
    const TradePaneLayout &paneLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The symbol of the first session that knows it, by id or by name.
    std::optional<orbiton::COSymbol> symbolById(qint32 symbolId) const;
    std::optional<orbiton::COSymbol> symbolByName(const QString &name) const;
    // Feeds the row's figures, negated, to the net positions; false (and nothing fed) when no
    // session knows its symbol.
    bool takeOutOfNet(int row, qint32 account);
    // A cell's number as it shows it.
    double figure(int row, int column) const;
    // The stop-loss and take-profit of the ticket's rows in the pending list, into its row.
    void showPendingSlTp(int row, qint32 ticket);
    void placeWidgets();

    Terminal &m_terminal;
    QString m_columnWidths = QStringLiteral("9,9,12,4,8,8,6,8,6,6,6,5,9");
    bool m_rightButton = false;
    LabelButton *m_lbbClose; // owned by the window
    ReportView lvwOpenPosView;
    TradePaneLayout m_layout;
};

class COpenPos : public PaneSwitch
{
public:
    using PaneSwitch::PaneSwitch;
    // Remembers the value and shows or closes the Trade pane with its view command's checks.
    void setDisplayed(bool value) override;
};

} // namespace marvane
