// The API object's events other than the load road: relays of the data client, the accounts
// manager and the symbols manager, the pushes and results handed to the accounts manager, and
// the handlers that do work of their own (the close-result log, rounded summaries, the
// requote countdown, high/low prices and delivery items).

#include "client_api/facade/client_api.h"

#include "client_api/facade/close_result_line.h"
#include "client_api/facade/delivery_rows.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "platform/numbers.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client_param.h"
#include "trading/model/symbols.h"

namespace orbiton {

void COrbitonClientAPI::connectPublicEvents()
{
    CDataClient &dc = *m_oClient;
    CAccountsManager &am = *m_oAccountsManager;
    CSymbolsManager &sm = *m_oSymbolsManager;

    // --- the data client: relays
    follow(dc.ServerTime, [this](const QString &STime) {
        QString time = STime;
        ServerTime.raise(time);
    });
    follow(dc.InvalidUsernamePassword, [this] { InvalidUsernamePassword.raise(); });
    follow(dc.WaitingMode, [this](qdc::WaitingModeEnum vMode) { WaitingMode.raise(vMode); });
    follow(dc.OpenDemoAccountResultRecieved, [this](qdc::GenerateDemoResultEnum Result, const QString &Username) {
        QString name = Username;
        OpenDemoAccountResultRecieved.raise(Result, name);
    });
    follow(dc.DisconnectNoHandshakeMsg, [this] { DisconnectNoHandshakeMsg.raise(); });
    follow(dc.ServerRouted, [this](const QString &OldIP, const QString &NewIP) {
        QString oldIP = OldIP, newIP = NewIP;
        ServerRouted.raise(oldIP, newIP);
    });
    follow(dc.RejectOrderResultRecieved, [this](qint32 OrderID) { RejectOrderResultRecieved.raise(OrderID); });

    // --- the data client: prices, pushes and answers
    follow(dc.ReceivePrices, [this](const QString &PriceS) { m_oSymbolsManager->MarketDataReceived(PriceS); });
    follow(dc.ReceiveHighLowPrices, [this](const QString &PriceS) { ApplyHighLowPrices(PriceS); });
    follow(dc.SummariesMsg, [this](qint32 vClient, qint32 vAccount, double TotComm, double TotInt, double marginReq,
                                   double NetProfit, double TotDep, double TotCr, double PrvMargin,
                                   bool LockLiquidation) {
        // The model takes the interest last.
        m_oAccountsManager->AccountsTransactions()->UpdateAccountSummaries(vClient, vAccount, TotComm, marginReq,
                                                                           NetProfit, TotDep, TotCr, PrvMargin,
                                                                           LockLiquidation, TotInt);
    });
    follow(dc.ClientParametersChanged, [this](qint32 vClient, const QString &vPars) {
        m_oAccountsManager->AccountsTransactions()->ClientParametersChanged(vClient, vPars, 1);
    });
    follow(dc.AccountHistoryRecieved, [this](bool NoRows, const qdc::ResultRows &DataArray, qint32, qint16) {
        QList<CAccountHistory> history = m_oAccountsManager->AccountHistoryReceived(NoRows, DataArray);
        AccountHistoryReceived.raise(history);
    });
    follow(dc.DeliveryItemsRecieved, [this](bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16) {
        m_oClient_DeliveryItemsRecieved(NoRows, DataArray, Results);
    });

    // --- the accounts manager: the 25 events its user sees
    follow(am.SymbolPricesChanged, [this](COSymbol &Symbol) {
        if (m_bAllDataLoaded)
            SymbolPricesChanged.raise(Symbol);
    });
    follow(am.SummariesChanged, [this](double &Balance, double &FltPL, double &Credit, double &Equity,
                                       double &marginReq, double &MarginLevel, double &EffMargin) {
        m_oAccountsManager_SummariesChanged(Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin);
    });
    relay(am.PosFloatingPLChanged, PosFloatingPLChanged);
    relay(am.DeleteOpenPosition, DeleteOpenPosition);
    relay(am.UpdateOpenPosition, UpdateOpenPosition);
    relay(am.NewOpenPosition, NewOpenPosition);
    relay(am.NewOrderResult, NewOrderResult);
    relay(am.CloseByHedgeResultReceived, CloseByHedgeResultReceived);
    relay(am.NewLimitOrderResult, NewLimitOrderResult);
    relay(am.UpdateLimitOrderResult, UpdateLimitOrderResult);
    relay(am.DeleteLimitOrderResult, DeleteLimitOrderResult);
    relay(am.NewSLTPOrderResult, NewSLTPOrderResult);
    relay(am.UpdateSLTPOrderResult, UpdateSLTPOrderResult);
    relay(am.DeleteSLTPOrderResult, DeleteSLTPOrderResult);
    relay(am.MarketOrderAccepted, MarketOrderAccepted);
    relay(am.MarketOrderRejected, MarketOrderRejected);
    follow(am.CloseOrderResult, [this](NewOrderResultEnum &Result, double &AtPrice, qint16 &PosOrOrder,
                                       qint32 &OrderID, kestro::OperationTypeEnum &BuySell, double &Lots,
                                       COSymbol &Symbol, QString &ServerTime, qint32 &OpenTicket, QString &TransTag) {
        m_oAccountsManager_CloseOrderResult(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime,
                                            OpenTicket, TransTag);
    });
    relay(am.NewPendingOrder, NewPendingOrder);
    relay(am.DeletePendingOrder, DeletePendingOrder);
    relay(am.LimitOrderAccepted, LimitOrderAccepted);
    relay(am.LimitOrderCanceledNoMoney, LimitOrderCanceledNoMoney);
    relay(am.LimitOrderCanceledCannotHdg, LimitOrderCanceledCannotHdg);
    relay(am.SlTpOrderAccepted, SlTpOrderAccepted);
    relay(am.SlTpOrderCanceledNoMoney, SlTpOrderCanceledNoMoney);

    // --- the symbols manager
    follow(sm.SymbolHighLowChanged,
           [this](std::shared_ptr<kestro::CSymbol> &Symbol) { m_oSymbolsManager_SymbolHighLowChanged(Symbol); });
}

void COrbitonClientAPI::ApplyHighLowPrices(const QString &PriceS)
{
    m_oSymbolsManager->HighLowDataReceived(PriceS);
}

void COrbitonClientAPI::m_oSymbolsManager_SymbolHighLowChanged(const std::shared_ptr<kestro::CSymbol> &Symbol)
{
    const auto param = std::static_pointer_cast<kestro::CClientParam>(Symbol->Ref3());
    if (!param || !m_bAllDataLoaded)
        return;
    m_oHighLowSymbol->setSymbolParam(param);
    SymbolHighLowChanged.raise(*m_oHighLowSymbol);
}

void COrbitonClientAPI::m_oAccountsManager_SummariesChanged(double Balance, double FltPL, double Credit,
                                                             double Equity, double marginReq, double MarginLevel,
                                                             double EffMargin)
{
    using platform::roundHalfEven;
    double balance = roundHalfEven(Balance, 2), fltPL = roundHalfEven(FltPL, 2), credit = roundHalfEven(Credit, 2),
           equity = roundHalfEven(Equity, 2), margin = roundHalfEven(marginReq, 2),
           level = roundHalfEven(MarginLevel, 4), effMargin = roundHalfEven(EffMargin, 2);
    SummariesChanged.raise(balance, fltPL, credit, equity, margin, level, effMargin);
}

void COrbitonClientAPI::m_oAccountsManager_CloseOrderResult(NewOrderResultEnum &Result, double &AtPrice,
                                                             qint16 &PosOrOrder, qint32 &OrderID,
                                                             kestro::OperationTypeEnum &BuySell, double &Lots,
                                                             COSymbol &Symbol, QString &ServerTime,
                                                             qint32 &OpenTicket, QString &TransTag)
{
    const qint32 symbolID = Symbol.ID();
    // The log may be replaced by a listener; each entry goes to the log of its moment.
    if (const auto before = log)
        before->AddEntry(closeResultLine(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, symbolID, ServerTime,
                                         OpenTicket, TransTag),
                         1);
    CloseOrderResult.raise(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, OpenTicket,
                           TransTag);
    if (const auto after = log)
        after->AddEntry(QStringLiteral("After raising"), 1);
}

void COrbitonClientAPI::m_oClient_DeliveryItemsRecieved(bool, const qdc::ResultRows &DataArray, qint32 Results)
{
    attachDeliveryRows(DataArray, Results, [this](qint32 id) { return fullSymbol(id); });
    DeliveryItemsUpdated.raise();
}

std::shared_ptr<kestro::CSymbol> COrbitonClientAPI::fullSymbol(qint32 id) const
{
    return m_oSymbolsManager->Symbols()->Item(QString::number(id));
}

void COrbitonClientAPI::ReportDemoAccountResult(const QString &text)
{
    const bool refused = text == QLatin1String("REALSVR") || text == QLatin1String("ERRDEMO");
    auto result = qdc::GenerateDemoResultEnum(refused ? 0 : -1);
    QString username = refused ? QString() : text;
    OpenDemoAccountResultRecieved.raise(result, username);
}

} // namespace orbiton
