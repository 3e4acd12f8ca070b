#pragma once
// CClientServer: the request and result protocol of one API session. Each request method
// turns its arguments into one request (a token and fifty parameter texts) and hands it to the
// session through the request relay the session gave it; the request is in the session's queue
// when the method returns. The session hands back every answer to a claimed token, which
// becomes one event. Nothing is kept between requests or answers.
//
// Request methods declared with a result never set it: a Boolean result is always false, a
// variant result always empty. Requests go out through the shared request core (request_core.h).

#include "client_api/protocol/request_core.h"
#include "platform/event.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/account.h"
#include "trading/model/client_param.h"
#include "trading/model/orders.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace orbiton {

class CClientServer : public RequestCore
{
public:
    CClientServer();
    ~CClientServer() override;
    CClientServer(const CClientServer &) = delete;
    CClientServer &operator=(const CClientServer &) = delete;

    // --- requests, in the interface's slot order ---
    // A requote's countdown ran out, the client rejected it, or accepted it at NewPrice.
    QVariant TimerExpired(qint32 ClientID, qint32 AccountID, qint32 OrderID);
    QVariant ClientRejectOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID);
    QVariant ClientAcceptOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID, double NewPrice, qint32 LoginUser);
    // A market order. The effective margin travels rounded to 2 decimals, halves to even.
    QVariant NewOrder(qint32 vClient, qint32 vAccount, qint32 SymID, kestro::OperationTypeEnum BuySell, double vLots,
                      double vPrice, double vEffMargin, qint32 LoginUser, const QString &LastTickTime,
                      const QString &LastQTime, const QString &TransTag, const QString &Note,
                      const QString &vDeliveryItems = QString());
    // Entry orders (limit and stop). SL and TP are values: a number, a text or nothing.
    QVariant NewLimitOrder(qint32 vClient, qint32 vAccount, qint32 SymID, double vLots, double vPrice,
                           kestro::OperationTypeEnum OrderType, const QVariant &SL, const QVariant &TP,
                           kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &LastTickTime,
                           const QString &LastQTime, const QString &TransTag, const QString &Note);
    QVariant UpdateLimitOrder(qint32 ClientID, qint32 AccountID, qint32 OrID, qint32 SymID, double vNewPrice,
                              const QVariant &vNewSL, const QVariant &vNewTP, double vNewLots,
                              kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &LastTickTime,
                              const QString &LastQTime, const QString &TransTag, const QString &Note);
    // OrIDs: the order ids separated by ",", sent as given.
    QVariant DeleteLimitOrder(qint32 ClientID, qint32 AccountID, const QString &OrIDs, kestro::UserTypeEnum WhoType,
                              qint32 WhoID, const QString &TransTag);
    // Stop-loss and take-profit orders on an open position.
    QVariant NewSLTPOrder(qint32 vClient, qint32 vAccount, qint32 Ticket, qint32 SymID, double Lots, const QVariant &SL,
                          const QVariant &TP, kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &LastTickTime,
                          const QString &LastQTime, const QString &TransTag);
    QVariant UpdateSLTPOrder(qint32 ClientID, qint32 AccountID, qint32 OrID, qint32 SymID, double NewLots,
                             const QVariant &NewSL, const QVariant &NewTP, kestro::UserTypeEnum WhoType, qint32 WhoID,
                             const QString &LastTickTime, const QString &LastQTime, const QString &TransTag);
    QVariant DeleteSLTPOrder(qint32 ClientID, qint32 AccountID, const QString &OrIDs, kestro::UserTypeEnum WhoType,
                             qint32 WhoID, const QString &TransTag);
    // Closes positions of one account: Ticket to Lots hold one entry per position, joined by ",".
    // EffMargin travels unrounded.
    QVariant CloseOrder(qint32 ClientID, qint32 AccountID, const QString &Ticket, const QString &SymbolID,
                        const QString &Price, const QString &RefPrice, const QString &Lots, qint32 LoginUser,
                        double EffMargin, const QString &LastTickTime, const QString &LastQTime,
                        const QString &TransTag);

    // vForce is not sent; p7 is always empty and p9 "1".
    bool NewPosition(const QString &vClient, const QString &vAccount, const QString &SymID, const QString &BuySell,
                     const QString &vLots, const QString &vPrice, qint16 vForce, double EffMargin, double vInt,
                     qint32 WhoID, const QString &Note, const QString &vDeliveryItems = QString());
    void ExecuteTransfer(qint32 vClientID, qint32 vParent);
    // No handler claims the answer; the session drops it.
    void BroadcastMessage(qint32 ClientID, const QString &Msg);
    void GetDeliveryItems(qint32 SymID);
    void AddDeliveryItems(qint32 SymID, const QString &ItemID, const QString &ItemImageLink, const QString &ItemName,
                          const QString &ItemDesc, const QString &ItemWeight, bool ItemEnabled);
    void UpdateDeliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink, const QString &ItemName,
                            const QString &ItemDesc, const QString &ItemWeight, bool ItemEnabled);
    void DeleteDeliveryItem(qint32 SymID, const QString &ItemID);
    // The fifty texts go out unchanged, in order, as p1 to p50.
    bool ChangeSymbolSettings(const QString &ID, const QString &Name, const QString &OpenDay, const QString &OpenTime,
                              const QString &CloseDay, const QString &CloseTime, const QString &Close1,
                              const QString &Open1, const QString &Close2, const QString &Open2, const QString &Close3,
                              const QString &Open3, const QString &TickPips, const QString &Closed,
                              const QString &DDESource, const QString &Used, const QString &PipLoc,
                              const QString &SymbolType, const QString &RefSymbol, const QString &Contract,
                              const QString &Direct, const QString &RefCalc, const QString &MoveIfClosed,
                              const QString &GiveQuote, const QString &HighType, const QString &LowType,
                              const QString &Unit, const QString &IntEnabled, const QString &IntBuyRate,
                              const QString &IntSellRate, const QString &IntYearDays, const QString &IntDayClose,
                              const QString &IntSatDays, const QString &IntSunDays, const QString &IntMonDays,
                              const QString &IntTusDays, const QString &IntWedDays, const QString &IntThrDays,
                              const QString &IntFriDays, const QString &StopTrade, const QString &StopTradeSeconds,
                              const QString &Requotable, const QString &BColor, const QString &MOType,
                              const QString &PairNo, const QString &desc, const QString &SpreadType,
                              const QString &JustClose, const QString &BuyOnly, const QString &ExpDate);
    // No handler claims the answer; the session drops it.
    bool DisconnectSession(kestro::UserTypeEnum UserType, qint32 UserID);
    bool ChangeParam(qint32 NodeID, kestro::ParamTypeEnum ParamType, bool InheritValue, const QString &newValue,
                     const QString &SymbolIDs);
    bool CreateClient(qint32 vParent, const QString &vFName, const QString &vSName, const QString &vTName,
                      const QString &vLName, const QString &vUsername, const QString &vPassword, const QString &vTel,
                      const QString &vMobile, const QString &vTelPW, const QString &vPop, const QString &vFax,
                      const QString &vEmail, const QString &vAddress, bool vDemo, bool vReadOnly,
                      const QString &vCountry, const QString &vTag);
    // The office and group requests carry no tag: vTag is not sent.
    bool CreateOffice(qint32 vParent, const QString &vName, double vRepComm, double vFRepComm, double RepPips,
                      const QString &vUN, const QString &vPW, bool vLight, bool vDemo, bool vReadOnly,
                      const QString &vPhone, const QString &vFax, const QString &vMobile, const QString &vTelFax,
                      const QString &vPOB, const QString &vEmail, const QString &vAddress, const QString &vTag);
    bool CreateGroup(qint32 vParent, const QString &vName, const QString &vUN, const QString &vPW, bool vReadOnly,
                     const QString &vPhone, const QString &vFax, const QString &vMobile, const QString &vTelFax,
                     const QString &vPOB, const QString &vEmail, const QString &vAddress, const QString &vTag);
    bool CreateAccount(qint32 vClient, qint32 vAccount, kestro::AccountTypeEnum AccountType, double InitMargin,
                       bool vDemo, bool vLocked, qint32 WhoID, bool vDontLiquidate, bool MarginAccount,
                       const QString &vTag);
    bool SendSMS(qint32 vClient, const QString &vText);
    bool SwitchOrder(qint32 OrderID, qint32 DlrID);
    // A position closed by hand; EffMargin travels rounded to 2 decimals, halves to even.
    bool ClosePosition(qint32 vClient, qint32 vAccount, qint32 vIoID, double vLots, double vPrice, double vRefPrice,
                       qint16 vAlsoIfHasSlTp, double vComm, qint16 vForce, double EffMargin, qint32 WhoID);
    bool CloseHedge(qint32 vClient, qint32 vAccount, qint32 vTicket1, qint32 vTicket2, double vLots, double vRefPrice,
                    kestro::UserTypeEnum WhoType, qint32 WhoID);

    bool GetAccComplementData(qint32 ClientID, qint32 AccountID);
    bool GetAccSummaries(qint32 ClientID, qint32 AccountID);
    bool GetOpenPositions(qint32 ClientID, qint32 AccountID);
    bool GetAccountHistory(qint32 v_client, qint32 v_account, const QString &FromDate, const QString &ToDate,
                           const QString &AfterDate, const QString &LastXDays);
    // ReportType is a report kind of the back-office reports (1 to 12). The answer belongs to
    // the report request object, not to this class.
    bool GetReport(qint32 ReportType, const QString &ParamsString);
    bool GetPendingOrders(qint32 ClientID, qint32 AccountID);
    bool ChatOn(qint32 vLoginUser);
    // Dealer handling of market orders: the kind of order comes before the order id.
    bool AcceptOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                     kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 vLoginUser);
    bool RejectOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                     kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 vLoginUser, const QString &Comment);
    bool ChangeOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                     kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, double NewPrice, bool Requotable,
                     kestro::OperationTypeEnum BuySell, qint32 vLoginUser);
    bool ChatOff(qint32 vLoginUser);
    void GetAllSymbols(qint32 vLoginID, const QString &ClientOrBo, qint32 LoginUser);
    void GetAllDealers();
    void GetClients(qint32 vFromClientID);
    void GetAccounts(qint32 vFromClientID);
    // Claimed, but its answer raises no event.
    void StartMarket();
    void GetPrivs(qint32 vLoginID, const QString &DealerOrClient);
    void GetVariables(const QString &LoginType, qint32 LoginUser);
    void GetFloatingStatus(qint32 vFromID);

    // --- results (qdc::IClientServer) ---
    // Decodes a one-row answer into its token's event. The values are read by position after
    // one empty text is added at the end, so a layout may lack its last value; a shorter one,
    // a number out of its type's range or a flag that is not a number raises platform::Fault
    // and no event.
    void OneRowResultreceived(qint16 CallerToken, qint16 Parameters, const QStringList &ParamVals) override;
    // Raises the row event of the token with the four row arguments as received; a no-rows
    // answer to the summaries request raises SummariesNoRowsReceived.
    void MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray, qint32 Results,
                                  qint16 Parameters) override;
    // True for the 45 tokens whose answers this class decodes.
    bool HasThisToken(qint16 vToken) override;

    // --- events, in dispatch order ---
    // Row events: NoRows, the rows (0-based, every row as wide as the first), the row count and
    // the cell count of the last row.
    using RowsEvent = platform::Event<bool /*NoRows*/, const qdc::ResultRows & /*DataArray*/, qint32 /*Results*/,
                                      qint16 /*Parameters*/>;

    RowsEvent SymbolsRecieved;
    RowsEvent DealersRecieved;
    RowsEvent AccountsRecieved;
    RowsEvent ClientsRecieved;
    RowsEvent FloatingStatusRecieved;
    platform::Event<const QString & /*vPrivs*/, qint32 /*vTreePriv*/> PrivsRecieved;
    platform::Event<qint32 /*Ret*/> TransferResultRecieved;
    platform::Event<qint32 /*Ret*/, qint32 /*OrdId*/> AcceptResultReceived;
    platform::Event<qint32 /*Ret*/, qint32 /*OrdId*/> RejectResultReceived;
    platform::Event<qint32 /*OrdId*/> ChangeResultReceived;
    RowsEvent OpenPositionsRecieved;
    RowsEvent AccountHistoryRecieved;
    RowsEvent PendingOrdersRecieved;
    platform::Event<qint16 /*Result*/, double /*TotComm*/, double /*TotInt*/, double /*marginReq*/,
                    double /*NetProfit*/, double /*TotDep*/, double /*TotCr*/, double /*PrvMargin*/>
        SummariesResultReceived;
    // The summaries request was answered with no rows: it is complete, with no figures.
    platform::Event<> SummariesNoRowsReceived;
    platform::Event<qint32 /*Ret*/, qint32 /*ClientID*/, qint32 /*AccountID*/, double /*AccInitMargin*/,
                    const QString & /*OpenDate*/, bool /*AccChecked*/, bool /*AccLiquidated*/,
                    const QString & /*Params*/>
        CompDataReceived;
    platform::Event<const QString & /*Globals*/, const QString & /*LastTickTime*/, const QString & /*Versions*/,
                    double /*GMTOffset*/, qint16 /*GWPricesStep*/, qint32 /*FirstWL*/, bool /*ReadOnlyLogin*/,
                    const QString & /*ExceptionTokens*/>
        VariablesRecieved;
    platform::Event<qint32 /*Ret*/, qint16 /*PosOrOrder*/, const QString & /*SysDate*/, double /*Lots*/,
                    kestro::OperationTypeEnum /*BuySell*/, double /*Price*/, qint32 /*SymbolID*/,
                    const QString & /*TransTag*/>
        NewOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*PosOrOrder*/, const QString & /*SysDate*/,
                    qint32 /*ClientID*/, qint32 /*AccountID*/, const QString & /*OpenTicket*/,
                    const QString & /*Lots*/, const QString & /*BuySell*/, const QString & /*Price*/,
                    const QString & /*SymbolID*/, const QString & /*TransTag*/>
        CloseOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*SysDate*/> NewPosResultRecieved;
    platform::Event<const QString & /*Ret*/> ChangeSymbolSettingsResultRecieved;
    platform::Event<const QString & /*NewVal*/> ChangeParamResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateClientResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateOfficeResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateGroupResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateAccountResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, qint32 /*OpenTicket*/> ClosePosResultRecieved;
    platform::Event<qint32 /*Ret*/, qint32 /*Ticket1*/, qint32 /*Ticket2*/> CloseByHedgeResultReceived;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        NewLimitOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        UpdateLimitOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*OrderIDs*/, const QString & /*TransTag*/>
        DeleteLimitOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        NewSLTPOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        UpdateSLTPOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*OrderIDs*/, const QString & /*TransTag*/>
        DeleteSLTPOrderResultRecieved;
    platform::Event<qint32 /*OrderID*/, qint32 /*Ticket*/, double /*NewPrice*/, const QString & /*SysTime*/,
                    kestro::OperationTypeEnum /*BuySell*/, double /*Lots*/, qint32 /*SymbolID*/,
                    const QString & /*OPorCP*/, qint32 /*OpenTicket*/, qint32 /*ClientID*/, qint32 /*AccountID*/>
        AcceptOrderResultRecieved;
    platform::Event<qint32 /*OrderID*/> RejectOrderResultRecieved;
    platform::Event<qint32 /*OrderID*/> TimerExpiredResultRecieved;
    // Result: 1 sent, -1 invalid mobile, -2 no balance.
    platform::Event<qint32 /*Result*/> SendSMSResultReceived;
    // Result: 1 switched, -1 no such order, -2 no other dealer.
    platform::Event<qint32 /*Result*/, qint32 /*OrderID*/> SwitchOrderResultReceived;
    platform::Event<bool /*ChatOn*/> SwitchChatResultRecieved;
    RowsEvent DeliveryItemsRecieved;

private:
    const RowsEvent *RowsEventOf(qint16 token) const;
};

} // namespace orbiton
