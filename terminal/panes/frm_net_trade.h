#pragma once
// The Net Trade pane: summed positions per symbol, side and account ("To" & symbol id & side
// & account) and per symbol and side over all accounts ("To" & symbol id & side, in bold).
// CNetPos keeps the net figures and the pane's shown/hidden switch.

#include "terminal/shell/report_model.h"
#include "terminal/shell/pane_switch.h"
#include "terminal/shell/report_view.h"
#include "trading/infrastructure/string_values.h"

#include <QLabel>
#include <QWidget>

namespace marvane {

class Terminal;

class frmNetTrade : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmNetTrade(Terminal &terminal, QWidget *parent = nullptr);
    ~frmNetTrade() override;

    QLabel lblNetPosBack;
    ReportModel lvwNetPos;

    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }

    // The net row of an account's positions of a symbol and side, and the total row of the
    // symbol and side; 0 when there is none.
    int accountRow(qint32 symbolId, qint32 side, qint32 account) const;
    int totalRow(qint32 symbolId, qint32 side) const;

private:
    Terminal &m_terminal;
    QString m_columnWidths = QStringLiteral("8,8,8,8,8,8,8,8,8,25");
    ReportView lvwNetPosView;
};

class CNetPos : public PaneSwitch
{
public:
    explicit CNetPos(Terminal &terminal);

    // The sum of the Profit/Loss of the account rows of that symbol and side ("Buy" or "Sell").
    double caluclate_profit(const QString &symbolName, const QString &side) const;
    QString ColumnWidthsPer() const { return QStringLiteral("20,9,9,9,9,9,7,6,19"); }

private:
    kestro::CStringValues m_stringValues;
};

} // namespace marvane
