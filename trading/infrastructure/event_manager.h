#pragma once
// The trading library's event hub for a server process: no request relay, twenty server
// notifications raised through TriggerEvent. Events are raised synchronously and carry their
// arguments by reference; a listener's exception reaches the caller.

#include "platform/event.h"

#include <QString>
#include <QStringList>

namespace kestro {

// Commission calculation type; its values belong to the symbol model.
enum CommCalcTypeEnum : qint32;

enum EventsEnum : qint32 {
    AddLogEntryEvent = 1,
    ProcessHandledEvent = 2,
    AccountAddedEvent = 3,
    ShowErrorEvent = 4,
    BackofficeExpiredEvent = 5,
    TickOrdersStatusEvent = 6,
    HistoryClientStatusEvent = 7,
    SummariesReflectEvent = 8,
    NewOpenPositionReflectEvent = 9,
    DeleteOpenPositionReflectEvent = 10,
    ClosePositionReflectEvent = 11,
    UpdateOpenPositionReflectEvent = 12,
    DeleteClosePosReflectEvent = 13,
    ChangeConfigReflectEvent = 14,
    ReflectClientChangeParametersEvent = 15,
    ReflectClientGeneralParamEvent = 16,
    DeleteClientReflectEvent = 17,
    DeleteAccountReflectEvent = 18,
    StopServerEvent = 19,
    AttackProcessEvent = 20,
    DeleteDealerReflectEvent = 21,
};

class CEventManager
{
public:
    // Raises the event that belongs to EventID with arguments read from P (p1 ... p13; missing
    // entries count as empty text). Whole numbers are the leading number rounded halves to even,
    // an Overflow fault outside their width; the two status events need p1 to be a number
    // (TypeMismatch otherwise) and report whether it equals 1. AccountAddedEvent and any
    // unknown id raise nothing.
    void TriggerEvent(qint32 EventID, const QStringList &P);

    platform::Event<QString & /*msg*/, qint16 & /*LogLevel*/> AddLogEntry;
    platform::Event<qint16 & /*ThreadID*/> ProcessHandled;
    platform::Event<QString & /*vTitle*/, QString & /*msg*/> ShowError;
    platform::Event<> BackofficeExpired;
    platform::Event<> StopServer;
    platform::Event<bool & /*vConnected*/> TickOrdersStatus;
    platform::Event<bool & /*vConnected*/> HistoryClientStatusEvent;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, double & /*TotComm*/, double & /*MarginReq*/,
                    double & /*NetProfit*/, double & /*TotDep*/, double & /*TotCr*/, double & /*PrvMargin*/,
                    double & /*TotInt*/>
        SummariesReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, QString & /*RowString*/> NewOpenPositionReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, qint32 & /*vTicket*/> DeleteOpenPositionReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, qint32 & /*vOpenTicket*/, QString & /*OpenPosRow*/>
        ClosePositionReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, qint32 & /*vTicket*/, QString & /*NewPosRow*/>
        UpdateOpenPositionReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/, qint32 & /*OpenTicket*/, QString & /*OpenRowString*/>
        DeleteClosePosReflectE;
    platform::Event<CommCalcTypeEnum & /*CommType*/, qint16 & /*MReqType*/, qint16 & /*AutoBroker*/,
                    qint16 & /*AutoLimitOrders*/, qint16 & /*AutoSTOrders*/, qint16 & /*AutoLiq*/>
        ChangeConfigReflectE;
    platform::Event<qint32 & /*vClient*/, QString & /*Params*/> ReflectClientChangeParametersE;
    platform::Event<qint32 & /*vClient*/, qint16 & /*ParamType*/, QString & /*ParamVal*/> ReflectClientGeneralParamE;
    platform::Event<qint32 & /*vClient*/> DeleteClientReflectE;
    platform::Event<qint32 & /*vClient*/, qint32 & /*vAccount*/> DeleteAccountReflectE;
    platform::Event<QString & /*msg*/, QString & /*IPAddress*/, qint16 & /*Port*/> AttackProcessE;
    platform::Event<qint32 & /*vDlr*/> DeleteDealerReflectE;
};

} // namespace kestro
