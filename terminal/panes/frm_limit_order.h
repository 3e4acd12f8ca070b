#pragma once
// The entry-order pane: limit and stop orders for the checked accounts, edits of pending
// orders and stop-loss/take-profit orders of an open position. Rows are keyed "C" & the
// session number of the account's session.
//
// The pane's members live in five files: this window with its controls and handlers
// (frm_limit_order.cpp), the spreading of the amount (entry_distribution.cpp), the two locked
// modes (entry_modes.cpp), Submit (entry_submission.cpp) and the answers to its requests
// (entry_results.cpp).

#include "client_api/facade/api_enums.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/shell/refresh_scheduler.h"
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

class frmlimitorder : public QWidget, private RefreshClient
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    static const QStringList OrderTypes;
    // EntryMode while a pending limit or stop order is edited.
    static const QString LimitOrdersMode;
    // EntryMode while an open position's S/L and T/P are set.
    static const QString SltpMode;
    // Columns of the account list.
    enum Column { AccountColumn = 0, AmountColumn = 1, ResultColumn = 2 };
    // Twips: the account list's top, below the controls.
    static constexpr int ListTop = 2040;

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
    // The open-positions row ("T" & ticket) whose S/L and T/P are set; empty for none. The row
    // is looked up when it is written, since position updates replace the rows.
    QString ManagedPositionRow;
    QString SubmittedPrice;
    QString SubmittedType;
    QString SubmittedSymbol;
    QString SubmittedSL;
    QString SubmittedTP;

    // --- entry points of the sessions and other windows
    // One row an account, keyed by its number.
    void Add(qint32 account, const QString &amount, double result);
    void Remove(qint32 account);
    void addNote(const QString &note, qint32 account);
    void updateAmount(qint32 account, double amount, const QString &rowKey);
    void clearresult();
    void uncheckall();
    // Every Amount cell emptied.
    void ClearAmounts();
    // The sessions' price events: the condition labels are marked stale and recomputed once, at
    // the end of the batch of events, before the lists announce their changes.
    void limitorderpricechange();
    // Recomputes the condition labels now (the pane's own handlers and the S/L-T/P set-up).
    void refreshConditions();
    void cmdcancel_Click();
    void clearFrmlimit();
    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);
    // Whether a logged-on session of any account listed here sees the symbol.
    bool symbolSeen(const QString &symbolName) const;

    // --- the immediate answers to the pane's requests, and the cancel of a pending order
    // The code's text in the Result cell of the row `rowKey` (coloured even while the row is
    // unchecked or belongs to another account), its journal line, and the order sound for a
    // success; nothing when the row's account is not connected in the accounts list.
    void Result(orbiton::CallingResultsEnum result, const QString &rowKey, qint32 account);
    // Cancels one pending order of the account through its first session, with the kind of
    // order held in CancelOrderType when the operator was asked; the result shows in the
    // account's row, checked for the while. Nothing for an account without a session or row.
    void DeletePendingForAccount(qint32 account, qint32 orderNumber);

    // --- amount distribution
    void cmdlimiorderdis_Click();
    void Distribute(double amount, qint16 distributionType, const std::optional<orbiton::COSymbol> &symbol);

    // --- the locked modes
    // Loads the selected row of the pending-orders list.
    void EdirMode();
    // The S/L-T/P set-up for the open position at that row of the open-positions list (store
    // position); the main window runs it for the selected position.
    void EditLimitInterface(int positionRow);
    void ManageSuccSLTPResult();

    // --- submission
    void cmdsubmitlimiorder_Click();
    // The live check of the fields: Submit is enabled only while they are consistent.
    void textchanged();

    // --- the handlers of the controls
    void cblimiordertype_Click();
    void cblimitordersymbols_Click();
    // A session's symbol load shows the box's current item as if chosen, with the condition
    // labels recomputed at the end of the batch: a login of many accounts loads symbols once
    // per account, and each recomputation walks every account.
    void SymbolShownByLoad();
    // The chosen symbol left the symbol box: back to a new entry without a symbol.
    void SymbolWithdrawn();
    void CBlimitorderdis_Click();
    void txtatprice_Change();
    void txtlimitorderammount_Change();
    void txtsl_Change();
    void txttp_Change();
    void chkAllClients_Click();
    void LblCheck_Click();
    void lvwConClients_Click();
    void lvwConClients_ItemCheck();
    void Form_Activate();

    LabelButton &LblCheck() { return *m_lblCheck; }
    ReportView &lvwConClientsView() { return m_lvwConClientsView; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class EntryOrderProbe;

    // Where the S/L-T/P mode came from: its request kind and the row its result is written to
    // follow from it.
    enum class SltpOrigin { None, Position, PendingOrder };

    void flushChanges() override;
    // The controls at their design places (twips), the list below them.
    void placeControls();
    // What choosing the box's current item does; the conditions now or at the end of the batch.
    void symbolChosen(bool conditionsNow);
    void installKeyFilters();
    // The pane back in new-entry mode; the Result column too when clearResults is set.
    void resetToNewEntry(bool clearResults);
    // Both locked modes: the pane shown with its choices locked, Cancel in place of Distribute.
    void showLockedMode();
    // Both locked modes: the list and check-all locked onto the account's row.
    void lockOntoAccount(const QString &account);
    void submitNewOrders();
    void submitLimitUpdates();
    void submitSltp();

    Terminal &m_terminal;
    bool m_displayed = true;
    LabelButton *m_lblCheck; // owned by the window
    ReportView m_lvwConClientsView;
    // A recomputation of the condition labels is owed (price events since the last one), and
    // the pane has asked the batch for it.
    bool m_conditionsStale = false;
    bool m_batchRequested = false;
    int m_conditionRuns = 0;
    SltpOrigin m_sltpOrigin = SltpOrigin::None;
    // The account a locked mode (Edit Order, S/L and T/P) works for.
    qint32 m_lockedAccount = 0;
};

} // namespace marvane
