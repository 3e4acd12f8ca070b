/*
 * Subscribes to every event of a CDataClient through EventRecorder and names each recorded line
 * after the event's 1-based place in the order the constructor listens, so "2 ReceivePrices(...)"
 * and "67 ServerRouted(...)" in test expectations depend on that order. The constructor is the
 * only place the order is set. The private listen records each event's address before handing the
 * event to the base class, which keeps the label number and the index in addresses() in step.
 * Recorded lines accumulate in the inherited entries list as the events are raised; tests clear it
 * between steps.
 */
#pragma once
// Writes every event a CDataClient raises as one line, "<number> <Name>(arg|arg|...)", the
// number being the event's place among the 68; argument texts as in event_text.h.

#include "client_api/protocol/data_client.h"
#include "tests/client_api/event_text.h"

#include <QStringList>

#include <vector>

namespace apitest {

// Formatting of arguments and storage of the recorded lines come from EventRecorder; this class
// adds only the numbering and the address list.
class DataClientLog : public EventRecorder
{
public:
    // Every listen must run before the client raises anything, so build the log right after the
    // client. Moving, inserting or deleting a line here renumbers every later event and breaks
    // expected texts such as "67 ServerRouted" in the tests.
    explicit DataClientLog(orbiton::CDataClient &dc)
    {
        listen(dc.TransferResultRecieved, "TransferResultRecieved");
        listen(dc.ReceivePrices, "ReceivePrices");
        listen(dc.KillOrder, "KillOrder");
        listen(dc.DealersRecieved, "DealersRecieved");
        listen(dc.ServerTime, "ServerTime");
        listen(dc.ReceiveHighLowPrices, "ReceiveHighLowPrices");
        listen(dc.SessionDisconnected, "SessionDisconnected");
        listen(dc.InvalidUsernamePassword, "InvalidUsernamePassword");
        listen(dc.State, "State");
        listen(dc.WaitingMode, "WaitingMode");
        listen(dc.AllSessionsLoaded, "AllSessionsLoaded");
        listen(dc.SymbolsRecieved, "SymbolsRecieved");
        listen(dc.AccountsRecieved, "AccountsRecieved");
        listen(dc.ClientsRecieved, "ClientsRecieved");
        listen(dc.FloatingStatusRecieved, "FloatingStatusRecieved");
        listen(dc.NewOpenPosMsg, "NewOpenPosMsg");
        listen(dc.DeleteOpenPosMsg, "DeleteOpenPosMsg");
        listen(dc.UpdateOpenPosMsg, "UpdateOpenPosMsg");
        listen(dc.DeleteClosePosMsg, "DeleteClosePosMsg");
        listen(dc.CloseOpenPosMsg, "CloseOpenPosMsg");
        listen(dc.NewPendingOrderMsg, "NewPendingOrderMsg");
        listen(dc.DeletePendingOrderMsg, "DeletePendingOrderMsg");
        listen(dc.PrivsRecieved, "PrivsRecieved");
        listen(dc.NewChatOrder, "NewChatOrder");
        listen(dc.AcceptResultReceived, "AcceptResultReceived");
        listen(dc.ChangeResultReceived, "ChangeResultReceived");
        listen(dc.RejectResultReceived, "RejectResultReceived");
        listen(dc.SummariesResultReceived, "SummariesResultReceived");
        listen(dc.OpenPositionsRecieved, "OpenPositionsRecieved");
        listen(dc.AccountHistoryRecieved, "AccountHistoryRecieved");
        listen(dc.PendingOrdersRecieved, "PendingOrdersRecieved");
        listen(dc.CompDataReceived, "CompDataReceived");
        listen(dc.OpenDemoAccountResultRecieved, "OpenDemoAccountResultRecieved");
        listen(dc.ClientParametersChanged, "ClientParametersChanged");
        listen(dc.SummariesMsg, "SummariesMsg");
        listen(dc.VariablesRecieved, "VariablesRecieved");
        listen(dc.NewOrderResultRecieved, "NewOrderResultRecieved");
        listen(dc.OrderStatusChanged, "OrderStatusChanged");
        listen(dc.AcceptOrderResultRecieved, "AcceptOrderResultRecieved");
        listen(dc.RejectOrderResultRecieved, "RejectOrderResultRecieved");
        listen(dc.TimerExpiredResultRecieved, "TimerExpiredResultRecieved");
        listen(dc.CloseOrderResultRecieved, "CloseOrderResultRecieved");
        listen(dc.NewPosResultRecieved, "NewPosResultRecieved");
        listen(dc.ChangeSymbolSettingsResultRecieved, "ChangeSymbolSettingsResultRecieved");
        listen(dc.ChangeParamResultRecieved, "ChangeParamResultRecieved");
        listen(dc.CreateClientResultRecieved, "CreateClientResultRecieved");
        listen(dc.CreateOfficeResultRecieved, "CreateOfficeResultRecieved");
        listen(dc.CreateGroupResultRecieved, "CreateGroupResultRecieved");
        listen(dc.CreateAccountResultRecieved, "CreateAccountResultRecieved");
        listen(dc.ClosePosResultRecieved, "ClosePosResultRecieved");
        listen(dc.CloseByHedgeResultReceived, "CloseByHedgeResultReceived");
        listen(dc.NewLimitOrderResultRecieved, "NewLimitOrderResultRecieved");
        listen(dc.UpdateLimitOrderResultRecieved, "UpdateLimitOrderResultRecieved");
        listen(dc.DeleteLimitOrderResultRecieved, "DeleteLimitOrderResultRecieved");
        listen(dc.NewSLTPOrderResultRecieved, "NewSLTPOrderResultRecieved");
        listen(dc.UpdateSLTPOrderResultRecieved, "UpdateSLTPOrderResultRecieved");
        listen(dc.DeleteSLTPOrderResultRecieved, "DeleteSLTPOrderResultRecieved");
        listen(dc.ReportDataReceived, "ReportDataReceived");
        listen(dc.TransactionLogMsg, "TransactionLogMsg");
        listen(dc.SendSMSResultReceived, "SendSMSResultReceived");
        listen(dc.SwitchOrderResultReceived, "SwitchOrderResultReceived");
        listen(dc.MoneyTransResultReceived, "MoneyTransResultReceived");
        listen(dc.SessionLoggedON, "SessionLoggedON");
        listen(dc.SessionLoggedOff, "SessionLoggedOff");
        listen(dc.SwitchChatResultRecieved, "SwitchChatResultRecieved");
        listen(dc.DisconnectNoHandshakeMsg, "DisconnectNoHandshakeMsg");
        listen(dc.ServerRouted, "ServerRouted");
        listen(dc.DeliveryItemsRecieved, "DeliveryItemsRecieved");
    }
    // The events' addresses, in the order listened (the documented order).
    const std::vector<const void *> &addresses() const { return m_addresses; }

private:
    // Labels each event with its place among the 68 (the order listened).
    void listen(auto &event, const char *name)
    {
        // Pushing first makes size() the 1-based place: the first call labels "1
        // TransferResultRecieved", the 68th "68 DeliveryItemsRecieved".
        m_addresses.push_back(&event);
        // The "<number> <Name>" label goes to the base listen, which appends the argument text in
        // parentheses when the event fires.
        EventRecorder::listen(event, QStringLiteral("%1 %2").arg(m_addresses.size()).arg(QLatin1String(name)));
    }

    // Entry i belongs to the event labelled i+1; nothing removes or deduplicates addresses.
    std::vector<const void *> m_addresses;
};

} // namespace apitest
