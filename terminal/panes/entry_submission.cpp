// The entry-order pane's Submit: the operator's input turned into requests for many accounts.

#include "terminal/panes/frm_limit_order.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/whole_numbers.h"

namespace marvane {

namespace {

const QString FillFields = QStringLiteral("Please fill the required fields");
const QString InvalidPrice = QStringLiteral("Invalid Price");

// The request code of the order type at that list position; none for no type.
std::optional<kestro::OperationTypeEnum> orderTypeCode(int index)
{
    switch (index) {
    case 0: return kestro::BuyType;
    case 1: return kestro::SellType;
    case 2: return kestro::BuyStopType;
    case 3: return kestro::SellStopType;
    default: return std::nullopt;
    }
}

// How the S/L and T/P stand against the at-price; an empty box passes. Both comparisons are
// strict: a value equal to the price fails.
enum class PriceCheck { Pass, BadSl, BadTp };
PriceCheck checkSides(bool buy, const QString &sl, const QString &tp, double price)
{
    const auto wrongSide = [price](const QString &text, bool mustBeBelow) {
        if (text.isEmpty())
            return false;
        const double value = platform::leadingNumber(text);
        return mustBeBelow ? !(value < price) : !(value > price);
    };
    if (wrongSide(sl, buy))
        return PriceCheck::BadSl;
    if (wrongSide(tp, !buy))
        return PriceCheck::BadTp;
    return PriceCheck::Pass;
}

} // namespace

void frmlimitorder::cmdsubmitlimiorder_Click()
{
    SubmittedPrice = txtatprice.text();
    SubmittedType = cblimiordertype.currentText();
    SubmittedSymbol = cblimitordersymbols.currentText();
    SubmittedSL = txtsl.text();
    SubmittedTP = txttp.text();
    clearresult();
    AccountsDesk &desk = m_terminal.desk();
    if (EditFlag && (EntryMode == LimitOrdersMode || EntryMode == SltpMode) && !desk.accountConnected(m_lockedAccount)) {
        // No session trades the account: nothing is sent, and the operator is told, naming the
        // order or position.
        using EntryRequest = AccountsDesk::EntryRequest;
        const bool position = EntryMode == SltpMode && m_sltpOrigin != SltpOrigin::PendingOrder;
        desk.notSent(position ? EntryRequest::SetSlTp : EntryRequest::ChangeOrder, m_lockedAccount, EditOrderID);
        clearFrmlimit();
        return;
    }
    if (!EditFlag)
        submitNewOrders();
    else if (EntryMode == LimitOrdersMode)
        submitLimitUpdates();
    else if (EntryMode == SltpMode)
        submitSltp();
    else
        clearFrmlimit();
}

void frmlimitorder::submitNewOrders()
{
    if (CBlimitorderdis.currentText().isEmpty()) {
        ShowMessage(FillFields);
        return;
    }
    if (cblimitordersymbols.currentText().isEmpty() || txtlimitorderammount.text().isEmpty() ||
        txtatprice.text().isEmpty()) {
        ShowMessage(FillFields);
        clearFrmlimit();
        return;
    }
    const double price = platform::leadingNumber(txtatprice.text());
    if (price <= 0) {
        clearFrmlimit();
        return;
    }
    // Every checked row needs its amount before anything goes out: a walk that stopped half
    // way would leave orders sent that a second Submit would send again.
    std::vector<int> checked;
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row))
            continue;
        if (lvwConClients.text(row, AmountColumn).isEmpty()) {
            ShowMessage(QStringLiteral("Please distribute the amount first"));
            clearFrmlimit();
            return;
        }
        checked.push_back(row);
    }
    const int typeIndex = cblimiordertype.currentIndex();
    const std::optional<kestro::OperationTypeEnum> type = orderTypeCode(typeIndex);
    if (type && !checked.empty()) {
        const bool buy = typeIndex == 0 || typeIndex == 2;
        switch (checkSides(buy, txtsl.text(), txttp.text(), price)) {
        case PriceCheck::BadSl:
            ShowMessage(InvalidPrice, typeIndex == 2 ? QStringLiteral("Warning") : DefaultMessageTitle);
            return;
        case PriceCheck::BadTp: return;
        case PriceCheck::Pass: break;
        }
    }

    AccountsDesk &desk = m_terminal.desk();
    AccountsDesk::EntryOrder order{0, price, txtsl.text(), txttp.text()};
    for (const int row : checked) {
        if (!type)
            continue; // no type chosen: nothing to send for the row
        order.lots = platform::leadingNumber(lvwConClients.text(row, AmountColumn));
        desk.newEntryOrder(lvwConClients.key(row), leadingInt32(lvwConClients.text(row)), *type,
                           cblimitordersymbols.currentText(), order);
    }
    clearFrmlimit();
    if (checked.empty())
        ShowMessage(QStringLiteral("No account selected"));
}

void frmlimitorder::submitLimitUpdates()
{
    cmdlimiorderdis_Click();
    const double price = platform::leadingNumber(txtatprice.text());
    if (price <= 0) {
        clearFrmlimit();
        return;
    }
    AccountsDesk &desk = m_terminal.desk();
    AccountsDesk::EntryOrder order{0, price, txtsl.text(), txttp.text()};
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row) || lvwConClients.text(row, AmountColumn).isEmpty())
            continue;
        // Only a Buy Limit's sides are checked in this mode.
        if (cblimiordertype.currentIndex() == 0) {
            switch (checkSides(true, txtsl.text(), txttp.text(), price)) {
            case PriceCheck::BadSl: ShowMessage(InvalidPrice); return;
            case PriceCheck::BadTp: return;
            case PriceCheck::Pass: break;
            }
        }
        // The row's own key is its session's, kept in step when sessions are renumbered.
        order.lots = platform::leadingNumber(lvwConClients.text(row, AmountColumn));
        desk.updateEntryOrder(lvwConClients.key(row), leadingInt32(lvwConClients.text(row)), EditOrderID, order);
    }
    clearFrmlimit();
}

void frmlimitorder::submitSltp()
{
    int row = 1;
    while (row <= lvwConClients.count() && !lvwConClients.checked(row))
        ++row;
    if (row > lvwConClients.count()) {
        ShowMessage(QStringLiteral("No selected account"));
        clearFrmlimit();
        return;
    }
    const QString key = lvwConClients.key(row);
    const qint32 account = leadingInt32(lvwConClients.text(row));
    // The request follows where the mode came from. An order edited from the pending list
    // is updated under its own number. For a position, its own row tells whether it has
    // an S/L or T/P yet; an existing one is its stop-loss/take-profit order's, which is
    // updated under that order's number.
    qint32 manageOrder = 0;
    if (m_sltpOrigin == SltpOrigin::PendingOrder) {
        manageOrder = EditOrderID;
    } else {
        const ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
        const int position = positions.position(rowkeys::openPosition(EditOrderID));
        const bool none = position != 0 && positions.text(position, 8).isEmpty() &&
                          positions.text(position, 9).isEmpty();
        const ReportModel &pending = m_terminal.frmPending().lvwPending;
        const QString ticket = QString::number(EditOrderID);
        for (int p = 1; !none && p <= pending.count() && manageOrder == 0; ++p) {
            if (pending.tag(p) == ticket && frmPending::isManageType(pending.text(p, frmPending::TypeColumn)))
                manageOrder = leadingInt32(pending.text(p));
        }
    }
    const AccountsDesk::EntryOrder order{platform::leadingNumber(txtlimitorderammount.text()), 0, txtsl.text(),
                                         txttp.text()};
    m_terminal.desk().sltpOrder(key, account, manageOrder, EditOrderID, order);
    clearFrmlimit();
}

} // namespace marvane
