#pragma once
// Hand-off point between the code that builds requests and the session that sends them, plus
// the notification events of a server process. Events are raised synchronously and carry their
// arguments by reference; a listener's exception reaches the caller.

#include "platform/event.h"
#include "platform/socket_connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qdg {

enum EventsEnum : int {
    AddLogEntryEvent = 1,
    ProcessHandledEvent = 2,
    AccountAddedEvent = 3,
    ShowErrorEvent = 4,
    BackofficeExpiredEvent = 5,
    AddSessionEvent = 6,
    RequestFromServerEvent = 7,
};

class CEventManager
{
public:
    // Raises the notification event that belongs to eventId (none for AccountAddedEvent,
    // AddSessionEvent, RequestFromServerEvent or any other value). Numbers are read from the
    // start of p1/p2 and rounded halves to even; outside 16 bits they raise platform::Fault.
    void TriggerEvent(int eventId, const QString &p1, const QString &p2, const QString &p3);
    // Raises ERequestFromServer with the token and p1 ... p50 as given ("!&NS&!" marks the ones
    // not specified; missing trailing entries count as not specified).
    void RequestFromServer(qint16 tkn, const QStringList &params);

    platform::Event<QString & /*Msg*/, qint16 & /*LogLevel*/> AddLogEntry;
    platform::Event<qint16 & /*ThreadID*/> ProcessHandled;
    platform::Event<QString & /*vTitle*/, QString & /*Msg*/> ShowError;
    platform::Event<> BackofficeExpired;
    platform::Event<std::shared_ptr<platform::ISocketConnection> & /*Child*/, qint32 & /*UserID*/,
                    QString & /*UserFirstName*/, QString & /*UserSecondName*/,
                    QString & /*UserThirdName*/, QString & /*UserLastName*/, qint16 & /*UserType*/,
                    qint16 & /*ClientType*/, qint32 & /*StartWithPriv*/, QString & /*Username*/>
        AddSession;
    platform::Event<qint16 & /*Tkn*/, QStringList & /*p1 ... p50*/> ERequestFromServer;
};

} // namespace qdg
