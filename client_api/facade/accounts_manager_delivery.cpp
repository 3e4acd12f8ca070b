// Delivery of goods against a bought position, and the upkeep of a symbol's delivery items.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "trading/model/delivery_items.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"

namespace orbiton {

namespace {

// Equity check for a delivery. The cost is the count times the unit cost, and only a cost strictly
// above equity fails. For example, 3 items at 100 cost 300, which is refused when equity is 250
// and accepted when it is exactly 300.
bool HasEnoughEquity(const kestro::CAccount &Account, qint16 NumberOfItems, double UnitCost)
{
    return !(NumberOfItems * UnitCost > Account.SummeryInfo()->Equity());
}

// Adds the chosen delivery process to the caller's comment, and any process other than
// Deliver_To_Door_Step reads as office pick-up. An empty comment gives "Delivery Process: Deliver
// to door step", while "gift" gives "gift // Delivery Process: Pick up from Office".
QString deliveryNote(const QString &Comment, DeliveryProcessEnum DeliveryProcess)
{
    const QString process = DeliveryProcess == Deliver_To_Door_Step ? QStringLiteral("Deliver to door step")
                                                                     : QStringLiteral("Pick up from Office");
    return Comment.isEmpty() ? QStringLiteral("Delivery Process: ") + process
                             : Comment + QStringLiteral(" // Delivery Process: ") + process;
}

} // namespace

// Only sends the request, and only when logged on. The items are not returned here, so
// SuccessResult means the request went out, not that items arrived.
CallingResultsEnum CAccountsManager::GetDeliveryItems(qint32 SymID)
{
    if (!m_dataClient->LogedOn())
        return NoPrivilegeResult;
    m_dataClient->ClientServer->GetDeliveryItems(SymID);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::AddDeliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink,
                                                     const QString &ItemName, const QString &ItemDesc,
                                                     const QString &ItemWeight, bool ItemEnabled)
{
    if (!m_dataClient->LogedOn())
        return NoPrivilegeResult;
    // The symbol must be known to the back-office symbol lookup before anything is sent. The item
    // ID and its fields are passed on unchecked.
    if (!CSymbolByIDBO(SymID))
        return InvalidSymbolIDResult;
    m_dataClient->ClientServer->AddDeliveryItems(SymID, ItemID, ItemImageLink, ItemName, ItemDesc, ItemWeight,
                                                 ItemEnabled);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::UpdateDeliveryItem(qint32 SymID, const QString &ItemID,
                                                        const QString &ItemImageLink, const QString &ItemName,
                                                        const QString &ItemDesc, const QString &ItemWeight,
                                                        bool ItemEnabled)
{
    if (!m_dataClient->LogedOn())
        return NoPrivilegeResult;
    if (!CSymbolByIDBO(SymID))
        return InvalidSymbolIDResult;
    m_dataClient->ClientServer->UpdateDeliveryItem(SymID, ItemID, ItemImageLink, ItemName, ItemDesc, ItemWeight,
                                                   ItemEnabled);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::DeleteDeliveryItem(qint32 SymID, const QString &ItemID)
{
    if (!m_dataClient->LogedOn())
        return NoPrivilegeResult;
    if (!CSymbolByIDBO(SymID))
        return InvalidSymbolIDResult;
    m_dataClient->ClientServer->DeleteDeliveryItem(SymID, ItemID);
    return SuccessResult;
}

// Runs its checks in a fixed order, and the first failure returns with nothing sent: selected
// account, trading allowed, a positive count, a buy position under Ticket, a used symbol with
// delivery enabled, the chosen item, weight within the position's lots, then equity. Comment is
// rewritten in place once these pass, even if the final privilege check then refuses.
CallingResultsEnum CAccountsManager::Deliver(qint32 Ticket, qint16 NumberOfItems, const QString &DeliveryItemID,
                                             DeliveryProcessEnum DeliveryProcess, QString &Comment)
{
    if (!m_selectedAccount)
        return InvalidAccountResult;
    const kestro::CAccount &account = *m_selectedAccount;
    if (TradingRefused())
        return NoPrivilegeResult;
    if (NumberOfItems <= 0)
        return InvalidAmountResult;
    // Only bought positions are delivered.
    const auto position = account.OpenPositions()->Item(QString::number(Ticket));
    if (!position || position->Type_no() != kestro::BuyType)
        return InvalidTicketResult;
    const auto &param = position->SymbolParam();
    if (!param)
        return InvalidSymbolIDResult;
    const auto symbol = param->Symbol();
    if (!symbol || !symbol->isUsed() || !symbol->EnableDelivery())
        return NoPrivilegeResult;
    // The symbol's Ref4 slot is read as its delivery item set, so the static cast needs nothing
    // else to be stored there. A missing set and a missing item both give InvalidSymbolIDResult.
    const auto items = std::static_pointer_cast<kestro::CDeliveryItems>(symbol->Ref4());
    const auto item = items ? items->Item(DeliveryItemID) : nullptr;
    if (!item)
        return InvalidSymbolIDResult;
    // Each item takes Weight() lots of the position. For example, 3 items of weight 0.5 need 1.5
    // lots, which is refused on a 1-lot position.
    if (NumberOfItems * item->Weight() > position->lots())
        return InvalidAmountResult;
    // The position's price serves as the unit cost in the equity check.
    if (!HasEnoughEquity(account, NumberOfItems, position->Price()))
        return InvalidAmountResult;

    Comment = deliveryNote(Comment, DeliveryProcess);
    // The item list goes out as "ID,count", for example "A7,3".
    const QString deliveryItems = item->ID() + u',' + QString::number(NumberOfItems);
    CClientServer &requests = *m_dataClient->ClientServer;
    // A CLIENTAPI login places a buy order and needs no further privilege. Other logins need the
    // manual open/close privilege and open a position directly. Both requests carry the rewritten
    // note and the item list.
    if (m_dataClient->LoginType() == QLatin1String("CLIENTAPI")) {
        requests.NewOrder(account.ClientID(), account.AccountID(), symbol->ID(), kestro::BuyType, 1.0, 1.0, 0,
                          m_dataClient->LoginUser(), m_symbolsManager->LastTickTime(), symbol->LastQuteTime(),
                          QString(), Comment, deliveryItems);
        return SuccessResult;
    }
    if (!UserHasPriv(ManualOpenClosePositionsPriv))
        return NoPrivilegeResult;
    requests.NewPosition(QString::number(account.ClientID()), QString::number(account.AccountID()),
                         QString::number(symbol->ID()), QStringLiteral("1"), QStringLiteral("1"),
                         QStringLiteral("1"), 1, 0, 0, m_dataClient->LoginUser(), Comment, deliveryItems);
    return SuccessResult;
}

} // namespace orbiton
