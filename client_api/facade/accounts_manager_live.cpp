// The live road of the accounts manager: the server's position and order pushes, the model's
// recomputed summaries and the price ticks, reported for the selected account; and the
// lookups of its positions and pending orders.
//
// Listeners run inside these members and may select another account, reset the manager or
// drop the connection: every walk goes over a copy of what it started with, and every
// object an event shows is held by the view for as long as the event runs.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/open_pos_refs.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"

#include <QVarLengthArray>

namespace orbiton {

namespace {

// Tickets and order IDs key the model's collections as decimal text, so 1024 becomes "1024".
QString idText(qint32 id)
{
    return QString::number(id);
}

// A symbol's Ref2 slot is read as the set of references to the selected account's open positions
// on it, and the static cast assumes that type.
std::shared_ptr<COpenPosRefs> positionRefsOf(const kestro::CSymbol &symbol)
{
    return std::static_pointer_cast<COpenPosRefs>(symbol.Ref2());
}

} // namespace

// Only the selected account is reported, and only when it holds a summaries object.
void CAccountsManager::m_oAccountsTransactions_UpdateListView(qint32 & /*cl_no*/, qint32 &acc_no, double &, double &,
                                                              double &, double &, double &, double &, double &,
                                                              qint32 &)
{
    // The figures are read from the account itself: those the event carries are not used.
    if (!IsSelected(acc_no))
        return;
    if (const std::shared_ptr<kestro::CSummaries> summaries = m_selectedAccount->SummeryInfo())
        ReportSummaries(*summaries);
}

// Copies the seven figures out in the fixed order that ReportSummaries indexes: balance, floating
// P/L, credit, equity, margin requirement, margin level, effective margin.
void CAccountsManager::ReadSummaries(const kestro::CSummaries &summaries, double &Balance, double &FltPL,
                                     double &Credit, double &Equity, double &marginReq, double &MarginLevel,
                                     double &EffMargin)
{
    Balance = summaries.Balance();
    FltPL = summaries.FloatingProfitLoss();
    Credit = summaries.Credit();
    Equity = summaries.Equity();
    marginReq = summaries.MarginRequirement();
    MarginLevel = summaries.marginLevel();
    EffMargin = summaries.EffectiveMargin();
}

// Tells the price road owner first, then the event's slots. The weak copy of m_lifetime expires
// when the shared object it watches is released, for example when the manager goes away during the
// owner's call. In that case the event is not raised. With no owner, the event is raised alone.
template <typename... Args>
void CAccountsManager::tellOwnerAndRaise(const platform::Event<Args &...> &event,
                                         void (PriceRoadOwner::*own)(Args &...), Args &...args)
{
    if (!m_priceRoadOwner) {
        event.raise(args...);
        return;
    }
    // Without slots (as under an API object) the owner's call is the whole report.
    if (!event.hasSlots()) {
        (m_priceRoadOwner->*own)(args...);
        return;
    }
    const std::weak_ptr<int> alive = m_lifetime;
    (m_priceRoadOwner->*own)(args...);
    if (!alive.expired())
        event.raise(args...);
}

void CAccountsManager::ReportSummaries(const kestro::CSummaries &summaries)
{
    // The figures live in a local array, so the references handed to both the owner and the slots
    // stay valid through both calls.
    double figures[7];
    ReadSummaries(summaries, figures[0], figures[1], figures[2], figures[3], figures[4], figures[5], figures[6]);
    tellOwnerAndRaise(SummariesChanged, &PriceRoadOwner::ownSummariesChanged, figures[0], figures[1], figures[2],
                      figures[3], figures[4], figures[5], figures[6]);
}

void CAccountsManager::DealWithChangedSymbolPrices(const std::shared_ptr<kestro::CSymbol> &vSymbol)
{
    if (!vSymbol)
        return;
    // The model updates the floating figures first, so the positions reported next already carry
    // the new prices.
    m_oAccountsTransactions->DealWithChangedSymbolPrices(vSymbol);

    // Only the selected account's positions on this symbol, as they were when the walk began.
    if (const auto refs = positionRefsOf(*vSymbol)) {
        QVarLengthArray<std::shared_ptr<kestro::COpenPosition>, 16> positions;
        for (const auto &ref : refs->Items())
            positions.append(ref->OpenPosRef());
        for (const auto &position : positions) {
            // The one shared m_positionView is refilled for each position just before that
            // position's report.
            FillOpenPositionView(m_positionView, position);
            tellOwnerAndRaise(PosFloatingPLChanged, &PriceRoadOwner::ownPosFloatingPLChanged, m_positionView);
        }
    }

    // The back-office API reports from the symbol itself. Other API types report only when the
    // symbol's Ref3 holds a client parameter; otherwise no price report is made.
    if (m_apiType == BackofficeAPIType) {
        CopySymbolBO(m_symbolView, vSymbol);
        tellOwnerAndRaise(SymbolPricesChanged, &PriceRoadOwner::ownSymbolPricesChanged, m_symbolView);
    } else if (const auto param = std::static_pointer_cast<kestro::CClientParam>(vSymbol->Ref3())) {
        CopySymbol(m_symbolView, param);
        tellOwnerAndRaise(SymbolPricesChanged, &PriceRoadOwner::ownSymbolPricesChanged, m_symbolView);
    }
}

// For the selected account, the symbols' reference sets are rebuilt before NewOpenPosition, so the
// new position's ticks reach its floating P/L report. OpenPositionAdded is raised for every
// account.
void CAccountsManager::NewOpenPosMsg(qint32 vClient, qint32 vAccount, const QString &PosRow)
{
    // The model reads the ticket from the row.
    const auto position = m_oAccountsTransactions->DefineOpenPosRow(vClient, vAccount, -1, PosRow);
    if (!position)
        return;
    if (IsSelected(vAccount)) {
        RebuildPositionRefs();
        FillOpenPositionView(m_positionView, position);
        NewOpenPosition(m_positionView);
    }
    // The view is filled again because listeners of the first event can run other reports that
    // reuse m_positionView.
    FillOpenPositionView(m_positionView, position);
    OpenPositionAdded(m_positionView);
}

// Only the new row is applied. The old row and the closing text are not read.
void CAccountsManager::UpdateOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString & /*OldPosRow*/,
                                        const QString &NewPosRow, const QString & /*ClosesPos*/)
{
    ApplyPositionRow(vClient, vAccount, Ticket, NewPosRow);
}

void CAccountsManager::CloseOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 /*Ticket*/, qint32 OpenTicket,
                                       const QString &OpenPosRow, const QString & /*HisOpenRow*/,
                                       const QString & /*HisCloseRow*/)
{
    // Closes of other accounts are not applied: their book only follows the positions pushes.
    if (!IsSelected(vAccount))
        return;
    ApplyPositionRow(vClient, vAccount, OpenTicket, OpenPosRow);
}

void CAccountsManager::DeleteClosePosMsg(qint32 ClientID, qint32 vAccount, qint32 /*Ticket*/, qint32 OpenTicket,
                                         const QString & /*RowString*/, const QString &OpenPosRowString)
{
    // Handled like a close: the open row of OpenTicket is applied, but here for any account.
    ApplyPositionRow(ClientID, vAccount, OpenTicket, OpenPosRowString);
}

// For other accounts, the row only updates the model and nothing is reported. For the selected
// account, the book is compared before and after to tell an add or change from a removal.
void CAccountsManager::ApplyPositionRow(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &Row)
{
    if (!IsSelected(vAccount)) {
        m_oAccountsTransactions->DefineOpenPosRow(vClient, vAccount, Ticket, Row);
        return;
    }
    const auto before = SelectedPosition(Ticket);
    const auto position = m_oAccountsTransactions->DefineOpenPosRow(vClient, vAccount, Ticket, Row);
    if (position) {
        // A row for a ticket the book did not hold adds a position: its symbol's set must
        // reference it, or its symbol's ticks would leave its floating P/L unreported.
        if (!before)
            RebuildPositionRefs();
        FillOpenPositionView(m_positionView, position);
        UpdateOpenPosition(m_positionView);
        return;
    }
    // A null result counts as a removal only when the ticket was held before and is gone now.
    // Otherwise nothing is reported.
    if (!before || SelectedPosition(Ticket))
        return;
    // The removed position's symbol set drops its reference, and the deletion is reported with the
    // position object as it was before the row.
    const auto &param = before->SymbolParam();
    if (const auto symbol = param ? param->Symbol() : nullptr) {
        if (const auto refs = positionRefsOf(*symbol))
            refs->Remove(idText(Ticket));
    }
    FillOpenPositionView(m_positionView, before);
    DeleteOpenPosition(m_positionView);
}

// Unlinks and reports before the model deletes, because RemovePositionRef finds the position
// through the selected book. The model delete runs for every account.
void CAccountsManager::DeleteOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString & /*RowString*/,
                                        const QString & /*ClosesPos*/)
{
    if (IsSelected(vAccount)) {
        if (const auto position = SelectedPosition(Ticket)) {
            FillOpenPositionView(m_positionView, position);
            RemovePositionRef(Ticket);
            DeleteOpenPosition(m_positionView);
        }
    }
    m_oAccountsTransactions->DeleteOpenPosition(vClient, vAccount, Ticket);
}

void CAccountsManager::RemovePositionRef(qint32 Ticket)
{
    // Quietly does nothing when the position, its parameter, its symbol or the symbol's reference
    // set is missing.
    const auto position = SelectedPosition(Ticket);
    if (!position)
        return;
    const auto &param = position->SymbolParam();
    const auto symbol = param ? param->Symbol() : nullptr;
    if (!symbol)
        return;
    if (const auto refs = positionRefsOf(*symbol))
        refs->Remove(idText(Ticket));
}

// The model stores the order for any account, but only the selected account's orders are reported.
void CAccountsManager::NewPendingOrderMsg(qint32 vClient, qint32 vAccount, const QString &OrderRow)
{
    const auto order = m_oAccountsTransactions->DefineOrder(vClient, vAccount, OrderRow);
    if (!order || !IsSelected(vAccount))
        return;
    FillOrderView(m_orderView, order);
    NewPendingOrder(m_orderView);
}

void CAccountsManager::DeletePendingOrderMsg(qint32 vClient, qint32 vAccount, qint32 OrderID)
{
    // The model hands back the removed order, so its view can still be filled for the report.
    const auto order = m_oAccountsTransactions->DeleteOrder(vClient, vAccount, OrderID);
    if (!order || !IsSelected(vAccount))
        return;
    FillOrderView(m_orderView, order);
    DeletePendingOrder(m_orderView);
}

qint32 CAccountsManager::OpenPositionsCount() const
{
    // Returns -1 when no account is selected, which sets that case apart from an empty book's 0.
    return m_selectedAccount ? m_selectedAccount->OpenPositions()->Count() : -1;
}

qint32 CAccountsManager::OrdersCount() const
{
    return m_selectedAccount ? m_selectedAccount->Orders()->Count() : -1;
}

// Each call builds a fresh view object, not the shared m_positionView, so the caller may keep it
// after later events.
std::shared_ptr<COOpenPosition> CAccountsManager::OpenPositionByIndex(qint32 Index) const
{
    if (!m_selectedAccount)
        return {};
    const auto position = m_selectedAccount->OpenPositions()->Item(int(Index));
    if (!position)
        return {};
    auto view = std::make_shared<COOpenPosition>();
    FillOpenPositionView(*view, position);
    return view;
}

std::shared_ptr<COOpenPosition> CAccountsManager::OpenPositionByTicket(qint32 Ticket) const
{
    const auto position = SelectedPosition(Ticket);
    if (!position)
        return {};
    auto view = std::make_shared<COOpenPosition>();
    FillOpenPositionView(*view, position);
    return view;
}

std::shared_ptr<COOrder> CAccountsManager::OrderByIndex(qint32 Index) const
{
    if (!m_selectedAccount)
        return {};
    const auto order = m_selectedAccount->Orders()->Item(int(Index));
    if (!order)
        return {};
    auto view = std::make_shared<COOrder>();
    FillOrderView(*view, order);
    return view;
}

std::shared_ptr<COOrder> CAccountsManager::OrderByID(qint32 ID) const
{
    const auto order = SelectedOrder(ID);
    if (!order)
        return {};
    auto view = std::make_shared<COOrder>();
    FillOrderView(*view, order);
    return view;
}

void CAccountsManager::FillOpenPositionView(COOpenPosition &view, const std::shared_ptr<kestro::COpenPosition> &OpenPos) const
{
    if (!OpenPos)
        return;
    // The view is given the model object itself.
    view.setOpenPos(OpenPos);
    // A position the model has just dropped no longer knows its account.
    auto account = OpenPos->Account();
    if (!account)
        account = m_selectedAccount;
    const auto client = account ? account->Client() : nullptr;
    // When no client can be found, the view's commission calculation type is left as it was.
    if (client)
        view.setCommCalcType(client->CommCalcType());
}

void CAccountsManager::FillOrderView(COOrder &view, const std::shared_ptr<kestro::COrder> &Order) const
{
    if (Order)
        view.setOrder(Order);
}

// Accounts are matched by AccountID alone, and nothing matches when no account is selected.
bool CAccountsManager::IsSelected(qint32 AccountID) const
{
    return m_selectedAccount && m_selectedAccount->AccountID() == AccountID;
}

// Looks the ticket up in the selected account's open positions by its text key. With no selected
// account it gives null.
std::shared_ptr<kestro::COpenPosition> CAccountsManager::SelectedPosition(qint32 Ticket) const
{
    return m_selectedAccount ? m_selectedAccount->OpenPositions()->Item(idText(Ticket)) : nullptr;
}

std::shared_ptr<kestro::COrder> CAccountsManager::SelectedOrder(qint32 OrderID) const
{
    return m_selectedAccount ? m_selectedAccount->Orders()->Item(idText(OrderID)) : nullptr;
}

} // namespace orbiton
