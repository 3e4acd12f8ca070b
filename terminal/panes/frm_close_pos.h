#pragma once
// The close-positions pane: for the chosen symbol, one account row per account and below it
// one row per position of that account, each with its own Close; ticked rows close together.
//
// A tick is a cell's back colour: white (with the empty box) or 254,255,255 (with the ticked
// box). A single close keeps the position it asked about, since the grid may be rebuilt by any
// account's position event before the operator answers.

#include "terminal/panes/close_grid.h"
#include "terminal/panes/pane_resize_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include <optional>

namespace orbiton {
class COSymbol;
} // namespace orbiton

namespace marvane {

class LabelButton;
class Terminal;

class frmClosePos : public QWidget
{
    Q_OBJECT
public:
    static const QStringList GridCaptions;
    static constexpr QRgb White = UntickedColour;
    static constexpr QRgb CheckedColour = TickedColour;

    explicit frmClosePos(Terminal &terminal, QWidget *parent = nullptr);
    ~frmClosePos() override;

    QLabel Label2;
    QComboBox CloseSymbols;
    QCheckBox chkAllClients;
    // The close grid: column 0 Account, 1 Status (the description), 2 Amount, 3 Action. Its
    // rows have no keys: an account row is told by its Account cell, and the positions below
    // it are its own.
    ClosePosGrid MSH;
    // Back to the header row and one empty row, as the pane starts.
    void clearGrid();

    // The open tickets of close requests held pending, keyed by the close request's order
    // number as decimal text.
    QHash<QString, qint32> PendingCloseTickets;
    bool AccountRowChecked = false;
    bool RightButtonDown = false;

    void CloseSymbols_Click();
    // The rebuild of CloseSymbols_Click, for the sessions' position events: it runs once at the
    // end of the batch, or before the grid is next read, whichever comes first.
    void RebuildLater();
    // The rebuild for a removed position, later.
    void Remove();
    // A new account row at the top (or in the empty row a rebuild leaves). Nothing while a
    // rebuild is pending: that lists every connected account, and only those are added.
    void Add(qint32 account);
    // Writes status into the Action cell (column 3) of the position rows of that ticket.
    void searchpos(qint32 ticket, const QString &status);
    // Sell positions get the first argument, the others the second.
    void RefreshPrice(double ask, double bid);
    // The symbol's new prices, when it is the one the pane shows.
    void SymbolPriceChanged(const orbiton::COSymbol &symbol);
    void closepos();
    void close_single();
    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);

    void add_client();
    void check_all();
    // The first account row of that account, from row 1 down; 0 when there is none.
    int get_index(qint32 account) const;
    void closepos1(int row);
    void close_postions();

    // --- handlers
    void chkAllClients_Click();
    void LblCheck_Click();
    void MSH_MouseDown(Qt::MouseButton button);
    void MSH_Click();
    void Form_Resize();

    // The ticket that a position row's description shows; 0 when it shows none.
    static qint32 ticketOf(const QString &description);

    LabelButton &LblCheck() { return *m_lblCheck; }
    QTableView &grid() { return MSHView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ClosePositionsProbe;

    // The position that a single close asked about.
    struct SingleClose
    {
        qint32 ticket = 0;
        qint32 account = 0;
        double amount = 0;
    };

    void ToggleCellMark(int column);
    bool isTickedPosition(int row) const;
    // The account of the nearest account row above the row; 0 when there is none.
    qint32 accountAbove(int row) const;
    // The position's own account, as Trade lists it; `above` (the grid's account row over it)
    // when Trade has no such position. A position listed without its account row has none above.
    qint32 accountOf(qint32 ticket, qint32 above) const;
    void placeWidgets();
    // Measures every row's texts again, each distinct text once, and sizes the columns: when
    // texts change. A text measured before is not measured again.
    void fitColumns();
    // Widens the measured text widths by the grid rows first..last (a row just added) and sizes
    // the columns again, without measuring the other rows.
    void fitColumns(int firstRow, int lastRow);
    void measureTexts(int firstRow, int lastRow);
    // Sizes the columns to the viewport and to their captions and measured texts
    // (fitClosePosColumns): at every resize of the viewport, which also follows a scroll bar
    // coming or going.
    void applyColumnWidths();

    Terminal &m_terminal;
    bool m_displayed = false;
    LabelButton *m_lblCheck; // owned by the window
    QTableView MSHView;
    ClosePosDelegate m_delegate;
    std::optional<SingleClose> m_singleClose;
    GridSize m_gridSize{9000, 3000}; // twips
    std::array<int, ClosePosGrid::Columns> m_textWidths{}; // the widest cell of each column, in pixels
    // The widths of the texts measured (with their picture), in the font they were measured in:
    // a rebuild, at every logout and book load, shows mostly the texts of the one before it, and
    // shaping each of thousands of texts again would cost more than the rebuild itself.
    QHash<std::pair<int, QString>, int> m_measured;
    QFont m_measuredFont;
};

} // namespace marvane
