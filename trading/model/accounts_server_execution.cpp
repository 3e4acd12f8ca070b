// Server-side execution: the order, alert and liquidation checks that the price road and the
// summaries update run, the interest run and the upkeep of alerts. Client-side execution never
// gets past the mode test of the price-road hooks.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"
#include "trading/model/account_refs.h"
#include "trading/model/accounts.h"
#include "trading/model/alerts.h"
#include "trading/model/client_param.h"
#include "trading/model/client_refs.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/engine_values.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol_trading_times.h"
#include "trading/model/symbols.h"

#include <optional>

namespace kestro {

namespace {

const CSymbol &symbolOf(const CClientParam &p)
{
    const std::shared_ptr<CSymbol> symbol = p.Symbol();
    if (!symbol)
        objectNotSet();
    return *symbol;
}

// The symbol's last quote time as a date-time: the time stamped on every hit.
QDateTime hitTime(const CClientParam &p)
{
    // The quote-time text is parsed with "/" between the date parts and ":" between the time
    // parts, in the DDspMMspYYYY_HHspNNspSS layout; symbolOf runs first, so a parameter without a
    // symbol never reaches the parse.
    QString text = symbolOf(p).LastQuteTime();
    return CStringValues().ToDateTime(text, QStringLiteral("/"), QStringLiteral(":"), DDspMMspYYYY_HHspNNspSS);
}

// The symbol id of an order or position parameter; nothing when it no longer has a symbol.
std::optional<qint32> symbolIdOf(const std::shared_ptr<CClientParam> &param)
{
    // A missing parameter and a parameter without a symbol both give nullopt. Because nullopt
    // compared with != against any qint32 is true, callers that filter by symbol id pass over such
    // entries.
    if (!param || !param->Symbol())
        return std::nullopt;
    return param->Symbol()->ID();
}

// Whether the account still holds this very position or order: a listener may have removed it
// from the list a loop walks as it stood.
bool stillHeld(const CAccount &account, const std::shared_ptr<COpenPosition> &position)
{
    // The test compares object identity, not just the ticket. A different position object stored
    // under the same ticket counts as not held, so the loop skips it.
    return account.OpenPositions()->Item(idText(position->Ticket())) == position;
}

bool stillHeld(const CAccount &account, const std::shared_ptr<COrder> &order)
{
    return account.Orders()->Item(idText(order->OrderId())) == order;
}

QString num(double value)
{
    return platform::numberText(value);
}

} // namespace

// Every message logged through this helper goes out at level 1.
void CAccountsTransactions::raiseLog(QString text)
{
    qint16 level = 1;
    AddLogEntry.raise(text, level);
}

// ---- Hit checks on the price road

void CAccountsTransactions::runServerHitChecks(const std::shared_ptr<CSymbol> &symbol, const CCurAccount &index)
{
    // The mode is tested again here, so a call on the client side does nothing even when it comes
    // from somewhere other than DealWithChangedSymbolPrices.
    if (!isServerSide())
        return;
    const qint32 symbolId = symbol->ID();
    // Both sets as they stood when each loop began; a listener that reloads the symbol list
    // ends the checks, one that deletes an account or node makes it pass over that one.
    if (symbolTradesNow(*symbol)) {
        // Orders are checked only while the symbol trades now. The alert loop below runs whatever
        // the trading times.
        for (const auto &ref : index.AccountsHaveOrders()->NewEnum()) {
            if (symbol->isReleased())
                return;
            const std::shared_ptr<CAccount> account = ref->Account();
            // A reference whose account is gone, or an account with no client node, is passed
            // over; the remaining accounts are still checked.
            const std::shared_ptr<CClient> node = account ? account->Client() : nullptr;
            if (node)
                CheckOrdersHit(account, node->SymbolParam(symbolId));
        }
    }
    for (const auto &ref : index.ClientsHaveAlerts()->NewEnum()) {
        if (symbol->isReleased())
            return;
        if (const std::shared_ptr<CClient> node = ref->Client())
            CheckAlertsHit(node, node->SymbolParam(symbolId));
    }
}

// secondHit starts false and turns true once one order's check reports done. Each later check
// passes it by reference to RaiseHitOrder, so the listener can tell an order hit after another one
// of the same account in the same pass.
void CAccountsTransactions::CheckOrdersHit(const std::shared_ptr<CAccount> &AccountRefInfo,
                                           const std::shared_ptr<CClientParam> &SymbolParam)
{
    if (!AccountRefInfo || !SymbolParam)
        objectNotSet();
    const qint32 symbolId = symbolOf(*SymbolParam).ID();
    bool secondHit = false;
    // The orders as they stood; after a hit the account may be gone, or the order with it.
    for (const auto &order : AccountRefInfo->Orders()->NewEnum()) {
        if (AccountRefInfo->isReleased())
            return;
        // Three kinds of order are skipped: orders for another symbol, orders whose status is not
        // 0, and orders that are no longer this very object in the account's list.
        if (symbolIdOf(order->SymbolParam()) != symbolId || order->status() != 0 || !stillHeld(*AccountRefInfo, order))
            continue;
        bool done = false;
        if (order->OrderType() == LimitOrdersType)
            done = CheckLimitOrderHit(order, AccountRefInfo, secondHit, *SymbolParam);
        else if (order->OrderType() == SlTpType)
            done = CheckSlTpHit(order, AccountRefInfo, secondHit, *SymbolParam);
        if (done)
            secondHit = true;
    }
    // This line is reached only when the account outlived the loop. The liquidation lock is then
    // cleared after every full pass, whether or not an order hit.
    AccountRefInfo->setLockLiquidate(false);
}

bool CAccountsTransactions::CheckLimitOrderHit(const std::shared_ptr<COrder> &order,
                                               const std::shared_ptr<CAccount> &account, bool &secondHit,
                                               const CClientParam &p)
{
    // m_done is reset before each check. If the listener never sets it, raiseHitOrder reports the
    // order as not done.
    m_done = false;
    if (order->status() != 0)
        return false;
    double price = 0;
    bool hit = false;
    // Buys compare the ask with spread and sells compare the bid with spread; the comparisons
    // include equality. Example: a BuyType limit at 1.2000 with an ask of 1.1995 hits, and its hit
    // price is 1.1995. Any other operation type falls to the sell-stop rule.
    switch (order->operationType()) {
    case BuyType:
        price = p.AskWithSpread();
        hit = price <= order->LimitPrice();
        break;
    case BuyStopType:
        price = p.AskWithSpread();
        hit = price >= order->LimitPrice();
        break;
    case SellType:
        price = p.BidWithSpread();
        hit = price >= order->LimitPrice();
        break;
    default: // SellStopType
        price = p.BidWithSpread();
        hit = price <= order->LimitPrice();
        break;
    }
    if (!hit)
        return false;
    // The hit price and hit time are stored on the order before the event, so the listener reads
    // them from the order.
    order->setHitPrice(price);
    order->setHitTime(hitTime(p));
    return raiseHitOrder(LimitOrdersType, order, account, secondHit, 1);
}

bool CAccountsTransactions::CheckSlTpHit(const std::shared_ptr<COrder> &order,
                                         const std::shared_ptr<CAccount> &account, bool &secondHit,
                                         const CClientParam &p)
{
    m_done = false;
    // A buy closes at the ask: its stop-loss lies above the market, its take-profit below.
    const bool buy = order->operationType() == BuyType;
    const double price = buy ? p.AskWithSpread() : p.BidWithSpread();
    qint16 slOrTp = 0;
    // A level of zero or less is unset and never hits. The stop-loss is tested first, so when both
    // levels are crossed the hit reports 1. Example: a sell with slPrice 1.1000 and a bid of
    // 1.0990 gives 1.
    if (order->slPrice() > 0 && (buy ? price >= order->slPrice() : price <= order->slPrice()))
        slOrTp = 1;
    else if (order->tpPrice() > 0 && (buy ? price <= order->tpPrice() : price >= order->tpPrice()))
        slOrTp = 2;
    else
        return false;
    order->setHitPrice(price);
    order->setHitTime(hitTime(p));
    return raiseHitOrder(SlTpType, order, account, secondHit, slOrTp);
}

bool CAccountsTransactions::raiseHitOrder(OrdersTypeEnum type, const std::shared_ptr<COrder> &order,
                                          const std::shared_ptr<CAccount> &account, bool &secondHit,
                                          qint16 slOrTp)
{
    std::shared_ptr<COrder> o = order;
    std::shared_ptr<CAccount> a = account;
    RaiseHitOrder.raise(type, o, a, secondHit, m_done, slOrTp);
    // The result is the m_done that the listener left behind during the raise.
    return m_done;
}

void CAccountsTransactions::CheckAlertsHit(const std::shared_ptr<CClient> &vClient,
                                           const std::shared_ptr<CClientParam> &SymbolParam)
{
    if (!vClient || !SymbolParam)
        objectNotSet();
    const qint32 symbolId = symbolOf(*SymbolParam).ID();
    // The alerts are checked as they stood, and the loop stops once the client is released. An
    // alert is checked only if its symbol matches and it is still this object in the client's
    // list.
    for (const auto &alert : vClient->Alerts()->NewEnum()) {
        if (vClient->isReleased())
            return;
        if (alert->Symbol() && alert->Symbol()->ID() == symbolId && vClient->Alerts()->Item(idText(alert->ID())) == alert)
            CheckAlertHit(alert, vClient, *SymbolParam);
    }
}

void CAccountsTransactions::CheckAlertHit(const std::shared_ptr<CAlert> &alert,
                                          const std::shared_ptr<CClient> &node, const CClientParam &p)
{
    double price = 0;
    bool hit = false;
    // The alert comparisons are strict, so a price equal to the alert value does not hit. The
    // order checks above, by contrast, include equality. Any condition other than the three named
    // falls to the ask-less rule.
    switch (alert->AlertCondition()) {
    case BID_GREATER:
        price = p.BidWithSpread();
        hit = price > alert->AlertValue();
        break;
    case BID_LESS:
        price = p.BidWithSpread();
        hit = price < alert->AlertValue();
        break;
    case ASK_GREATER:
        price = p.AskWithSpread();
        hit = price > alert->AlertValue();
        break;
    default: // ASK_LESS
        price = p.AskWithSpread();
        hit = price < alert->AlertValue();
        break;
    }
    if (!hit)
        return;
    // The price and time are stored on the alert before RaiseHitAlert, so the listener reads them
    // from the alert.
    alert->setHitPrice(price);
    alert->setHitTime(hitTime(p));
    std::shared_ptr<CAlert> a = alert;
    std::shared_ptr<CClient> n = node;
    RaiseHitAlert.raise(a, n);
}

// ---- Liquidation

void CAccountsTransactions::CheckLiquidation(const std::shared_ptr<CAccount> &account)
{
    if (!isServerSide() || !account || account->isReleased() || account->DontLiquidate())
        return;
    const std::shared_ptr<CClient> node = account->Client();
    if (!node)
        return;
    const CSummaries &figures = *account->SummeryInfo();
    // The value is kept in m_liquidationValue. For the margin-level rule, the level becomes a
    // percentage rounded half-even to two places. Example: a level of 0.49994 gives 49.99. Against
    // a liquidation point of 50, that value is not above the point, so the checks go on.
    switch (node->LiquidationType()) {
    case EQUITY_LIQUIDATION:
        m_liquidationValue = platform::roundHalfEven(figures.Equity(), 2);
        break;
    case MARGIN_LEVEL_LIQUIDATION:
        m_liquidationValue = platform::roundHalfEven(figures.marginLevel() * 100, 2);
        break;
    default:
        return; // no liquidation rule of its own, so no liquidation
    }
    if (m_liquidationValue > node->LiquidationPoint())
        return;
    // Only NormalAccountType accounts that hold at least one open position are liquidated.
    if (account->AccountType() != NormalAccountType || account->OpenPositions()->Count() == 0)
        return;
    // An order id of 1 or more postpones liquidation, and only a log entry is written. A later
    // price or summaries update checks again.
    const qint32 pending = PendingHitOrderID(*account);
    if (pending < 1)
        LiquidateAccount(account);
    else
        raiseLog(QStringLiteral("Liquidation point for account ") + num(account->AccountID()) +
                 QStringLiteral(" but has pending order ") + num(pending));
}

qint32 CAccountsTransactions::PendingHitOrderID(const CAccount &account)
{
    // The first order with status 11 or 1 gives its id; with no such order the result is -1.
    for (const auto &order : account.Orders()->Items()) {
        if (order->status() == 11 || order->status() == 1)
            return order->OrderId();
    }
    return -1;
}

void CAccountsTransactions::LiquidateAccount(const std::shared_ptr<CAccount> &account)
{
    // The lock is set by UpdateAccountSummaries and cleared after each full pass of
    // CheckOrdersHit.
    if (account->LockLiquidate()) {
        raiseLog(QStringLiteral("Liquidation is locked for account ") + num(account->AccountID()));
        return;
    }
    bool sent = false;
    // The positions as they stood. A listener may close one (it is passed over) or delete the
    // account or the whole tree (nothing more is sent or said about it).
    for (const auto &position : account->OpenPositions()->NewEnum()) {
        if (account->isReleased())
            return;
        // A position already marked liquidated is passed over, so a repeated run never sends it
        // twice.
        if (position->Liquidated() || !stillHeld(*account, position))
            continue;
        const std::shared_ptr<CClientParam> &param = position->SymbolParam();
        if (!param)
            objectNotSet();
        const CSymbol &symbol = symbolOf(*param);
        // A position whose symbol is not trading stays unmarked, so a later run can still send it.
        if (!symbolTradesNow(symbol)) {
            raiseLog(QStringLiteral("Ticket ") + num(position->Ticket()) + QStringLiteral(" trading is closed"));
            continue;
        }
        // The mark is set before the event, so a liquidation run re-entered by a listener passes
        // this position over.
        position->setLiquidated(true);
        qint32 client = account->ClientID();
        qint32 accountId = account->AccountID();
        qint32 ticket = position->Ticket();
        qint32 symbolId = symbol.ID();
        double closePrice = position->ClosePrice();
        double refClosePrice = position->RefClosePrice();
        double lots = position->lots();
        double effectiveMargin = account->SummeryInfo()->EffectiveMargin();
        SendLiqPosition.raise(client, accountId, ticket, symbolId, closePrice, refClosePrice, lots, effectiveMargin);
        sent = true;
    }
    // The account summary log and SendLiquidateAccount follow only when at least one position was
    // sent in this run.
    if (!sent || account->isReleased())
        return;

    const std::shared_ptr<CClient> node = account->Client();
    const CSummaries &s = *account->SummeryInfo();
    // Without a client node, the log shows the margin-level label and a liquidation point of 0.
    const bool byEquity = node && node->LiquidationType() == EQUITY_LIQUIDATION;
    raiseLog(QStringLiteral("Account ") + num(account->AccountID()) + QStringLiteral(" reached the liquidation point ") +
             (byEquity ? QStringLiteral("Equity = ") : QStringLiteral("Margin Level = ")) +
             num(node ? node->LiquidationPoint() : 0) + QStringLiteral(" (Balance = ") + num(s.Balance()) +
             QStringLiteral(" Credit = ") + num(s.Credit()) + QStringLiteral(" Flt P/L = ") +
             num(s.FloatingProfitLoss()) + QStringLiteral(" Equity = ") + num(s.Equity()) +
             QStringLiteral(" M Req = ") + num(s.MarginRequirement()) + QStringLiteral(" M Level = ") +
             num(s.marginLevel() * 100) + QStringLiteral("%") + QStringLiteral(" Eff Margin = ") +
             num(s.EffectiveMargin()) + QStringLiteral(")"));
    // This check is repeated because a listener of the log entry may have released the account.
    if (account->isReleased())
        return;
    qint32 client = account->ClientID();
    qint32 accountId = account->AccountID();
    SendLiquidateAccount.raise(client, accountId);
}

// ---- Interest

void CAccountsTransactions::CalculateInterest(qint32 vSymID, qint16 vDayFactor, double YearlyBuyRate,
                                              double YearlySellRate, qint16 YearDays)
{
    for (const auto &node : m_clients->NewEnum()) {
        if (node->isReleased() || !node->EnableInterest())
            continue;
        for (const auto &account : node->Accounts()->NewEnum()) {
            if (account->isReleased())
                continue;
            double sum = 0;
            // For each account, the interest added to every position of the symbol is summed. Each
            // position that gains interest raises its own ChangePosInterest with its new total.
            for (const auto &position : account->OpenPositions()->NewEnum()) {
                if (account->isReleased())
                    break;
                if (symbolIdOf(position->SymbolParam()) != vSymID || !stillHeld(*account, position))
                    continue;
                const double added = position->AddInterest(vDayFactor, YearlyBuyRate, YearlySellRate, YearDays);
                if (added == 0)
                    continue;
                sum += added;
                qint32 client = node->ClientID();
                qint32 accountId = account->AccountID();
                qint32 ticket = position->Ticket();
                double interest = position->Interest();
                ChangePosInterest.raise(client, accountId, ticket, interest);
            }
            // The total interest in the summaries is updated only under ON_OPEN_TYPE commission
            // calculation. Under any other type, only the per-position events go out.
            if (sum == 0 || node->CommCalcType() != ON_OPEN_TYPE || account->isReleased())
                continue;
            const std::shared_ptr<CSummaries> &figures = account->SummeryInfo();
            figures->setTotalInterest(checkedResult(figures->TotalInterest() + sum));
            // SummariesChanged recomputes the floating profit or loss and raises the list-view
            // figures before the new total is announced.
            SummariesChanged(account);
            if (account->isReleased())
                continue;
            qint32 client = node->ClientID();
            qint32 accountId = account->AccountID();
            double total = account->SummeryInfo()->TotalInterest();
            ChangeTotInterest.raise(client, accountId, total);
        }
    }
}

// ---- Alert upkeep

void CAccountsTransactions::AddNewAlert(qint32 cl_no, qint32 ID, qint32 CurID, AlertConditionsEnum CondType,
                                        double vVal, AlertTypeEnum /*AlertType*/, bool /*Enabled*/)
{
    const std::shared_ptr<CClient> node = clientNode(cl_no);
    if (!node)
        return;
    // When the collection is absent or does not hold the id, the symbol is null, and the alert is
    // still added.
    const std::shared_ptr<CSymbol> symbol = m_symbols ? m_symbols->Item(idText(CurID)) : nullptr;
    node->Alerts()->Add(cl_no, ID, symbol, CondType, vVal);
    IndexClientAlert(CurID, node); // a symbol the collection does not hold raises a fault here
}

void CAccountsTransactions::DeleteAlert(qint32 ClientID, qint32 ID)
{
    if (m_justAccounts)
        return;
    const std::shared_ptr<CClient> node = clientNode(ClientID);
    // An unknown client raises a fault here, whereas AddNewAlert returns quietly. An unknown alert
    // id simply returns.
    if (!node)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Client %1 is not in the client tree").arg(ClientID));
    const std::shared_ptr<CAlert> alert = node->Alerts()->Item(idText(ID));
    if (!alert)
        return;
    // If the alert has lost its symbol object, the symbol is looked up by the alert's SymbolID, so
    // the symbol index can still drop it. With no symbol found, only the list entry is removed.
    const std::shared_ptr<CSymbol> symbol =
        alert->Symbol() ? alert->Symbol() : (m_symbols ? m_symbols->Item(idText(alert->SymbolID())) : nullptr);
    if (symbol)
        SymbolIndexOf(*symbol)->AlertDeleted(node, alert);
    node->Alerts()->Remove(idText(ID));
}

void CAccountsTransactions::UpdateAlert(qint32 ID, qint32 vClient, qint32 CurID, AlertConditionsEnum CondType,
                                        double vVal)
{
    // A fault from DeleteAlert means the add never runs. Under m_justAccounts the delete does
    // nothing, but the add still runs. The SMSAlertType and true arguments go to parameters that
    // AddNewAlert leaves unused.
    DeleteAlert(vClient, ID);
    AddNewAlert(vClient, ID, CurID, CondType, vVal, SMSAlertType, true);
}

} // namespace kestro
