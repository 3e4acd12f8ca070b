// The loading road of the accounts manager: accounts and clients after login, then the four
// answers of one account selection, and the account history on demand.

#include "client_api/facade/accounts_manager.h"

#include "client_api/protocol/data_client.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/generals.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/engine_values.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include <QVarLengthArray>

namespace orbiton {

namespace {

// Row r (from 0) of a row set, which must hold at least columns cells; a Fault otherwise.
const QStringList &rowOf(const qdc::ResultRows &rows, qint32 r, int columns)
{
    if (r < 0 || r >= rows.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Row %1 of %2 is missing").arg(r + 1).arg(rows.size()));
    if (rows[r].size() < columns)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Row %1 has %2 cells, %3 are read")
                                  .arg(r + 1)
                                  .arg(rows[r].size())
                                  .arg(columns));
    return rows[r];
}

// Cell c of a row, counted from 1 as the server numbers the columns.
const QString &cell(const QStringList &row, int c)
{
    return row[c - 1];
}

double number(const QStringList &row, int c)
{
    return platform::leadingNumber(cell(row, c));
}

qint32 whole(const QStringList &row, int c)
{
    return platform::roundToInt32(number(row, c));
}

// A flag cell: set only when the cell reads as the number 1.
bool isOne(const QStringList &row, int c)
{
    return number(row, c) == 1.0;
}

constexpr int AccountColumns = 7;
constexpr int ClientColumns = 13;
constexpr int PositionColumns = 15;
constexpr int OrderColumns = 10;
constexpr int HistoryColumns = 18;
// The client-side parameter objects of this library.
constexpr qint16 ClientSide = 1;

} // namespace

std::shared_ptr<kestro::CAccount> CAccountsManager::TakeAskedFor(std::deque<qint32> &asked)
{
    std::shared_ptr<kestro::CAccount> owner = m_selectedAccount;
    if (!asked.empty()) {
        if (auto account = m_oAccountsTransactions->AccountByAccountID(asked.front()))
            owner = std::move(account);
        asked.pop_front();
    }
    return owner;
}

void CAccountsManager::AccountsRecieved(bool /*NoRows*/, const qdc::ResultRows &DataArray, qint32 Results,
                                        qint16 /*Parameters*/)
{
    std::shared_ptr<kestro::CAccount> first;
    for (qint32 r = 0; r < Results; ++r) {
        const QStringList &row = rowOf(DataArray, r, AccountColumns);
        const QVariant zero(0);
        auto account = m_oAccountsTransactions->AddNewAccount(
            cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4), /*TotComm*/ zero, /*MarginReq*/ zero,
            /*NetProfit*/ zero, /*TotDep*/ zero, /*TotCr*/ zero, /*PrvMargin*/ zero, /*DontLiquidate*/ zero,
            /*TotInt*/ zero, /*Locked*/ isOne(row, 6), /*MarginAccount*/ isOne(row, 7), /*Loading*/ true);
        // The first account that any row yields: a first row whose client is unknown must not
        // leave the login without a selection, where no account data would ever be asked for.
        if (!first)
            first = std::move(account);
    }
    m_dataClient->ClientServer->StartMarket();
    if (first)
        SelectAccount(first->AccountID());
}

void CAccountsManager::ClientsRecieved(bool /*NoRows*/, const qdc::ResultRows &DataArray, qint32 Results,
                                       qint16 /*Parameters*/)
{
    for (qint32 r = 0; r < Results; ++r) {
        const QStringList &row = rowOf(DataArray, r, ClientColumns);
        m_oAccountsTransactions->AddNewClient(
            cell(row, 1), cell(row, 2), /*ParentID*/ cell(row, 6), kestro::ClientTypeEnum(whole(row, 11)),
            /*vEnableInterest*/ false, kestro::EQUITY_LIQUIDATION, /*LiqPoint*/ 0, cell(row, 7), cell(row, 8),
            cell(row, 9), cell(row, 10), /*Username*/ cell(row, 12), ClientSide,
            kestro::CommCalcTypeEnum(whole(row, 13)));
    }
}

void CAccountsManager::CompDataResultReceived(qint32 /*Ret*/, qint32 /*ClientID*/, qint32 AccountID,
                                              double /*AccInitMargin*/, const QString & /*OpenDate*/,
                                              bool /*AccChecked*/, bool /*AccLiquidated*/, const QString &Params)
{
    if (!m_selectedAccount || m_selectedAccount->AccountID() != AccountID)
        return;
    const auto client = m_selectedAccount->Client();
    if (!client)
        kestro::objectNotSet();
    // Parameters the account's figures could not hold refuse the answer, and the load with it,
    // before any of them is applied.
    m_oAccountsTransactions->ApplyClientParams(*client, Params, ClientSide);
    client->setParamsLoaded(true);
}

void CAccountsManager::SummariesResultReceived(qint16 Result, double TotComm, double TotInt, double marginReq,
                                               double NetProfit, double TotDep, double TotCr, double PrvMargin)
{
    // Taken first: an answer that logs in again still answers its request.
    const std::shared_ptr<kestro::CAccount> owner = TakeAskedFor(m_summariesAskedFor);
    if (Result == -1) {
        m_dataClient->Login();
        return;
    }
    if (!owner)
        return;
    const auto summaries = owner->SummeryInfo();
    if (!summaries)
        kestro::objectNotSet();
    // A figure the account could not count to the cent refuses the whole answer, and the load
    // with it, before anything is stored.
    m_oAccountsTransactions->RefuseSummariesBeyondBound(
        *owner, {PrvMargin, TotDep, TotComm, TotInt, marginReq, NetProfit, TotCr});
    summaries->SetValues(PrvMargin, TotDep, TotComm, marginReq, NetProfit, TotCr, TotInt);
    // A listener may select another account while the first one's answers are on their way.
    if (owner == m_selectedAccount)
        ReportSummaries(*summaries);
}

void CAccountsManager::SummariesNoRowsReceived()
{
    // Left on the record, it would file every later answer under the account asked for before.
    TakeAskedFor(m_summariesAskedFor);
}

void CAccountsManager::OpenPositionsReceived(bool NoRows, const qdc::ResultRows &DataArr)
{
    if (!NoRows) {
        // One load: each position is checked and added as it comes, and each account that got
        // positions has its figures checked and refreshed once at the end. Refreshed at every
        // position, the load would cost the square of the positions.
        QVarLengthArray<std::shared_ptr<kestro::CAccount>, 1> loaded;
        for (qint32 r = 0; r < DataArr.size(); ++r) {
            const QStringList &row = rowOf(DataArr, r, PositionColumns);
            const kestro::OperationTypeEnum side = kestro::CGenerals::BuySellCode(cell(row, 5));
            const std::shared_ptr<kestro::COpenPosition> added = m_oAccountsTransactions->AddNewOpenPosition(
                cell(row, 1), cell(row, 2), /*ticket*/ cell(row, 3), /*symbol*/ cell(row, 7), /*lots*/ cell(row, 6),
                /*price*/ cell(row, 8), qint32(side), /*interest*/ cell(row, 14), /*PosTime*/ cell(row, 4),
                /*Note*/ cell(row, 15), /*Loading*/ true);
            // The accounts whose rows the engine takes (a known account whose parameters are in),
            // a ticket it holds already included.
            std::shared_ptr<kestro::CAccount> account = added ? added->Account() : m_oAccountsTransactions->Account(
                kestro::leadingInt32(cell(row, 1)), kestro::leadingInt32(cell(row, 2)));
            if (!account || !account->Client() || !account->Client()->ParamsLoaded())
                continue;
            if (!loaded.contains(account))
                loaded.append(std::move(account));
        }
        for (const auto &account : loaded)
            m_oAccountsTransactions->OpenPositionsLoaded(account);
    }
    RebuildPositionRefs();
}

void CAccountsManager::PendingOrdersReceived(bool NoRows, const qdc::ResultRows &DataArr)
{
    LinkSymbolParams();
    // The login selects its first account and the user may select another before that first
    // account's orders are in: filed under the selection, they would show as the other's.
    const std::shared_ptr<kestro::CAccount> owner = TakeAskedFor(m_ordersAskedFor);
    if (NoRows)
        return;
    for (qint32 r = 0; r < DataArr.size(); ++r) {
        const QStringList &row = rowOf(DataArr, r, OrderColumns);
        const QString &kind = cell(row, 7);
        kestro::OrdersTypeEnum type;
        if (kind == QLatin1String("LO"))
            type = kestro::LimitOrdersType;
        else if (kind == QLatin1String("ST"))
            type = kestro::SlTpType;
        else
            continue;
        if (!owner)
            kestro::objectNotSet();
        m_oAccountsTransactions->AddNewOrder(
            owner->ClientID(), owner->AccountID(), /*OrderId*/ whole(row, 1), type,
            kestro::OperationTypeEnum(whole(row, 3)), /*IoID*/ whole(row, 8), /*lots*/ number(row, 4),
            /*cur_no*/ whole(row, 5), /*LimitPrice*/ number(row, 6), /*slPrice*/ number(row, 9),
            /*tpPrice*/ number(row, 10), /*status*/ 1, /*hitPrice*/ 0, m_runtime.clock->now(),
            /*OrderTime*/ cell(row, 2));
    }
}

QList<CAccountHistory> CAccountsManager::AccountHistoryReceived(bool NoRows, const qdc::ResultRows &DataArr) const
{
    QList<CAccountHistory> history;
    if (NoRows)
        return history;
    for (qint32 r = 0; r < DataArr.size(); ++r) {
        const QStringList &row = rowOf(DataArr, r, HistoryColumns);
        if (cell(row, 3).trimmed() != QLatin1String("N"))
            history << NewHistoryRow(row);
    }
    return history;
}

CAccountHistory CAccountsManager::NewHistoryRow(const QStringList &row)
{
    const auto at = [&row](int c) { return QVariant(cell(row, c).trimmed()); };
    CAccountHistory h;
    h.setTicket(at(1));
    h.setHisTime(at(2));
    h.setHisType(at(3));
    h.setSymbolID(at(4));
    h.setLots(at(5));
    h.setBuySell(at(6));
    h.setOpenTime(at(7));
    h.setOpenPrice(at(8));
    h.setClosePrice(at(9));
    h.setAccTransAmount(at(10));
    h.setComm(at(11));
    h.setInterest(at(12));
    h.setChecked(at(13));
    h.setRefPrice(at(14));
    h.setProfit(at(15));
    h.setSymbolName(at(16));
    h.setMethod(at(17));
    h.setComment(at(18));
    return h;
}

} // namespace orbiton
