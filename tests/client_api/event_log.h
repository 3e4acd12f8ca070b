/*
 * Records each of the 40 events a CClientServer raises as text in entries, labelled with the
 * event's member name. The constructor connects every event through the recorder's listen, which
 * adds one disconnect closure per event, so eventsListened() returns 40 and the recorder's
 * destructor detaches them all. Tests read entries after raising events and clear it between
 * cases; the relay test compares the count with its own cases to find an event that has none.
 */
#pragma once
// Writes every event a CClientServer raises as one line, "Name(arg|arg|...)": texts as they
// are, flags True/False, reals in their number text, rows as "[cell,cell;cell,cell]".

#include "client_api/protocol/client_server.h"
#include "tests/client_api/event_text.h"

#include <QStringList>


namespace apitest {

class EventLog : public EventRecorder
{
public:
    // Each label is the member name, so the line "SymbolsRecieved(...)" names the event that
    // raised it.
    explicit EventLog(orbiton::CClientServer &api)
    {
        listen(api.SymbolsRecieved, "SymbolsRecieved");
        listen(api.DealersRecieved, "DealersRecieved");
        listen(api.AccountsRecieved, "AccountsRecieved");
        listen(api.ClientsRecieved, "ClientsRecieved");
        listen(api.FloatingStatusRecieved, "FloatingStatusRecieved");
        listen(api.PrivsRecieved, "PrivsRecieved");
        listen(api.TransferResultRecieved, "TransferResultRecieved");
        listen(api.AcceptResultReceived, "AcceptResultReceived");
        listen(api.RejectResultReceived, "RejectResultReceived");
        listen(api.ChangeResultReceived, "ChangeResultReceived");
        listen(api.OpenPositionsRecieved, "OpenPositionsRecieved");
        listen(api.AccountHistoryRecieved, "AccountHistoryRecieved");
        listen(api.PendingOrdersRecieved, "PendingOrdersRecieved");
        listen(api.SummariesResultReceived, "SummariesResultReceived");
        listen(api.CompDataReceived, "CompDataReceived");
        listen(api.VariablesRecieved, "VariablesRecieved");
        listen(api.NewOrderResultRecieved, "NewOrderResultRecieved");
        listen(api.CloseOrderResultRecieved, "CloseOrderResultRecieved");
        listen(api.NewPosResultRecieved, "NewPosResultRecieved");
        listen(api.ChangeSymbolSettingsResultRecieved, "ChangeSymbolSettingsResultRecieved");
        listen(api.ChangeParamResultRecieved, "ChangeParamResultRecieved");
        listen(api.CreateClientResultRecieved, "CreateClientResultRecieved");
        listen(api.CreateOfficeResultRecieved, "CreateOfficeResultRecieved");
        listen(api.CreateGroupResultRecieved, "CreateGroupResultRecieved");
        listen(api.CreateAccountResultRecieved, "CreateAccountResultRecieved");
        listen(api.ClosePosResultRecieved, "ClosePosResultRecieved");
        listen(api.CloseByHedgeResultReceived, "CloseByHedgeResultReceived");
        listen(api.NewLimitOrderResultRecieved, "NewLimitOrderResultRecieved");
        listen(api.UpdateLimitOrderResultRecieved, "UpdateLimitOrderResultRecieved");
        listen(api.DeleteLimitOrderResultRecieved, "DeleteLimitOrderResultRecieved");
        listen(api.NewSLTPOrderResultRecieved, "NewSLTPOrderResultRecieved");
        listen(api.UpdateSLTPOrderResultRecieved, "UpdateSLTPOrderResultRecieved");
        listen(api.DeleteSLTPOrderResultRecieved, "DeleteSLTPOrderResultRecieved");
        listen(api.AcceptOrderResultRecieved, "AcceptOrderResultRecieved");
        listen(api.RejectOrderResultRecieved, "RejectOrderResultRecieved");
        // Listened to like the others; the data client does not relay this event, which the relay
        // test checks.
        listen(api.TimerExpiredResultRecieved, "TimerExpiredResultRecieved");
        listen(api.SendSMSResultReceived, "SendSMSResultReceived");
        listen(api.SwitchOrderResultReceived, "SwitchOrderResultReceived");
        listen(api.SwitchChatResultRecieved, "SwitchChatResultRecieved");
        listen(api.DeliveryItemsRecieved, "DeliveryItemsRecieved");
    }

private:
    // Takes any event type through auto and turns the name into the QString the base expects,
    // which also reaches its protected listen.
    void listen(auto &event, const char *name) { EventRecorder::listen(event, QLatin1String(name)); }
};

} // namespace apitest
