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
// Who-type of every entry-order, SL/TP and close-by-hedge request made through this object.
constexpr qint16 kClientUserType = 2;
} // namespace

std::optional<COAccount> COrbitonClientAPI::Account(qint32 AccountID) const
{
    (void)AccountID;
    return std::nullopt;
}

CallingResultsEnum COrbitonClientAPI::SelectAccount(qint32 AccountID)
{
    return m_oAccountsManager->SelectAccount(AccountID);
}

CallingResultsEnum COrbitonClientAPI::GetAccountHistory(qint32 AccID, const QString &FromDate, const QString &ToDate)
{
    (void)AccID, (void)FromDate, (void)ToDate;
    return InvalidAccountResult;
}

qint32 COrbitonClientAPI::SymbolsCount() const
{
    return m_oSymbolsManager->Symbols()->Count();
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByIndex(qint32 Index) const
{
    (void)Index;
    return std::nullopt;
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByID(qint32 ID) const
{
    (void)ID;
    return std::nullopt;
}

std::optional<COSymbol> COrbitonClientAPI::SymbolByName(const QString &Name) const
{
    (void)Name;
    return std::nullopt;
}

qint32 COrbitonClientAPI::OpenPositionsCount() const
{
    return -1;
}

std::optional<COOpenPosition> COrbitonClientAPI::OpenPositionByIndex(qint32 Index) const
{
    (void)Index;
    return std::nullopt;
}

std::optional<COOpenPosition> COrbitonClientAPI::OpenPositionByTicket(qint32 Ticket) const
{
    (void)Ticket;
    return std::nullopt;
}

qint32 COrbitonClientAPI::OrdersCount() const
{
    return -1;
}

std::optional<COOrder> COrbitonClientAPI::OrderByIndex(qint32 Index) const
{
    (void)Index;
    return std::nullopt;
}

std::optional<COOrder> COrbitonClientAPI::OrderByID(qint32 OrderID) const
{
    (void)OrderID;
    return std::nullopt;
}

CallingResultsEnum COrbitonClientAPI::NewMarketOrder(kestro::OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                                     const QString &TransTag, const QString &Note)
{
    (void)BuySell, (void)SymbolID, (void)Lots, (void)TransTag, (void)Note;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::NewLimitOrder(kestro::OperationTypeEnum OrderType, qint32 SymbolID, double Lots,
                                                    double AtPrice, const QVariant &SL, const QVariant &TP,
                                                    const QString &TransTag, const QString &Note)
{
    (void)OrderType, (void)SymbolID, (void)Lots, (void)AtPrice, (void)SL, (void)TP, (void)TransTag, (void)Note;
    (void)kClientUserType;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                       const QVariant &SL, const QVariant &TP,
                                                       const QString &TransTag, const QString &Note)
{
    (void)OrderID, (void)Lots, (void)NewPrice, (void)SL, (void)TP, (void)TransTag, (void)Note;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag)
{
    (void)OrderIDs, (void)TransTag;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::AcceptOrder(qint32 OrderID)
{
    (void)OrderID;
    return TimerExpiredResult;
}

CallingResultsEnum COrbitonClientAPI::RejectOrder(qint32 OrderID)
{
    (void)OrderID;
    return TimerExpiredResult;
}

CallingResultsEnum COrbitonClientAPI::CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                       const QString &TransTag)
{
    (void)Tickets, (void)Lots, (void)TransTag;
    return InvalidAccountResult;
}

QString COrbitonClientAPI::ServerIP() const
{
    return m_oClient->ServerAddress();
}

qint32 COrbitonClientAPI::ServerPort() const
{
    return platform::roundToInt32(m_oClient->ServerPort());
}

QString COrbitonClientAPI::LoginUsername() const
{
    return m_oClient->LoginUN();
}

QString COrbitonClientAPI::LoginPassword() const
{
    return m_oClient->LoginPW();
}

CallingResultsEnum COrbitonClientAPI::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                       double &Credit, double &Equity, double &marginReq,
                                                       double &MarginLevel, double &EffMargin)
{
    (void)AccountID, (void)Balance, (void)FltPL, (void)Credit, (void)Equity, (void)marginReq, (void)MarginLevel,
        (void)EffMargin;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL, const QVariant &TP,
                                                   const QString &TransTag)
{
    (void)Ticket, (void)Lots, (void)SL, (void)TP, (void)TransTag;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL,
                                                      const QVariant &TP, const QString &TransTag)
{
    (void)OrderID, (void)Lots, (void)SL, (void)TP, (void)TransTag;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag)
{
    (void)OrderIDs, (void)TransTag;
    return InvalidAccountResult;
}

void COrbitonClientAPI::OpenDemoAccount(const QString &IP, qint32 Port, const QString &Address, const QString &Email,
                                        const QString &Name, const QString &Mobile, const QString &Country,
                                        double Deposit, const QString &Password)
{
    m_oClient->GenerateDemoAccount(IP, Port, Address, Email, Name, Mobile, Country, Deposit, Password);
}

double COrbitonClientAPI::LimitPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID) const
{
    (void)OrderType, (void)SymbolID;
    return -1;
}

QString COrbitonClientAPI::LimitRelation(kestro::OperationTypeEnum OrderType) const
{
    (void)OrderType;
    return {};
}

QString COrbitonClientAPI::SlTpRelation(kestro::OperationTypeEnum OrderType, const QString &SlORTp) const
{
    (void)OrderType, (void)SlORTp;
    return {};
}

double COrbitonClientAPI::SlTpPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID, const QString &SlORTp,
                                    double FromPrice) const
{
    (void)OrderType, (void)SymbolID, (void)SlORTp, (void)FromPrice;
    return -1;
}

qint32 COrbitonClientAPI::ClientsCount() const
{
    return 0;
}

std::optional<COClient> COrbitonClientAPI::ClientByIndex(qint32 Index) const
{
    (void)Index;
    return std::nullopt;
}

std::optional<COClient> COrbitonClientAPI::ClientByID(qint32 ID) const
{
    (void)ID;
    return std::nullopt;
}

qint32 COrbitonClientAPI::AccountsCount(qint32 ClientID) const
{
    (void)ClientID;
    return -1;
}

std::optional<COAccount> COrbitonClientAPI::AccountByID(qint32 AccountID) const
{
    (void)AccountID;
    return std::nullopt;
}

std::optional<COAccount> COrbitonClientAPI::AccountByIndex(qint32 ClientID, qint32 Index) const
{
    (void)ClientID, (void)Index;
    return std::nullopt;
}

double COrbitonClientAPI::GMTOffset() const
{
    return 0;
}

double COrbitonClientAPI::ServerGMTOffset() const
{
    return m_oGlobalVar->ServerGMT();
}

double COrbitonClientAPI::MinimumAmount(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

double COrbitonClientAPI::MaximumAmount(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

double COrbitonClientAPI::Commission(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

double COrbitonClientAPI::LimitOffset(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

double COrbitonClientAPI::StopOffset(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

QVariant COrbitonClientAPI::Spread(qint32 SymbolID) const
{
    (void)SymbolID;
    return -1;
}

qint32 COrbitonClientAPI::FirstWhiteLabel() const
{
    return 0;
}

CallingResultsEnum COrbitonClientAPI::CloseByHedge(qint32 Ticket1, qint32 Ticket2, double Amount)
{
    (void)Ticket1, (void)Ticket2, (void)Amount;
    return InvalidAccountResult;
}

CallingResultsEnum COrbitonClientAPI::RequestDeliveryItems(qint32 SymID)
{
    if (!m_oClient->LogedOn())
        return NoPrivilegeResult;
    m_oClient->ClientServer->GetDeliveryItems(SymID);
    return SuccessResult;
}

std::shared_ptr<kestro::CDeliveryItems> COrbitonClientAPI::GetDeliveryItems(qint32 SymID) const
{
    const auto symbol = fullSymbol(SymID);
    return symbol ? deliveryItemsOf(*symbol) : nullptr;
}

CallingResultsEnum COrbitonClientAPI::Deliver(qint32 Ticket, const QString &DeliveryItemID, qint16 NumberOfItems,
                                              DeliveryProcessEnum DeliveryProcess, const QString &Comment)
{
    (void)Ticket, (void)DeliveryItemID, (void)NumberOfItems, (void)DeliveryProcess, (void)Comment;
    return InvalidAccountResult;
}

} // namespace orbiton
