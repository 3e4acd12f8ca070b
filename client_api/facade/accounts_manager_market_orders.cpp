// Market orders and closing of the selected account: the checks, in their order, and the
// requests they hand to the session.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/facade/view_access.h"
#include "client_api/protocol/data_client.h"
#include "platform/numbers.h"
#include "trading/model/client.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"

#include <QStringList>

namespace orbiton {

namespace {

// A comma list as the close call reads it: no blanks removed, and an empty text has no entries.
QStringList entriesOf(const QString &list)
{
    // Empty pieces are kept, so "5,,7" gives three entries with an empty middle one, while ""
    // gives none.
    return list.isEmpty() ? QStringList() : list.split(u',');
}

} // namespace

// Same lookup as SelectedParam, but const, and it leaves m_workParam alone.
std::shared_ptr<kestro::CClientParam> CAccountsManager::SelectedClientParam(qint32 SymbolID) const
{
    if (!m_selectedAccount)
        return nullptr;
    const auto client = m_selectedAccount->Client();
    return client ? client->SymbolParam(SymbolID) : nullptr;
}

// Dereferences the selection without a check, so callers must test m_selectedAccount first, as
// both order calls do.
bool CAccountsManager::TradingRefused() const
{
    return m_selectedAccount->Locked() || m_readOnlyLogin;
}

// The checks run in a fixed order (account, symbol parameter, locking or read-only login, symbol
// in use and privileged, amount), and the first failure decides the result.
CallingResultsEnum CAccountsManager::NewMarketOrder(kestro::OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                                    const QString &TransTag, const QString &Note)
{
    if (!m_selectedAccount)
        return InvalidAccountResult;
    const auto param = SelectedClientParam(SymbolID);
    if (!param)
        return InvalidSymbolIDResult;
    if (TradingRefused())
        return NoPrivilegeResult;
    const auto symbol = param->Symbol();
    if (!symbol || !symbol->isUsed()
        || (m_dataClient->LoginType() != QLatin1String("CLIENTAPI") && !symbol->HasPriv()))
        return InvalidSymbolIDResult;
    if (!ValidateLots(Lots, pointed(param)))
        return InvalidAmountResult;
    // A sell is priced at the bid with spread and any other side at the ask with spread.
    const double price = BuySell == kestro::SellType ? param->BidWithSpread() : param->AskWithSpread();
    m_dataClient->ClientServer->NewOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(), SymbolID,
                                         BuySell, Lots, price, m_selectedAccount->SummeryInfo()->EffectiveMargin(),
                                         m_dataClient->LoginUser(), m_symbolsManager->LastTickTime(),
                                         symbol->LastQuteTime(), TransTag, Note, QString());
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                      const QString &TransTag)
{
    const QStringList tickets = entriesOf(Tickets);
    const QStringList amounts = entriesOf(Lots);
    // Tickets and amounts pair up by position, so their counts must match before anything else is
    // checked.
    if (tickets.size() != amounts.size())
        return InvalidTicketResult;
    if (!m_selectedAccount)
        return InvalidAccountResult;
    if (TradingRefused())
        return NoPrivilegeResult;

    // Every entry passes before anything is marked: a refusal leaves no position marked.
    QList<std::shared_ptr<kestro::COpenPosition>> closing;
    QStringList symbolIds, prices, refPrices, quoteTimes;
    const auto &positions = *m_selectedAccount->OpenPositions();
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        // The ticket is looked up by its text exactly as it appears in the list, without trimming.
        const auto position = positions.Item(tickets[i]);
        if (!position)
            return InvalidTicketResult;
        const auto &param = position->SymbolParam();
        // Only the leading number of each amount text is validated.
        if (!ValidateLots(platform::leadingNumber(amounts[i]), pointed(param)))
            return InvalidAmountResult;
        const kestro::CSymbol &symbol = symbolOf(param.get());
        const kestro::CClientParam *parent = param->parentObject();
        if (!parent)
            kestro::objectNotSet();
        // A buy position closes at the bid and any other at the ask, with the parent parameter
        // giving the reference price on the same side.
        const bool buy = position->Type_no() == kestro::BuyType;
        symbolIds.append(platform::numberText(symbol.ID()));
        prices.append(platform::numberText(buy ? param->BidWithSpread() : param->AskWithSpread()));
        refPrices.append(platform::numberText(buy ? parent->BidWithSpread() : parent->AskWithSpread()));
        quoteTimes.append(symbol.LastQuteTime());
        closing.append(position);
    }
    // Tickets and Lots go out as the caller wrote them, while the symbol, price, reference-price
    // and quote-time lists are rebuilt in the same order.
    m_dataClient->ClientServer->CloseOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(), Tickets,
                                           symbolIds.join(u','), prices.join(u','), refPrices.join(u','), Lots, m_dataClient->LoginUser(),
                                           m_selectedAccount->SummeryInfo()->EffectiveMargin(),
                                           m_symbolsManager->LastTickTime(), quoteTimes.join(u','), TransTag);
    // Positions are marked liquidated only after the request has been handed to the session.
    for (const auto &position : std::as_const(closing))
        position->setLiquidated(true);
    return SuccessResult;
}

} // namespace orbiton
