// The API object's public members other than login control: almost all forward to the accounts
// manager, the data client or the symbols manager; the version numbers, the demo-account call
// and the delivery items are the object's own.

#include "client_api/facade/client_api.h"

#include "client_api/facade/delivery_rows.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "platform/numbers.h"
#include "trading/infrastructure/global_var.h"
#include "trading/model/symbols.h"

namespace orbiton {

namespace {

// Entry-order, SL/TP and close-by-hedge requests made through this object are always the
// client's own.
constexpr kestro::UserTypeEnum kWhoType = kestro::CLIENT_USER_TYPE;

// A copy of a view the accounts manager handed out; none for none.
template <typename View>
std::optional<View> viewOf(const View *view)
{
    // The optional holds its own copy of the object behind the pointer, so later changes in the
    // accounts manager's object do not reach it; a null pointer gives std::nullopt.
    return view ? std::optional<View>(*view) : std::nullopt;
}
template <typename View>
std::optional<View> viewOf(const std::shared_ptr<View> &view)
{
    // Shared-pointer overload: it passes the raw pointer on, so an empty pointer also ends as
    // std::nullopt.
    return viewOf(view.get());
}

} // namespace

// Unlike the symbol, position, order and client lookups, accounts come back as the manager's own
// pointer and not as a copy, so they keep following the manager's changes.
COAccount *COrbitonClientAPI::Account(qint32 AccountID) const
{
    return m_oAccountsManager->Account(AccountID);
}

CallingResultsEnum COrbitonClientAPI::SelectAccount(qint32 AccountID)
{
    return m_oAccountsManager->SelectAccount(AccountID);
}

// The two dates go on to the manager as the caller wrote them; nothing here checks or converts
// them.
CallingResultsEnum COrbitonClientAPI::GetAccountHistory(qint32 AccID, const QString &FromDate, const QString &ToDate)
{
    return m_oAccountsManager->GetAccountHistory(AccID, FromDate, ToDate);
}

qint32 COrbitonClientAPI::SymbolsCount() const
{
    // The count comes from the symbols manager, while SymbolByIndex asks the accounts manager, so
    // an index loop relies on the two agreeing.
    return m_oSymbolsManager->Symbols()->Count();
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByIndex(qint32 Index) const
{
    // Index lookups give std::nullopt whenever the manager hands back no symbol for that index.
    return viewOf(m_oAccountsManager->SymbolByIndex(Index));
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByID(qint32 ID) const
{
    return viewOf(m_oAccountsManager->SymbolByID(ID));
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByName(const QString &Name) const
{
    return viewOf(m_oAccountsManager->SymbolByName(Name));
}

qint32 COrbitonClientAPI::OpenPositionsCount() const
{
    return m_oAccountsManager->OpenPositionsCount();
}

std::optional<COOpenPosition> COrbitonClientAPI::OpenPositionByIndex(qint32 Index) const
{
    // Positions come back as copies, so a caller must look a ticket up again to see a later
    // change.
    return viewOf(m_oAccountsManager->OpenPositionByIndex(Index));
}

std::optional<COOpenPosition> COrbitonClientAPI::OpenPositionByTicket(qint32 Ticket) const
{
    return viewOf(m_oAccountsManager->OpenPositionByTicket(Ticket));
}

qint32 COrbitonClientAPI::OrdersCount() const
{
    return m_oAccountsManager->OrdersCount();
}

std::optional<COOrder> COrbitonClientAPI::OrderByIndex(qint32 Index) const
{
    return viewOf(m_oAccountsManager->OrderByIndex(Index));
}

std::optional<COOrder> COrbitonClientAPI::OrderByID(qint32 OrderID) const
{
    return viewOf(m_oAccountsManager->OrderByID(OrderID));
}

CallingResultsEnum COrbitonClientAPI::NewMarketOrder(kestro::OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                                     const QString &TransTag, const QString &Note)
{
    // Market orders take no user type, unlike the limit, SL/TP and close-by-hedge requests below,
    // which all pass kWhoType.
    return m_oAccountsManager->NewMarketOrder(BuySell, SymbolID, Lots, TransTag, Note);
}

CallingResultsEnum COrbitonClientAPI::NewLimitOrder(kestro::OperationTypeEnum OrderType, qint32 SymbolID, double Lots,
                                                    double AtPrice, const QVariant &SL, const QVariant &TP,
                                                    const QString &TransTag, const QString &Note)
{
    // SL and TP are QVariants and go on unchanged, so the caller decides what an unset value looks
    // like.
    return m_oAccountsManager->NewLimitOrder(OrderType, SymbolID, Lots, AtPrice, kWhoType, SL, TP, TransTag, Note);
}

CallingResultsEnum COrbitonClientAPI::UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                       const QVariant &SL, const QVariant &TP,
                                                       const QString &TransTag, const QString &Note)
{
    // The order is named by its ID alone; lots, price, SL and TP replace the order's values on the
    // manager's side.
    return m_oAccountsManager->UpdateLimitOrder(OrderID, Lots, NewPrice, kWhoType, SL, TP, TransTag, Note);
}

CallingResultsEnum COrbitonClientAPI::DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag)
{
    // OrderIDs is text that goes to the manager unchanged; this object does not split it or count
    // the IDs in it.
    return m_oAccountsManager->DeleteLimitOrder(OrderIDs, kWhoType, TransTag);
}

CallingResultsEnum COrbitonClientAPI::AcceptOrder(qint32 OrderID)
{
    return m_oAccountsManager->AcceptOrder(OrderID);
}

CallingResultsEnum COrbitonClientAPI::RejectOrder(qint32 OrderID)
{
    return m_oAccountsManager->RejectOrder(OrderID);
}

CallingResultsEnum COrbitonClientAPI::CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                       const QString &TransTag)
{
    // Tickets and lots are both passed as text, so pairing each ticket with its lot amount is left
    // to the manager.
    return m_oAccountsManager->CloseMarketOrder(Tickets, Lots, TransTag);
}

QString COrbitonClientAPI::ServerIP() const
{
    return m_oClient->ServerAddress();
}

qint32 COrbitonClientAPI::ServerPort() const
{
    // The data client's port goes through platform::roundToInt32, so the caller always gets a
    // qint32.
    return platform::roundToInt32(m_oClient->ServerPort());
}

QString COrbitonClientAPI::LoginUsername() const
{
    return m_oClient->LoginUN();
}

QString COrbitonClientAPI::LoginPassword() const
{
    // Returns the password that the data client keeps for the login, exactly as that client holds
    // it.
    return m_oClient->LoginPW();
}

CallingResultsEnum COrbitonClientAPI::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                       double &Credit, double &Equity, double &marginReq,
                                                       double &MarginLevel, double &EffMargin)
{
    // The seven values come back through the reference arguments, which the manager fills; the
    // returned CallingResultsEnum gives the outcome of the call.
    return m_oAccountsManager->AccountSummaries(AccountID, Balance, FltPL, Credit, Equity, marginReq, MarginLevel,
                                                EffMargin);
}

CallingResultsEnum COrbitonClientAPI::NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL, const QVariant &TP,
                                                   const QString &TransTag)
{
    return m_oAccountsManager->NewSLTPOrder(Ticket, Lots, kWhoType, SL, TP, TransTag);
}

CallingResultsEnum COrbitonClientAPI::UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL,
                                                      const QVariant &TP, const QString &TransTag)
{
    return m_oAccountsManager->UpdateSLTPOrder(OrderID, Lots, kWhoType, SL, TP, TransTag);
}

CallingResultsEnum COrbitonClientAPI::DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag)
{
    return m_oAccountsManager->DeleteSLTPOrder(OrderIDs, kWhoType, TransTag);
}

void COrbitonClientAPI::OpenDemoAccount(const QString &IP, qint32 Port, const QString &Address, const QString &Email,
                                        const QString &Name, const QString &Mobile, const QString &Country,
                                        double Deposit, const QString &Password)
{
    // Returns nothing, so the caller gets no result from this call; all nine values go straight to
    // the data client.
    m_oClient->GenerateDemoAccount(IP, Port, Address, Email, Name, Mobile, Country, Deposit, Password);
}

double COrbitonClientAPI::LimitPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID) const
{
    // Uses the manager's LimitPrice2 call, which takes the order type and the symbol.
    return m_oAccountsManager->LimitPrice2(OrderType, SymbolID);
}

QString COrbitonClientAPI::LimitRelation(kestro::OperationTypeEnum OrderType) const
{
    // A static call on CAccountsManager: the answer depends on the order type alone and needs no
    // account data.
    return CAccountsManager::LimitRelation(OrderType);
}

QString COrbitonClientAPI::SlTpRelation(kestro::OperationTypeEnum OrderType, const QString &SlORTp) const
{
    // Also static; SlORTp is passed through as text to tell the manager which of the two relations
    // is wanted.
    return CAccountsManager::SlTpRelation(OrderType, SlORTp);
}

double COrbitonClientAPI::SlTpPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID, const QString &SlORTp,
                                    double FromPrice) const
{
    return m_oAccountsManager->SlTpPrice2(OrderType, SymbolID, SlORTp, FromPrice);
}

qint32 COrbitonClientAPI::ClientsCount() const
{
    return m_oAccountsManager->ClientsCount();
}

std::optional<COClient> COrbitonClientAPI::ClientByIndex(qint32 Index) const
{
    return viewOf(m_oAccountsManager->ClientByIndex(Index));
}

std::optional<COClient> COrbitonClientAPI::ClientByID(qint32 ID) const
{
    return viewOf(m_oAccountsManager->ClientByID(ID));
}

qint32 COrbitonClientAPI::AccountsCount(qint32 ClientID) const
{
    return m_oAccountsManager->AccountsCount(ClientID);
}

COAccount *COrbitonClientAPI::AccountByID(qint32 AccountID) const
{
    return m_oAccountsManager->AccountByID(AccountID);
}

COAccount *COrbitonClientAPI::AccountByIndex(qint32 ClientID, qint32 Index) const
{
    return m_oAccountsManager->AccountByIndex(ClientID, Index);
}

double COrbitonClientAPI::GMTOffset() const
{
    return m_oAccountsManager->GMTOffset();
}

double COrbitonClientAPI::ServerGMTOffset() const
{
    // Read from the global variables, which the variables answer fills during the load, while
    // GMTOffset above comes from the accounts manager.
    return m_oGlobalVar->ServerGMT();
}

double COrbitonClientAPI::MinimumAmount(qint32 SymbolID) const
{
    return m_oAccountsManager->MinimumAmount(SymbolID);
}

double COrbitonClientAPI::MaximumAmount(qint32 SymbolID) const
{
    return m_oAccountsManager->MaximumAmount(SymbolID);
}

double COrbitonClientAPI::Commission(qint32 SymbolID) const
{
    return m_oAccountsManager->Commission(SymbolID);
}

double COrbitonClientAPI::LimitOffset(qint32 SymbolID) const
{
    return m_oAccountsManager->LimitOffset(SymbolID);
}

double COrbitonClientAPI::StopOffset(qint32 SymbolID) const
{
    return m_oAccountsManager->StopOffset(SymbolID);
}

QVariant COrbitonClientAPI::Spread(qint32 SymbolID) const
{
    return m_oAccountsManager->Spread(SymbolID);
}

qint32 COrbitonClientAPI::FirstWhiteLabel() const
{
    return m_oAccountsManager->FirstWhiteLabel();
}

CallingResultsEnum COrbitonClientAPI::CloseByHedge(qint32 Ticket1, qint32 Ticket2, double Amount)
{
    // Both tickets and the amount go on unchanged and are checked by the manager, not here.
    return m_oAccountsManager->CloseByHedge(Ticket1, Ticket2, Amount, kWhoType);
}

CallingResultsEnum COrbitonClientAPI::RequestDeliveryItems(qint32 SymID)
{
    // Only asks for the items; once they are attached to the symbol, GetDeliveryItems reads them.
    return m_oAccountsManager->GetDeliveryItems(SymID);
}

std::shared_ptr<kestro::CDeliveryItems> COrbitonClientAPI::GetDeliveryItems(qint32 SymID) const
{
    // Takes the manager's model symbol rather than a copied view, because the delivery set lives
    // in that symbol's Ref4 slot.
    const auto symbol = m_oAccountsManager->CSymbolByIDBO(SymID);
    // nullptr both for an unknown symbol ID and for a symbol that has no delivery set yet.
    return symbol ? deliveryItemsOf(*symbol) : nullptr;
}

CallingResultsEnum COrbitonClientAPI::Deliver(qint32 Ticket, const QString &DeliveryItemID, qint16 NumberOfItems,
                                              DeliveryProcessEnum DeliveryProcess, QString &Comment)
{
    // The manager's argument order: the number of items before the item.
    return m_oAccountsManager->Deliver(Ticket, NumberOfItems, DeliveryItemID, DeliveryProcess, Comment);
}

// Overload for callers that do not want the comment: the text the manager writes into the comment
// is thrown away.
CallingResultsEnum COrbitonClientAPI::Deliver(qint32 Ticket, const QString &DeliveryItemID, qint16 NumberOfItems,
                                              DeliveryProcessEnum DeliveryProcess)
{
    // A local buffer so the comment has somewhere to go when it is written.
    QString note;
    return Deliver(Ticket, DeliveryItemID, NumberOfItems, DeliveryProcess, note);
}

} // namespace orbiton
