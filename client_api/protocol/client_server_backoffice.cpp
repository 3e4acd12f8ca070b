// The back-office and dealer requests: manual positions, transfers, messages, delivery items,
// symbol settings, node parameters, new nodes and accounts, dealer order handling and reports.

#include "client_api/protocol/client_server.h"

#include "client_api/protocol/request_parameters.h"
#include "trading/infrastructure/tokens_enum.h"

namespace orbiton {

using P = RequestParameters;

// Sends a manual position as thirteen unnamed fields whose order alone gives their meaning:
// client, account, symbol, side, lots and price as text, an empty text, WhoID, a fixed "1", the
// rounded effective margin, vInt as a real, the note and the delivery items. The answer comes
// later through OneRowResultreceived as NewPosResultRecieved with values 1 and 2 as text, and the
// false returned here says nothing about the outcome.
bool CClientServer::NewPosition(const QString &vClient, const QString &vAccount, const QString &SymID,
                                const QString &BuySell, const QString &vLots, const QString &vPrice, qint16 vForce,
                                double EffMargin, double vInt, qint32 WhoID, const QString &Note,
                                const QString &vDeliveryItems)
{
    Q_UNUSED(vForce); // the request has no place for it
    // The empty text and the fixed "1" only hold places: removing either shifts every later field
    // one slot earlier in the request.
    Request(kestro::NEW_POSITION_TOKEN, P().text(vClient)
                                            .text(vAccount)
                                            .text(SymID)
                                            .text(BuySell)
                                            .text(vLots)
                                            .text(vPrice)
                                            .text(QString())
                                            .plain(WhoID)
                                            .text(QStringLiteral("1"))
                                            .rounded(EffMargin)
                                            .real(vInt)
                                            .text(Note)
                                            .text(vDeliveryItems));
    return false;
}

// Sends the client id, then the parent id; the answer raises TransferResultRecieved with value 1
// read as int32.
void CClientServer::ExecuteTransfer(qint32 vClientID, qint32 vParent)
{
    Request(kestro::TRANSFER_CLIENT_TOKEN, P().plain(vClientID).plain(vParent));
}

// Sends the client id, then the text. OneRowResultreceived has no case for BROADCAST_MSG_TOKEN, so
// a one-row answer falls to its default and raises no event.
void CClientServer::BroadcastMessage(qint32 ClientID, const QString &Msg)
{
    Request(kestro::BROADCAST_MSG_TOKEN, P().plain(ClientID).text(Msg));
}

// The answer is rows, raised as DeliveryItemsRecieved. The add, update and delete requests below
// feed that same event, and the event carries no token, so a listener cannot tell from it which
// request the rows answer.
void CClientServer::GetDeliveryItems(qint32 SymID)
{
    Request(kestro::GET_DELIVERY_ITEMS_TOKEN, P().plain(SymID));
}

namespace {

// Builds the seven fields shared by add and update so both stay in step: symbol id, item id, image
// link, name, description, weight as text, then the enabled flag. Changing the order here changes
// both requests at once.
P deliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink, const QString &ItemName,
               const QString &ItemDesc, const QString &ItemWeight, bool ItemEnabled)
{
    P params;
    params.plain(SymID).text(ItemID).text(ItemImageLink).text(ItemName).text(ItemDesc).text(ItemWeight).flag(ItemEnabled);
    return params;
}

// A dealer's decision on an order: the kind of order comes before the order id, the login
// user after it.
P dealerDecision(qint32 ClientID, qint32 AccountID, qint32 OrderID, kestro::MarketOrLimitOrderEnum MarketOrLimitOrder,
                 qint32 vLoginUser)
{
    P params;
    // Only the five shared fields are built here; RejectOrder and ChangeOrder append theirs after
    // the login user, so this prefix is the same in all three dealer requests.
    params.plain(ClientID).plain(AccountID).plain(MarketOrLimitOrder).plain(OrderID).plain(vLoginUser);
    return params;
}

} // namespace

// RowsEventOf maps this token to DeliveryItemsRecieved, so the answer is expected as rows; a
// one-row answer to it makes OneRowResultreceived throw a TypeMismatch fault.
void CClientServer::AddDeliveryItems(qint32 SymID, const QString &ItemID, const QString &ItemImageLink,
                                     const QString &ItemName, const QString &ItemDesc, const QString &ItemWeight,
                                     bool ItemEnabled)
{
    Request(kestro::NEW_DELIVERY_ITEM_TOKEN,
            deliveryItem(SymID, ItemID, ItemImageLink, ItemName, ItemDesc, ItemWeight, ItemEnabled));
}

// Sends exactly the fields of AddDeliveryItems under the update token; its rows answer also
// arrives as DeliveryItemsRecieved.
void CClientServer::UpdateDeliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink,
                                       const QString &ItemName, const QString &ItemDesc, const QString &ItemWeight,
                                       bool ItemEnabled)
{
    Request(kestro::UPDATE_DELIVERY_ITEM_TOKEN,
            deliveryItem(SymID, ItemID, ItemImageLink, ItemName, ItemDesc, ItemWeight, ItemEnabled));
}

// Only the symbol id and item id are sent; as with add and update, the answer is expected as rows
// through DeliveryItemsRecieved.
void CClientServer::DeleteDeliveryItem(qint32 SymID, const QString &ItemID)
{
    Request(kestro::DELETE_DELIVERY_ITEM_TOKEN, P().plain(SymID).text(ItemID));
}

// Unlike the other requests, every setting goes as a ready string in a QStringList with no
// conversion, so numbers and flags must arrive already formatted as text. The answer raises
// ChangeSymbolSettingsResultRecieved with value 1 as text.
bool CClientServer::ChangeSymbolSettings(
    const QString &ID, const QString &Name, const QString &OpenDay, const QString &OpenTime, const QString &CloseDay,
    const QString &CloseTime, const QString &Close1, const QString &Open1, const QString &Close2, const QString &Open2,
    const QString &Close3, const QString &Open3, const QString &TickPips, const QString &Closed,
    const QString &DDESource, const QString &Used, const QString &PipLoc, const QString &SymbolType,
    const QString &RefSymbol, const QString &Contract, const QString &Direct, const QString &RefCalc,
    const QString &MoveIfClosed, const QString &GiveQuote, const QString &HighType, const QString &LowType,
    const QString &Unit, const QString &IntEnabled, const QString &IntBuyRate, const QString &IntSellRate,
    const QString &IntYearDays, const QString &IntDayClose, const QString &IntSatDays, const QString &IntSunDays,
    const QString &IntMonDays, const QString &IntTusDays, const QString &IntWedDays, const QString &IntThrDays,
    const QString &IntFriDays, const QString &StopTrade, const QString &StopTradeSeconds, const QString &Requotable,
    const QString &BColor, const QString &MOType, const QString &PairNo, const QString &desc,
    const QString &SpreadType, const QString &JustClose, const QString &BuyOnly, const QString &ExpDate)
{
    // The fifty values follow the parameter order exactly, including Close1 before Open1 in each
    // of the three pairs; since nothing but position identifies a value, a swap here sends one
    // setting in another's place.
    Request(kestro::CHANGE_SYMBOL_FACTORS_TOKEN,
            QStringList{ID,          Name,         OpenDay,     OpenTime,   CloseDay,         CloseTime,  Close1,
                        Open1,       Close2,       Open2,       Close3,     Open3,            TickPips,   Closed,
                        DDESource,   Used,         PipLoc,      SymbolType, RefSymbol,        Contract,   Direct,
                        RefCalc,     MoveIfClosed, GiveQuote,   HighType,   LowType,          Unit,       IntEnabled,
                        IntBuyRate,  IntSellRate,  IntYearDays, IntDayClose, IntSatDays,      IntSunDays, IntMonDays,
                        IntTusDays,  IntWedDays,   IntThrDays,  IntFriDays, StopTrade,        StopTradeSeconds,
                        Requotable,  BColor,       MOType,      PairNo,     desc,             SpreadType, JustClose,
                        BuyOnly,     ExpDate});
    return false;
}

// Sends the user type, then the user id. OneRowResultreceived has no case for
// DISCONNECT_SESSION_TOKEN, so a one-row answer raises nothing.
bool CClientServer::DisconnectSession(kestro::UserTypeEnum UserType, qint32 UserID)
{
    Request(kestro::DISCONNECT_SESSION_TOKEN, P().plain(UserType).plain(UserID));
    return false;
}

// The symbol ids come before the kind of parameter.
bool CClientServer::ChangeParam(qint32 NodeID, kestro::ParamTypeEnum ParamType, bool InheritValue,
                                const QString &newValue, const QString &SymbolIDs)
{
    // InheritValue goes as a flag between the parameter kind and the new value; the answer raises
    // ChangeParamResultRecieved with value 1 as text.
    Request(kestro::CHANGE_CLIENT_PARAM_TOKEN,
            P().plain(NodeID).text(SymbolIDs).plain(ParamType).flag(InheritValue).text(newValue));
    return false;
}

// Sends eighteen fields in parameter order: the parent id, thirteen text fields from first name to
// address, the demo and read-only flags, then country and tag. The answer raises
// CreateClientResultRecieved with value 1 as int32 and value 2 as text.
bool CClientServer::CreateClient(qint32 vParent, const QString &vFName, const QString &vSName, const QString &vTName,
                                 const QString &vLName, const QString &vUsername, const QString &vPassword,
                                 const QString &vTel, const QString &vMobile, const QString &vTelPW,
                                 const QString &vPop, const QString &vFax, const QString &vEmail,
                                 const QString &vAddress, bool vDemo, bool vReadOnly, const QString &vCountry,
                                 const QString &vTag)
{
    Request(kestro::NEW_CLIENT_TOKEN, P().plain(vParent)
                                          .text(vFName)
                                          .text(vSName)
                                          .text(vTName)
                                          .text(vLName)
                                          .text(vUsername)
                                          .text(vPassword)
                                          .text(vTel)
                                          .text(vMobile)
                                          .text(vTelPW)
                                          .text(vPop)
                                          .text(vFax)
                                          .text(vEmail)
                                          .text(vAddress)
                                          .flag(vDemo)
                                          .flag(vReadOnly)
                                          .text(vCountry)
                                          .text(vTag));
    return false;
}

// Sends seventeen fields: the two commissions and RepPips go as reals after the name, and the
// three flags follow the password. The answer raises CreateOfficeResultRecieved with value 1 as
// int32 and value 2 as text.
bool CClientServer::CreateOffice(qint32 vParent, const QString &vName, double vRepComm, double vFRepComm,
                                 double RepPips, const QString &vUN, const QString &vPW, bool vLight, bool vDemo,
                                 bool vReadOnly, const QString &vPhone, const QString &vFax, const QString &vMobile,
                                 const QString &vTelFax, const QString &vPOB, const QString &vEmail,
                                 const QString &vAddress, const QString &vTag)
{
    Q_UNUSED(vTag); // the office request has no place for a tag
    Request(kestro::NEW_OFFICE_TOKEN, P().plain(vParent)
                                          .text(vName)
                                          .real(vRepComm)
                                          .real(vFRepComm)
                                          .real(RepPips)
                                          .text(vUN)
                                          .text(vPW)
                                          .flag(vLight)
                                          .flag(vDemo)
                                          .flag(vReadOnly)
                                          .text(vPhone)
                                          .text(vFax)
                                          .text(vMobile)
                                          .text(vTelFax)
                                          .text(vPOB)
                                          .text(vEmail)
                                          .text(vAddress));
    return false;
}

// Uses NEW_OTHER_CLIENT_TOKEN, whose answer raises CreateGroupResultRecieved. Between the password
// and the read-only flag it sends two fixed "1" texts where CreateOffice sends two flags, and it
// has no commission fields.
bool CClientServer::CreateGroup(qint32 vParent, const QString &vName, const QString &vUN, const QString &vPW,
                                bool vReadOnly, const QString &vPhone, const QString &vFax, const QString &vMobile,
                                const QString &vTelFax, const QString &vPOB, const QString &vEmail,
                                const QString &vAddress, const QString &vTag)
{
    Q_UNUSED(vTag); // the group request has no place for a tag
    Request(kestro::NEW_OTHER_CLIENT_TOKEN, P().plain(vParent)
                                                .text(vName)
                                                .text(vUN)
                                                .text(vPW)
                                                .text(QStringLiteral("1"))
                                                .text(QStringLiteral("1"))
                                                .flag(vReadOnly)
                                                .text(vPhone)
                                                .text(vFax)
                                                .text(vMobile)
                                                .text(vTelFax)
                                                .text(vPOB)
                                                .text(vEmail)
                                                .text(vAddress));
    return false;
}

// The field order differs from the parameter order: an empty text follows the initial margin,
// WhoID sits after the locked flag, and the tag goes before MarginAccount. The answer raises
// CreateAccountResultRecieved from values 1 and 3.
bool CClientServer::CreateAccount(qint32 vClient, qint32 vAccount, kestro::AccountTypeEnum AccountType,
                                  double InitMargin, bool vDemo, bool vLocked, qint32 WhoID, bool vDontLiquidate,
                                  bool MarginAccount, const QString &vTag)
{
    Request(kestro::NEW_ACCOUNT_TOKEN, P().plain(vClient)
                                           .plain(vAccount)
                                           .plain(AccountType)
                                           .real(InitMargin)
                                           .text(QString())
                                           .flag(vDemo)
                                           .flag(vLocked)
                                           .plain(WhoID)
                                           .flag(vDontLiquidate)
                                           .text(vTag)
                                           .flag(MarginAccount));
    return false;
}

// Sends the client id and the text; the answer raises SendSMSResultReceived with value 1 as int32.
bool CClientServer::SendSMS(qint32 vClient, const QString &vText)
{
    Request(kestro::BROADCAST_SMS_TOKEN, P().plain(vClient).text(vText));
    return false;
}

// Sends the order id, then the dealer id; the answer raises SwitchOrderResultReceived with values
// 1 and 2 as int32.
bool CClientServer::SwitchOrder(qint32 OrderID, qint32 DlrID)
{
    Request(kestro::SWITCH_ORDER_TOKEN, P().plain(OrderID).plain(DlrID));
    return false;
}

// Fields go in an order of their own: client, account, vIoID, then lots, price and reference price
// as reals, an empty text, WhoID, vAlsoIfHasSlTp, the commission, vForce and the rounded effective
// margin. Unlike NewPosition, vForce is sent here. The answer raises ClosePosResultRecieved from
// an int32, a text and an int32.
bool CClientServer::ClosePosition(qint32 vClient, qint32 vAccount, qint32 vIoID, double vLots, double vPrice,
                                  double vRefPrice, qint16 vAlsoIfHasSlTp, double vComm, qint16 vForce,
                                  double EffMargin, qint32 WhoID)
{
    Request(kestro::CLOSE_POSITION_TOKEN, P().plain(vClient)
                                              .plain(vAccount)
                                              .plain(vIoID)
                                              .real(vLots)
                                              .real(vPrice)
                                              .real(vRefPrice)
                                              .text(QString())
                                              .plain(WhoID)
                                              .plain(vAlsoIfHasSlTp)
                                              .real(vComm)
                                              .plain(vForce)
                                              .rounded(EffMargin));
    return false;
}

// ReportType goes with a sign place, as the account-selection requests send the client id.
// GET_REPORT_TOKEN has no row event in RowsEventOf and no case in OneRowResultreceived.
bool CClientServer::GetReport(qint32 ReportType, const QString &ParamsString)
{
    Request(kestro::GET_REPORT_TOKEN, P().withSignPlace(ReportType).text(ParamsString));
    return false;
}

// The answer raises SwitchChatResultRecieved with true; none of the answer's own values are read.
bool CClientServer::ChatOn(qint32 vLoginUser)
{
    Request(kestro::CHAT_ON_TOKEN, P().plain(vLoginUser));
    return false;
}

// The answer raises SwitchChatResultRecieved with false, whatever values it holds.
bool CClientServer::ChatOff(qint32 vLoginUser)
{
    Request(kestro::CHAT_OFF_TOKEN, P().plain(vLoginUser));
    return false;
}

// Sends only the five shared fields; the answer raises AcceptResultReceived with values 1 and 2 as
// int32.
bool CClientServer::AcceptOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                                kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 vLoginUser)
{
    Request(kestro::DLR_ACCEPT_MARKET_ORDER_TOKEN,
            dealerDecision(ClientID, AccountID, OrderID, MarketOrLimitOrder, vLoginUser));
    return false;
}

// The comment goes last, after the five shared fields; the answer raises RejectResultReceived with
// values 1 and 2 as int32.
bool CClientServer::RejectOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                                kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 vLoginUser,
                                const QString &Comment)
{
    Request(kestro::DLR_REJECT_MARKET_ORDER_TOKEN,
            dealerDecision(ClientID, AccountID, OrderID, MarketOrLimitOrder, vLoginUser).text(Comment));
    return false;
}

// The new price as a real, the Requotable flag and the side follow the five shared fields. The
// answer raises ChangeResultReceived from value 2 alone.
bool CClientServer::ChangeOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID,
                                kestro::MarketOrLimitOrderEnum MarketOrLimitOrder, double NewPrice, bool Requotable,
                                kestro::OperationTypeEnum BuySell, qint32 vLoginUser)
{
    Request(kestro::DLR_CHANGE_MARKET_ORDER_TOKEN, dealerDecision(ClientID, AccountID, OrderID, MarketOrLimitOrder,
                                                                  vLoginUser)
                                                       .real(NewPrice)
                                                       .flag(Requotable)
                                                       .plain(BuySell));
    return false;
}

} // namespace orbiton
