// The money figures that enter the accounts engine without a price (an account's summaries, a
// position's open price, lots and interest, a client's parameters) are checked against
// MoneyBound before they are stored, as a price is on its road: a figure beyond it cannot be
// counted to the cent, and once stored it would make the account's every later price look as if
// that price had broken it.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/model/account.h"
#include "trading/model/accounts.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/engine_values.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>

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

std::optional<double> CAccountsTransactions::positionProfitWithinBound(const PositionValues &values,
                                                                       CommCalcTypeEnum commCalcType,
                                                                       const std::function<QString()> &what)
{
    if (!values.param)
        return std::nullopt;
    // The position as it would be stored, on no account: nothing else learns of it.
    COpenPosition candidate;
    candidate.setSymbolParam(values.param);
    candidate.setPrice(values.price);
    candidate.setLots(values.lots);
    candidate.setType_no(values.side);
    candidate.setInterest(values.interest);
    if (!keepsCents(candidate.Interest()))
        refuse(what(), namedFigure("interest", candidate.Interest()));
    double commission = 0;
    double profit = 0;
    try {
        commission = candidate.Commission();
        profit = candidate.FloatingProfitLoss(commCalcType);
    } catch (const platform::Fault &fault) {
        if (fault.kind() != platform::FaultKind::Overflow)
            return std::nullopt; // not priced yet: no parameters, reference or symbol
        refuse(what(), QStringLiteral("profit (%1)").arg(fault.message()));
    }
    if (!keepsCents(commission))
        refuse(what(), namedFigure("commission", commission));
    if (!keepsCents(profit))
        refuse(what(), namedFigure("profit", profit));
    return profit;
}

void CAccountsTransactions::refuseAccountFiguresBeyondBound(const CAccount &account, double floating,
                                                            const QString &what)
{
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

QString CAccountsTransactions::positionNamed(const CAccount &account, qint32 ticket)
{
    return QStringLiteral("Position %1 of account %2").arg(ticket).arg(account.AccountID());
}

void CAccountsTransactions::refusePositionBeyondBound(const CAccount &account, const PositionValues &values,
                                                      const COpenPosition *replaced) const
{
    const std::shared_ptr<CClient> node = account.Client();
    if (!node)
        return;
    const CommCalcTypeEnum commCalcType = node->CommCalcType();
    const QString what = positionNamed(account, values.ticket);
    const std::optional<double> profit = positionProfitWithinBound(values, commCalcType, [&what] { return what; });
    if (!profit)
        return;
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
    refuseAccountFiguresBeyondBound(account, floating + *profit, what);
}

void CAccountsTransactions::OpenPositionsLoaded(const std::shared_ptr<CAccount> &account)
{
    if (!account || account->isReleased())
        return;
    // Each position was checked on its own as it came; the account's figures with them all
    // are checked once here, before they are stored, so that the load costs the same for each
    // position however many the account holds.
    const double floating = AccountFloatingProfitLoss(*account);
    refuseAccountFiguresBeyondBound(*account, floating,
                                    QStringLiteral("Open positions of account %1").arg(account->AccountID()));
    account->SummeryInfo()->setFloatingProfitLoss(floating);
    // A listener of the summaries may have deleted the account meanwhile.
    if (!account->isReleased())
        raiseAccountFigures(UpdateListView, *account);
}

namespace {

// What of a symbol's parameters the money figures read, where `after` differs from `before` (or
// all of it where there was none), as a refusal names it: "EURUSD spread 100000000000000". Empty
// when the figures read nothing new.
QString movedParameters(const CClientParam *before, const CClientParam &after)
{
    // A spread that is no number is stored as none; one out of the number range as it came.
    const auto spreadText = [](const QVariant &spread) {
        if (platform::isNull(spread))
            return QStringLiteral("none");
        try {
            return platform::numberText(platform::variantNumber(spread));
        } catch (const platform::Fault &) {
            return platform::variantText(spread);
        }
    };
    QStringList moved;
    if (!before || before->Spread() != after.Spread())
        moved << QStringLiteral("spread ") + spreadText(after.Spread());
    if (!before || before->SourcePlus() != after.SourcePlus())
        moved << namedFigure("spread source", after.SourcePlus());
    if (!before || before->PriceOffset() != after.PriceOffset())
        moved << namedFigure("price offset", after.PriceOffset());
    if (!before || before->Commission() != after.Commission())
        moved << namedFigure("commission", after.Commission());
    const CSymbol *symbol = after.symbolObject();
    return moved.isEmpty() || !symbol ? QString() : symbol->Name() + u' ' + moved.join(QStringLiteral(", "));
}

} // namespace

void CAccountsTransactions::ApplyClientParams(CClient &node, const QString &Params, qint16 ClientOrServer)
{
    if (!m_symbols)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Client parameters need the symbol collection"));
    // Read once: checked, then applied.
    ClientParameterArrays list;
    const qint32 count = node.ReadClientParams(Params, false, list);
    RefuseParamsBeyondBound(node, list, count, ClientOrServer);
    node.ApplyClientParams(list, count, *m_symbols, false, ClientOrServer);
}

void CAccountsTransactions::RefuseParamsBeyondBound(const CClient &node, const ClientParameterArrays &list,
                                                    qint32 count, qint16 ClientOrServer) const
{
    if (!m_symbols || !node.Params() || !node.Accounts())
        return;
    const QList<std::shared_ptr<CAccount>> accounts = node.Accounts()->NewEnum();
    if (std::none_of(accounts.begin(), accounts.end(), [](const std::shared_ptr<CAccount> &account) {
            return account->OpenPositions() && account->OpenPositions()->Count() > 0;
        }))
        return;
    // The node's parameters with the list applied, on a node of their own: nothing else learns
    // of them.
    CClient candidate;
    for (const auto &param : node.Params()->Items())
        candidate.Params()->Add(param->Spread(), param->SourcePlus(), param->Commission(), param->MaxLots(),
                                param->MinLots(), param->LimitOffset(), param->StopOffset(), param->PriceOffset(),
                                param->Symbol(), ClientOrServer);
    candidate.ApplyClientParams(list, count, *m_symbols, false, ClientOrServer);
    // The symbols whose money figures the list moves, with what a refusal names of each.
    QHash<const CSymbol *, QString> moved;
    for (const auto &after : candidate.Params()->Items()) {
        const CSymbol *symbol = after->symbolObject();
        if (!symbol)
            continue;
        const QString text = movedParameters(node.SymbolParam(symbol->ID()).get(), *after);
        if (!text.isEmpty())
            moved.insert(symbol, text);
    }
    if (moved.isEmpty())
        return;

    // Each account's positions that read a moved parameter (their symbol's, or that of the
    // symbol their profit converts through) priced with the candidate: a position's own figures,
    // then the account's, which the others leave as they stand. A refusal names the parameters
    // that moved the figures.
    const CommCalcTypeEnum commCalcType = node.CommCalcType();
    for (const auto &account : accounts) {
        if (account->isReleased() || !account->OpenPositions() || account->OpenPositions()->Count() == 0)
            continue;
        // The account's figures as the parameters stand now; those that cannot be read are not
        // the list's doing, and are left to their own reads.
        double floating = 0;
        try {
            floating = AccountFloatingProfitLoss(*account, true);
        } catch (const platform::Fault &) {
            continue;
        }
        const QString what = QStringLiteral("Client parameters of account %1").arg(account->AccountID());
        QStringList blamed; // the moved parameters the account's positions read
        bool priced = true;
        for (const auto &position : account->OpenPositions()->Items()) {
            const CClientParam *held = position->SymbolParam().get();
            const CClientParam *parent = held ? held->parentObject() : nullptr;
            QStringList named;
            for (const CClientParam *read : {held, parent}) {
                const auto found = read ? moved.constFind(read->symbolObject()) : moved.cend();
                if (found != moved.cend() && !named.contains(*found))
                    named << *found;
            }
            if (named.isEmpty())
                continue;
            const CSymbol *symbol = held->symbolObject();
            if (!symbol) {
                priced = false; // left to the figures' own reads, as the parameters stand now
                break;
            }
            for (const QString &text : std::as_const(named)) {
                if (!blamed.contains(text))
                    blamed << text;
            }
            std::optional<double> profit;
            try {
                profit = positionProfitWithinBound({candidate.SymbolParam(symbol->ID()), position->Ticket(),
                                                    position->Price(), position->lots(), position->Type_no(),
                                                    position->Interest()},
                                                   commCalcType, [&what] { return what; });
                if (profit)
                    floating += *profit - position->FloatingProfitLoss(commCalcType);
            } catch (const platform::Fault &fault) {
                if (fault.kind() != platform::FaultKind::Overflow)
                    throw;
                refuse(what, named.join(QStringLiteral("; ")));
            }
            if (!profit) {
                priced = false; // left to the figures' own reads, as the parameters stand now
                break;
            }
        }
        if (!priced || blamed.isEmpty())
            continue;
        try {
            refuseAccountFiguresBeyondBound(*account, floating, what);
        } catch (const platform::Fault &) {
            refuse(what, blamed.join(QStringLiteral("; ")));
        }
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
