/*
 * Shows one market-watch row per symbol and keeps its prices current. addSymbolRow writes every
 * price once, while PriceChanged and HighLowChanged find the row by symbol id and rewrite only
 * their own columns. Rows are found through the handles the model keeps for 'S' keys, not by
 * scanning text. A double click hands the row's symbol to the market-order, entry-order and
 * close-position panes. Column shares are stored as text and applied on each resize.
 */
#include "terminal/panes/frm_mw.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/price_cells.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"

namespace marvane {

namespace {

// Column indices as in ListCaptions; column 0 is the row text, the symbol name.
enum WatchColumn { BidColumn = 1, AskColumn = 2, HighColumn = 3, LowColumn = 4, TimeColumn = 5 };

} // namespace

const QStringList frmMW::ListCaptions = {"Symbol", "Bid", "Ask", "High", "Low", "Time"};

frmMW::frmMW(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvmw(terminal.refresh()), m_terminal(terminal), lvmwView(this)
{
    setObjectName(QStringLiteral("frmMW"));
    lvmw.setHeaders(ListCaptions);
    lvmw.setKeyHandles(QLatin1Char('S')); // rowkeys::marketWatch: found by symbol id
    lvmwView.setReportModel(&lvmw);
    // A double click where no row is chooses no symbol, whatever row was selected before.
    connect(&lvmwView, &ReportView::mouseDoubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &point) {
                if (lvmwView.positionAt(point) == 0)
                    lvmwView.selectPosition(0);
                lvmw_DblClick();
            });
}

void frmMW::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    lvmwView.setGeometry(0, 0, width(), height());
    // setColumnWidthsPer only stores the shares; they take effect here, at the next resize.
    ApplyColumnWidths(lvmwView, m_columnWidths);
}

frmMW::~frmMW() = default;

void frmMW::addSymbolRow(const orbiton::COSymbol &symbol, const QString &time)
{
    // Same indices as WatchColumn.
    enum Column { Bid = 1, Ask = 2, High = 3, Low = 4, Time = 5 };
    const int row = lvmw.add(rowkeys::marketWatch(symbol.ID()), symbol.Name());
    if (row == 0)
        return;
    // All four prices are shaped alike from the symbol's pip location.
    const NumberShape price = NumberShape::price(symbol.PipLoc());
    lvmw.setNumber(row, Bid, symbol.Bid(), price);
    lvmw.setNumber(row, Ask, symbol.Ask(), price);
    lvmw.setNumber(row, High, symbol.High(), price);
    lvmw.setNumber(row, Low, symbol.Low(), price);
    lvmw.setText(row, Time, time);
}

void frmMW::setDisplayed(bool value)
{
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::MarketWatchPane, value);
}

bool frmMW::PriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime)
{
    // Position 0 means no row carries this symbol id's handle.
    const int row = lvmw.handlePosition(symbol.ID());
    if (row == 0)
        return false;
    const NumberShape price = NumberShape::price(symbol.PipLoc());
    using pricecells::writeMovingPrice;
    // Bid and ask go through writeMovingPrice so they show which way they moved; HighLowChanged
    // writes high and low plain.
    writeMovingPrice(lvmw, row, BidColumn, symbol.Bid(), price);
    writeMovingPrice(lvmw, row, AskColumn, symbol.Ask(), price);
    lvmw.setText(row, TimeColumn, quoteTime);
    return true;
}

void frmMW::HighLowChanged(const orbiton::COSymbol &symbol)
{
    const int row = lvmw.handlePosition(symbol.ID());
    if (row == 0)
        return;
    const NumberShape price = NumberShape::price(symbol.PipLoc());
    lvmw.setNumber(row, HighColumn, symbol.High(), price);
    lvmw.setNumber(row, LowColumn, symbol.Low(), price);
}

void frmMW::lvmw_DblClick()
{
    // Both steps run before the selection check, so a double click on empty space still resets the
    // entry pane and shows the market-order pane.
    m_terminal.frmlimitorder().clearFrmlimit();
    m_terminal.frmorder().setDisplayed(true);
    const int row = lvmwView.selectedPosition();
    if (row == 0)
        return;
    // The row text is the symbol name addSymbolRow gave it, used to select the same item in each
    // pane's symbol box.
    const QString symbol = lvmw.text(row);
    SelectComboItem(m_terminal.frmorder().cbsymbols, symbol);
    SelectComboItem(m_terminal.frmlimitorder().cblimitordersymbols, symbol);
    SelectComboItem(m_terminal.frmClosePos().CloseSymbols, symbol);
}

} // namespace marvane
