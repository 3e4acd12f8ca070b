#pragma once
// The market watch: one row per symbol of the logged-in accounts ("S" & symbol id) with the
// reference session's prices.

#include "client_api/facade/value_objects.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QWidget>

namespace marvane {

class Terminal;

class frmMW : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmMW(Terminal &terminal, QWidget *parent = nullptr);
    ~frmMW() override;

    ReportModel lvmw;

    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);
    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }
    // The selected row's symbol becomes the choice of the order panes; without a selected row
    // only the entry-order pane is reset and the market-order pane shown.
    void lvmw_DblClick();

    ReportView &listView() { return lvmwView; }

    // The symbol's row takes its new bid and ask, each coloured by the way it moved, and the
    // quote's time as shown; false (nothing written) when the symbol has no row.
    bool PriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime);
    // The symbol's row takes its day high and low.
    void HighLowChanged(const orbiton::COSymbol &symbol);

    // The symbol's row with its prices and `time` (the last quote's time as shown), added at
    // the end; nothing when the list refuses the row.
    void addSymbolRow(const orbiton::COSymbol &symbol, const QString &time);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Terminal &m_terminal;
    bool m_displayed = true;
    QString m_columnWidths = QStringLiteral("20,15,15,15,15,15");
    ReportView lvmwView;
};

} // namespace marvane
