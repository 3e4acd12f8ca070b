/*
 * Maps an event number and its text arguments to the matching platform::Event and raises it, and
 * forwards server requests unchanged. Arguments are copied into locals first because every event
 * takes its arguments by non-const reference.
 */
#include "general/event_manager.h"

#include "platform/numbers.h"

namespace qdg {

void CEventManager::TriggerEvent(int eventId, const QString &p1, const QString &p2, const QString &)
{
    switch (eventId) {
    case AddLogEntryEvent: {
        QString msg = p1;
        // Halves round to even, so a level text of 2.5 gives 2 and 3.5 gives 4.
        qint16 level = platform::roundToInt16(platform::leadingNumber(p2));
        AddLogEntry.raise(msg, level);
        break;
    }
    case ProcessHandledEvent: {
        qint16 threadId = platform::roundToInt16(platform::leadingNumber(p1));
        ProcessHandled.raise(threadId);
        break;
    }
    case ShowErrorEvent: {
        QString title = p1;
        QString msg = p2;
        ShowError.raise(title, msg);
        break;
    }
    case BackofficeExpiredEvent:
        BackofficeExpired.raise();
        break;
    default:
        break;
    }
}

void CEventManager::RequestFromServer(qint16 tkn, const QStringList &params)
{
    // A copy, since ERequestFromServer needs a non-const reference and params is const.
    QStringList values = params;
    ERequestFromServer.raise(tkn, values);
}

} // namespace qdg
