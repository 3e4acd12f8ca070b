// The accounts engine's price road: a changed symbol refreshes the accounts that hold it, and
// the upkeep of account figures and node parameters.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/account_refs.h"
#include "trading/model/accounts.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/engine_values.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol_trading_times.h"
#include "trading/model/symbols.h"

#include <QVarLengthArray>

#include <optional>

namespace kestro {

void CAccountsTransactions::DealWithChangedSymbolPrices(const std::shared_ptr<CSymbol> &vSymbol)
{
    if (!vSymbol)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("No symbol given"));
    const std::shared_ptr<CCurAccount> index = SymbolIndexOf(*vSymbol);
    if (isServerSide())
        runServerHitChecks(vSymbol, *index);

    // The accounts as they stood when the road began: a listener may delete one, unload the
    // whole tree or reload the symbol list while its event runs. A released account is passed
    // over; a released symbol ends the road, its prices no longer belong to the book. The copy
    // stays on the stack for the usual handful of accounts: a price change visits every engine.
    const KeyedCollection<CAccountRef> &holders = index->AccountsHavePositions()->Items();
    const QVarLengthArray<std::shared_ptr<CAccountRef>, 16> snapshot(holders.begin(), holders.end());
    for (const auto &ref : snapshot) {
        if (vSymbol->isReleased())
            return;
        const std::shared_ptr<CAccount> account = ref->Account();
        if (!account)
            continue;
        refreshIsolated(account, true);
        // The trading times decide only whether liquidation is checked, which client-side
        // execution never does; they are not asked there, which spares a clock read per
        // account on the busiest path of the engine.
        if (isServerSide() && !account->isReleased() && !vSymbol->isReleased() && symbolTradesNow(*vSymbol))
            CheckLiquidation(account);
    }
}

namespace {

bool keepCents(const CSummaries::PriceFigures &f)
{
    return keepsCents(f.floating) && keepsCents(f.equity) && keepsCents(f.effectiveMargin);
}

} // namespace

std::optional<platform::Fault> CAccountsTransactions::FiguresFaultAt(const CSymbol &vSymbol) const
{
    // The accounts the prices move: those holding the symbol, then those holding a symbol that
    // converts through it. An account holding both is priced once.
    const QVector<const CSymbol *> &converted = convertedThrough(vSymbol);
    QVarLengthArray<const CAccount *, 16> moved;
    const auto visit = [&](const CSymbol &held) -> std::optional<platform::Fault> {
        const std::shared_ptr<CCurAccount> index = held.Ref1();
        if (!index)
            return std::nullopt;
        for (const auto &ref : index->AccountsHavePositions()->Items()) {
            const std::shared_ptr<CAccount> account = ref->Account();
            if (!account || account->isReleased())
                continue;
            if (!converted.isEmpty()) {
                if (moved.contains(account.get()))
                    continue;
                moved.append(account.get());
            }
            // The figures the price road computes, the same way, so that its own pass finds them
            // current. Only the number range and the range that keeps cents count: an account
            // that cannot be priced for another reason keeps its last figures on the road
            // whatever the price.
            CSummaries::PriceFigures now;
            try {
                now = account->SummeryInfo()->priceFiguresWith(AccountFloatingProfitLoss(*account, true));
            } catch (const platform::Fault &fault) {
                if (fault.kind() == platform::FaultKind::Overflow)
                    return fault;
                continue;
            }
            if (!keepCents(now) || !account->OpenPositions()->FiguresKeepCents())
                return platform::Fault(platform::FaultKind::Overflow,
                                       QStringLiteral("The figures of account %1 would leave the range that keeps cents")
                                           .arg(account->AccountID()));
        }
        return std::nullopt;
    };
    if (std::optional<platform::Fault> fault = visit(vSymbol))
        return fault;
    for (const CSymbol *through : converted) {
        if (std::optional<platform::Fault> fault = visit(*through))
            return fault;
    }
    return std::nullopt;
}

std::optional<platform::Fault> CAccountsTransactions::refreshIsolated(const std::shared_ptr<CAccount> &account,
                                                                      bool afterPriceChange)
{
    // Only the account's own figures are guarded: a fault thrown by a listener still reaches
    // the caller. They are all checked before anything is stored, so a failing account keeps
    // its last figures.
    // The account's summaries and positions live apart on the heap: asked for together, their
    // waits overlap.
    __builtin_prefetch(account->OpenPositions().get());
    __builtin_prefetch(account->SummeryInfo().get());
    const CSummaries &summaries = *account->SummeryInfo();
    double flt = 0;
    try {
        flt = AccountFloatingProfitLoss(*account, afterPriceChange);
        summaries.checkFiguresWith(flt);
    } catch (const platform::Fault &fault) {
        const qint64 key = accountKey(account->ClientID(), account->AccountID());
        if (!m_failingAccounts.contains(key)) {
            m_failingAccounts.insert(key);
            raiseLog(QStringLiteral("Figures of account %1 cannot be refreshed: %2")
                         .arg(account->AccountID())
                         .arg(fault.message()));
        }
        return fault;
    }
    if (!m_failingAccounts.isEmpty())
        m_failingAccounts.remove(accountKey(account->ClientID(), account->AccountID()));
    account->SummeryInfo()->setFloatingProfitLoss(flt);
    // A listener of the summaries may have deleted the account meanwhile.
    if (!account->isReleased())
        raiseAccountFigures(UpdateListView, *account);
    return std::nullopt;
}

void CAccountsTransactions::SummariesChanged(const std::shared_ptr<CAccount> &vAccInfo)
{
    RefreshFloatingProfitLoss(vAccInfo);
    // A listener of the summaries may have deleted the account meanwhile.
    if (!vAccInfo->isReleased())
        raiseAccountFigures(UpdateListView, *vAccInfo);
}

double CAccountsTransactions::RefreshFloatingProfitLoss(const std::shared_ptr<CAccount> &vAccInfo)
{
    if (!vAccInfo)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("No account given"));
    const double flt = AccountFloatingProfitLoss(*vAccInfo);
    vAccInfo->SummeryInfo()->setFloatingProfitLoss(flt);
    return flt;
}

double CAccountsTransactions::AccountFloatingProfitLoss(const CAccount &account, bool afterPriceChange) const
{
    const std::shared_ptr<CClient> node = account.Client();
    if (!node || !account.OpenPositions())
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Account %1 is not in the client tree").arg(account.AccountID()));
    // The positions remember their figures; what else the figures read (the node's parameters,
    // the symbol table, each symbol's pricing) counts its changes, and a price change computes
    // again only the figures whose counts moved. Other refreshes compute every figure.
    FiguresBasis basis;
    basis.commCalcType = node->CommCalcType();
    basis.params = node->Params().get();
    basis.paramsChanges = basis.params ? basis.params->Changes() : 0;
    basis.symbols = m_symbols.get();
    basis.symbolsChanges = basis.symbols ? basis.symbols->Changes() : 0;
    COpenPositions &positions = *account.OpenPositions();
    return afterPriceChange ? positions.UpdateFloatingProfitLoss(basis) : positions.RefreshFloatingProfitLoss(basis);
}

void CAccountsTransactions::RefreshListView()
{
    // Every account is refreshed even when one fails; the first failure then reaches the caller.
    std::optional<platform::Fault> first;
    for (const auto &node : m_clients->NewEnum()) {
        if (node->isReleased())
            continue;
        for (const auto &account : node->Accounts()->NewEnum()) {
            if (account->isReleased())
                continue;
            std::optional<platform::Fault> fault = refreshIsolated(account);
            if (fault && !first)
                first = std::move(fault);
        }
    }
    if (first)
        throw *first;
}

void CAccountsTransactions::UpdateAccountSummaries(const QVariant &cl_no, const QVariant &acc_no,
                                                   const QVariant &TotComm, const QVariant &MarginReq,
                                                   const QVariant &NetProfit, const QVariant &TotDep,
                                                   const QVariant &TotCr, const QVariant &PrvMargin,
                                                   bool LockLiquidation, const QVariant &TotInt)
{
    const std::shared_ptr<CAccount> account = Account(leadingInt32(cl_no), leadingInt32(acc_no));
    if (!account)
        return;
    account->setLockLiquidate(LockLiquidation);
    using platform::variantNumber;
    RefuseSummariesBeyondBound(*account, {variantNumber(PrvMargin), variantNumber(TotDep), variantNumber(TotComm),
                                          variantNumber(TotInt), variantNumber(MarginReq), variantNumber(NetProfit),
                                          variantNumber(TotCr)});
    account->SummeryInfo()->SetValues(PrvMargin, TotDep, TotComm, MarginReq, NetProfit, TotCr, TotInt);
    if (account->isReleased())
        return;
    SummariesChanged(account);
    if (!account->isReleased())
        CheckLiquidation(account);
}

void CAccountsTransactions::ClientParametersChanged(qint32 vClientId, const QString &Pars,
                                                    qint16 ClientOrServer)
{
    if (m_justAccounts)
        return;
    if (const std::shared_ptr<CClient> node = clientNode(vClientId))
        UpdateParameters(Pars, node, ClientOrServer);
}

void CAccountsTransactions::UpdateParameters(const QString &vChangedPars,
                                             const std::shared_ptr<CClient> &vClient,
                                             qint16 ClientOrServer)
{
    if (vChangedPars.trimmed().isEmpty())
        return;
    if (!vClient || !m_symbols)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Client parameters need a client and the symbol collection"));
    // Parameters that would take a figure of the node's accounts beyond MoneyBound are refused
    // before any of them is applied: stored, they would make the account's every sound price
    // look as if that price had broken it.
    ApplyClientParams(*vClient, vChangedPars, ClientOrServer);
}

void CAccountsTransactions::ClientOneParameterChanged(qint32 vClientId, qint32 /*SymID*/,
                                                      qint16 vType, const QString &vVal)
{
    if (m_justAccounts)
        return;
    const std::shared_ptr<CClient> node = clientNode(vClientId);
    if (!node)
        return;
    switch (vType) {
    case EnableInterestType:
        node->setEnableInterest(platform::toDouble(vVal) == 1);
        break;
    case LiquidationTypeType:
        node->setLiquidationType(LiquidationTypeEnum(platform::toInt32(vVal)));
        break;
    case LiquidationPointType:
        node->setLiquidationPoint(platform::toDouble(vVal));
        break;
    default:
        break;
    }
}

void CAccountsTransactions::GeneralClientParametersChanged(qint32 vClientId, QString /*vSymID*/,
                                                           QString vType, QString vVal)
{
    if (m_justAccounts)
        return;
    const std::shared_ptr<CClient> node = clientNode(vClientId);
    if (node && platform::toDouble(vType) == double(CommissionCalculationType))
        node->setCommCalcType(CommCalcTypeEnum(platform::toInt32(vVal)));
}

} // namespace kestro
