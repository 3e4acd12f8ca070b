// The money figures that enter the accounts engine without a price (an account's summaries, a
// position's open price, lots and interest) are checked against MoneyBound before they are
// stored, as a price is on its road: a figure beyond it cannot be counted to the cent, and once
// stored it would make the account's every later price look as if that price had broken it.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/account.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

namespace kestro {

namespace {

[[noreturn]] void refuse(const QString &what, const QString &figure)
{
    throw platform::Fault(platform::FaultKind::Overflow,
                          QStringLiteral("%1 refused: %2 (%3)").arg(what, figure, beyondBoundReason()));
}

} // namespace

void CAccountsTransactions::RefuseSummariesBeyondBound(const CAccount &account,
                                                       const CSummaries::StoredValues &values) const
{
    if (const std::optional<QString> figure = account.SummeryInfo()->figureBeyondBoundWith(values))
        refuse(QStringLiteral("Summaries of account %1").arg(account.AccountID()), *figure);
}

void CAccountsTransactions::refusePositionBeyondBound(const CAccount &account, const PositionValues &values,
                                                      const COpenPosition *replaced) const
{
    const std::shared_ptr<CClient> node = account.Client();
    if (!node || !values.param)
        return;
    // The position as it would be stored, on no account: nothing else learns of it.
    COpenPosition candidate;
    candidate.setSymbolParam(values.param);
    candidate.setPrice(values.price);
    candidate.setLots(values.lots);
    candidate.setType_no(values.side);
    candidate.setInterest(values.interest);
    const CommCalcTypeEnum commCalcType = node->CommCalcType();
    const QString what = QStringLiteral("Position %1 of account %2").arg(values.ticket).arg(account.AccountID());
    if (!keepsCents(candidate.Interest()))
        refuse(what, namedFigure("interest", candidate.Interest()));
    double commission = 0;
    double profit = 0;
    try {
        commission = candidate.Commission();
        profit = candidate.FloatingProfitLoss(commCalcType);
    } catch (const platform::Fault &fault) {
        if (fault.kind() != platform::FaultKind::Overflow)
            return; // not priced yet: no parameters, reference or symbol
        refuse(what, QStringLiteral("profit (%1)").arg(fault.message()));
    }
    if (!keepsCents(commission))
        refuse(what, namedFigure("commission", commission));
    if (!keepsCents(profit))
        refuse(what, namedFigure("profit", profit));

    // The account's figures with the position in: the others as they stand now. Figures that
    // cannot be read without it are not the position's doing, and are left to their own reads.
    double floating = 0;
    try {
        floating = AccountFloatingProfitLoss(account);
        if (replaced)
            floating -= replaced->FloatingProfitLoss(commCalcType);
    } catch (const platform::Fault &) {
        return;
    }
    floating += profit;
    CSummaries::PriceFigures figures;
    try {
        figures = account.SummeryInfo()->priceFiguresWith(floating);
    } catch (const platform::Fault &fault) {
        refuse(what, QStringLiteral("the account's figures (%1)").arg(fault.message()));
    }
    const std::pair<const char *, double> moved[] = {{"floating profit or loss", figures.floating},
                                                     {"equity", figures.equity},
                                                     {"effective margin", figures.effectiveMargin}};
    for (const auto &[name, value] : moved) {
        if (!keepsCents(value))
            refuse(what, QStringLiteral("the account's ") + namedFigure(name, value));
    }
}

const QVector<const CSymbol *> &CAccountsTransactions::convertedThrough(const CSymbol &symbol) const
{
    static const QVector<const CSymbol *> none;
    if (!m_symbols)
        return none;
    if (m_convertedChanges != m_symbols->Changes()) {
        m_converted.clear();
        for (const auto &converted : m_symbols->Items()) {
            const std::shared_ptr<CSymbol> through = converted->RefSymbol();
            if (through && through != converted)
                m_converted[through.get()].append(converted.get());
        }
        m_convertedChanges = m_symbols->Changes();
    }
    const auto found = m_converted.constFind(&symbol);
    return found == m_converted.cend() ? none : *found;
}

} // namespace kestro
