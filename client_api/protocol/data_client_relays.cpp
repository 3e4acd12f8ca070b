// The results of the four request objects become the data client's own events: one to one,
// except the close-order answer (one event per closed position), the server variables (the
// exception tokens are kept once the event has returned), the switch-order answer (raised
// twice) and the timer-expired answer (not relayed).

#include "client_api/protocol/data_client.h"

#include "client_api/protocol/manager_reports.h"
#include "client_api/protocol/money_trans.h"
#include "client_api/protocol/online_sessions.h"
#include "platform/fault.h"
#include "platform/numbers.h"

namespace orbiton {

namespace {

// The entries of a comma list; the empty text has none.
QStringList entriesOf(const QString &list)
{
    // Splitting keeps empty parts, so "1,,3" gives three entries with an empty middle one. Only
    // the whole empty text gives none, where split alone would give one empty entry.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

// This returns a reference into entries, so the list must outlive its use. The fault names the
// 1-based position: k = 2 is reported as entry 3.
const QString &entry(const QStringList &entries, qsizetype k, const char *what)
{
    if (k >= entries.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("The close-order answer's %1 list has no entry %2")
                                  .arg(QLatin1String(what))
                                  .arg(k + 1));
    return entries[k];
}

double number(const QStringList &entries, qsizetype k, const char *what)
{
    // The number is read leniently, from whatever number the entry starts with.
    return platform::leadingNumber(entry(entries, k, what));
}

qint32 int32(const QStringList &entries, qsizetype k, const char *what)
{
    return platform::roundToInt32(number(entries, k, what));
}

} // namespace

void CDataClient::FollowClientServer()
{
    // ClientServer is dereferenced unchecked, so it must be set before this runs. Each relay ties
    // a request-object event to the data client's event of the same name.
    CClientServer &cs = *ClientServer;
    relay(cs.SymbolsRecieved, SymbolsRecieved);
    relay(cs.DealersRecieved, DealersRecieved);
    relay(cs.AccountsRecieved, AccountsRecieved);
    relay(cs.ClientsRecieved, ClientsRecieved);
    relay(cs.FloatingStatusRecieved, FloatingStatusRecieved);
    relay(cs.PrivsRecieved, PrivsRecieved);
    relay(cs.TransferResultRecieved, TransferResultRecieved);
    relay(cs.AcceptResultReceived, AcceptResultReceived);
    relay(cs.RejectResultReceived, RejectResultReceived);
    relay(cs.ChangeResultReceived, ChangeResultReceived);
    relay(cs.OpenPositionsRecieved, OpenPositionsRecieved);
    relay(cs.AccountHistoryRecieved, AccountHistoryRecieved);
    relay(cs.PendingOrdersRecieved, PendingOrdersRecieved);
    relay(cs.SummariesResultReceived, SummariesResultReceived);
    relay(cs.CompDataReceived, CompDataReceived);
    // The data client's event lacks the last parameter. The exception tokens are stored only after
    // raise returns, so listeners still see the previous tokens.
    follow(cs.VariablesRecieved,
           [this](const QString &Globals, const QString &LastTickTime, const QString &Versions, double GMTOffset,
                  qint16 GWPricesStep, qint32 FirstWL, bool ReadOnlyLogin, const QString &ExceptionTokens) {
               // Copied first: a listener may change what the reference points at.
               const QString tokens = ExceptionTokens;
               VariablesRecieved.raise(Globals, LastTickTime, Versions, GMTOffset, GWPricesStep, FirstWL,
                                       ReadOnlyLogin);
               SetExceptionTokens(tokens);
           });
    relay(cs.NewOrderResultRecieved, NewOrderResultRecieved);
    follow(cs.CloseOrderResultRecieved,
           [this](const QString &Ret, const QString &PosOrOrder, const QString &SysDate, qint32 ClientID,
                  qint32 AccountID, const QString &OpenTicket, const QString &Lots, const QString &BuySell,
                  const QString &Price, const QString &SymbolID, const QString &TransTag) {
               // The lists here are comma-joined, one entry per closed position, and
               // OnCloseOrderResult splits them into separate events.
               OnCloseOrderResult(Ret, PosOrOrder, SysDate, ClientID, AccountID, OpenTicket, Lots, BuySell, Price,
                                  SymbolID, TransTag);
           });
    relay(cs.NewPosResultRecieved, NewPosResultRecieved);
    relay(cs.ChangeSymbolSettingsResultRecieved, ChangeSymbolSettingsResultRecieved);
    relay(cs.ChangeParamResultRecieved, ChangeParamResultRecieved);
    relay(cs.CreateClientResultRecieved, CreateClientResultRecieved);
    relay(cs.CreateOfficeResultRecieved, CreateOfficeResultRecieved);
    relay(cs.CreateGroupResultRecieved, CreateGroupResultRecieved);
    relay(cs.CreateAccountResultRecieved, CreateAccountResultRecieved);
    relay(cs.ClosePosResultRecieved, ClosePosResultRecieved);
    relay(cs.CloseByHedgeResultReceived, CloseByHedgeResultReceived);
    relay(cs.NewLimitOrderResultRecieved, NewLimitOrderResultRecieved);
    relay(cs.UpdateLimitOrderResultRecieved, UpdateLimitOrderResultRecieved);
    relay(cs.DeleteLimitOrderResultRecieved, DeleteLimitOrderResultRecieved);
    relay(cs.NewSLTPOrderResultRecieved, NewSLTPOrderResultRecieved);
    relay(cs.UpdateSLTPOrderResultRecieved, UpdateSLTPOrderResultRecieved);
    relay(cs.DeleteSLTPOrderResultRecieved, DeleteSLTPOrderResultRecieved);
    relay(cs.AcceptOrderResultRecieved, AcceptOrderResultRecieved);
    relay(cs.RejectOrderResultRecieved, RejectOrderResultRecieved);
    // TimerExpiredResultRecieved: the answer ends here.
    relay(cs.SendSMSResultReceived, SendSMSResultReceived);
    // Listeners get two events. The first carries the raw result; the second keeps -1 and -2 and
    // turns any other value into 1. For example, 0 gives (0, id) and then (1, id), while -2 gives
    // (-2, id) twice.
    follow(cs.SwitchOrderResultReceived, [this](qint32 Result, qint32 OrderID) {
        SwitchOrderResultReceived.raise(Result, OrderID);
        SwitchOrderResultReceived.raise(Result == -1 || Result == -2 ? Result : 1, OrderID);
    });
    relay(cs.SwitchChatResultRecieved, SwitchChatResultRecieved);
    relay(cs.DeliveryItemsRecieved, DeliveryItemsRecieved);
}

void CDataClient::FollowBackOffice()
{
    // MoneyTrans, OnlineSessions and Reports are dereferenced unchecked and must all be set first.
    relay(MoneyTrans->MoneyTransResultReceived, MoneyTransResultReceived);
    relay(OnlineSessions->AllSessionsLoaded, AllSessionsLoaded);
    relay(Reports->ReportDataReceived, ReportDataReceived);
}

// Entry k of every list makes event k, and the client, account and tag are shared by all events.
// For example, Ret "1,1" with Price "1.5" raises the first event and then faults on the missing
// second Price, after the first event's listeners have run.
void CDataClient::OnCloseOrderResult(const QString &Ret, const QString &PosOrOrder, const QString &SysDate,
                                     qint32 ClientID, qint32 AccountID, const QString &OpenTicket,
                                     const QString &Lots, const QString &BuySell, const QString &Price,
                                     const QString &SymbolID, const QString &TransTag)
{
    // Copies: the texts arrive by reference and a listener may act on their source.
    const QStringList rets = entriesOf(Ret), kinds = entriesOf(PosOrOrder), dates = entriesOf(SysDate),
                      tickets = entriesOf(OpenTicket), lots = entriesOf(Lots), sides = entriesOf(BuySell),
                      prices = entriesOf(Price), symbols = entriesOf(SymbolID);
    const QString tag = TransTag;
    // The Ret list alone decides the number of events, however many there are.
    for (qsizetype k = 0; k < rets.size(); ++k) {
        // PosOrOrder is narrowed to 16 bits and BuySell becomes an operation type. Entries beyond
        // the count of Ret are never read.
        CloseOrderResultRecieved.raise(
            int32(rets, k, "Ret"), platform::roundToInt16(number(kinds, k, "PosOrOrder")), entry(dates, k, "SysDate"),
            ClientID, AccountID, int32(tickets, k, "OpenTicket"), number(lots, k, "Lots"),
            kestro::OperationTypeEnum(int32(sides, k, "BuySell")), number(prices, k, "Price"),
            int32(symbols, k, "SymbolID"), tag);
    }
}

} // namespace orbiton
