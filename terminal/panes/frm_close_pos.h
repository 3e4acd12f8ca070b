#pragma once
// The close-positions pane: for the chosen symbol, one account row per account and below it
// one row per position of that account, each with its own Close; ticked rows close together.

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

namespace marvane {

class LabelButton;
class Terminal;

class frmClosePos : public QWidget
{
    Q_OBJECT
public:
    static const QStringList GridCaptions;

    explicit frmClosePos(Terminal &terminal, QWidget *parent = nullptr);
    ~frmClosePos() override;

    QLabel Label2;
    QComboBox CloseSymbols;
    QCheckBox chkAllClients;
    // The close grid: column 0 Account, 1 Status (the description), 2 Amount, 3 Action. Its
    // rows have no keys: an account row is told by its Account cell, and the positions below
    // it are its own; a cell's back colour records its check.
    QStandardItemModel MSH;

    // The open tickets of close requests held pending, keyed by the close request's order
    // number as decimal text.
    QHash<QString, qint32> PendingCloseTickets;
    bool AccountRowChecked = false;
    bool RightButtonDown = false;

    void CloseSymbols_Click();
    void Remove();
    void Add(qint32 account);
    // Writes status into the Action cell (column 3) of the position rows of that ticket.
    void searchpos(qint32 ticket, const QString &status);
    // Sell positions get the first argument, the others the second.
    void RefreshPrice(double ask, double bid);
    void closepos();
    void close_single();
    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);

    LabelButton &LblCheck() { return *m_lblCheck; }

private:
    Terminal &m_terminal;
    bool m_displayed = false;
    LabelButton *m_lblCheck; // owned by the window
    QTableView MSHView;
};

} // namespace marvane
