// The entry-order pane's Submit: the operator's input turned into requests for many accounts.

#include "terminal/panes/frm_limit_order.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/shell/row_keys.h"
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

    frmMain &accounts = m_terminal.frmMain();
    for (const int row : checked) {
        if (!type)
            continue; // no type chosen: nothing to send for the row
        const QString key = lvwConClients.key(row);
        const qint32 account = leadingInt32(lvwConClients.text(row));
        // The account's session is the one of its accounts-list row; a row without one is
        // skipped.
        const int accountRow = accounts.ReturnList(QString::number(account));
        const auto session = accountRow ? accounts.Clients().Item(accounts.lvwClients.key(accountRow)) : nullptr;
        if (!session)
            continue;
        const qint32 symbolID = session->GetIDByName(cblimitordersymbols.currentText());
        const auto result =
            session->ClientAPIF().NewLimitOrder(*type, symbolID, platform::leadingNumber(lvwConClients.text(row, AmountColumn)),
                                                price, txtsl.text(), txttp.text(), QString(), QString());
        accounts.Result(result, key, account);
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
    frmMain &accounts = m_terminal.frmMain();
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
        const QString key = lvwConClients.key(row);
        const auto session = accounts.Clients().Item(key);
        if (!session)
            continue;
        const auto result = session->ClientAPIF().UpdateLimitOrder(
            EditOrderID, platform::leadingNumber(lvwConClients.text(row, AmountColumn)), price, txtsl.text(),
            txttp.text(), QString(), QString());
        accounts.Result(result, key, leadingInt32(lvwConClients.text(row)));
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
    frmMain &accounts = m_terminal.frmMain();
    const auto session = accounts.Clients().Item(key);
    if (session) {
        const double lots = platform::leadingNumber(txtlimitorderammount.text());
        ClientApi &api = session->ClientAPIF();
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
        const auto result = manageOrder != 0
                                ? api.UpdateSLTPOrder(manageOrder, lots, txtsl.text(), txttp.text(), QString())
                                : api.NewSLTPOrder(EditOrderID, lots, txtsl.text(), txttp.text(), QString());
        accounts.Result(result, key, account);
    }
    clearFrmlimit();
}

} // namespace marvane
