#pragma once
// The entry-order pane: limit and stop orders for the checked accounts, edits of pending
// orders and stop-loss/take-profit orders of an open position. Rows are keyed "C" & the
// session number of the account's session.

#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace marvane {

class LabelButton;
class Terminal;

class frmlimitorder : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    static const QStringList OrderTypes;
    // EntryMode while an open position's S/L and T/P are set.
    static const QString SltpMode;

    explicit frmlimitorder(Terminal &terminal, QWidget *parent = nullptr);
    ~frmlimitorder() override;

    QLabel lblType;
    QComboBox cblimiordertype;
    QLabel lblSymbol;
    QComboBox cblimitordersymbols;
    QLabel lblAmount;
    QLineEdit txtlimitorderammount;
    QLabel lblAtPrice;
    QLineEdit txtatprice;
    QLabel lblcondition;
    QLabel lblpricecondition;
    QLabel lblSl;
    QLineEdit txtsl;
    QLabel lblslcondition;
    QLabel lblslchanged;
    QLabel lblTp;
    QLineEdit txttp;
    QLabel lbltpcondition;
    QLabel lbltpchanged;
    QLabel lblDistribute;
    QComboBox CBlimitorderdis;
    QPushButton cmdlimiorderdis;
    QPushButton cmdsubmitlimiorder;
    QPushButton cmdcancel;
    QCheckBox chkAllClients;
    ReportModel lvwConClients;

    // --- public fields
    QString EntryMode;
    bool EditFlag = false;
    qint32 EditOrderID = 0;
    std::optional<orbiton::COSymbol> CurrentSymbol;
    QString PositionSide;
    QString EditedAmount;
    // The open-positions row whose S/L and T/P are set, by key; empty for none.
    QString ManagedPositionRow;
    QString SubmittedPrice;
    QString SubmittedType;
    QString SubmittedSymbol;
    QString SubmittedSL;
    QString SubmittedTP;

    void Add(qint32 account, qint32 sessionKey, const QString &amount, double result);
    void Remove(qint32 account);
    void addNote(const QString &note, qint32 account);
    void updateAmount(qint32 account, double amount, const QString &rowKey);
    void clearresult();
    void uncheckall();
    void limitorderpricechange();
    void cmdcancel_Click();
    void clearFrmlimit();
    void EdirMode();
    void ManageSuccSLTPResult();
    void Distribute();
    void cmdlimiorderdis_Click();
    void cmdsubmitlimiorder_Click();
    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);

    LabelButton &LblCheck() { return *m_lblCheck; }

private:
    Terminal &m_terminal;
    bool m_displayed = true;
    LabelButton *m_lblCheck; // owned by the window
    ReportView lvwConClientsView;
};

} // namespace marvane
