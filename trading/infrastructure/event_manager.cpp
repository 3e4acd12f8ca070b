/*
 * Turns a numbered event plus a list of text arguments into a call of the matching typed event. A
 * small reader wraps the list so that each case pulls its arguments by position from 1. It reads
 * them as text, as rounded whole numbers, as reals or as a test for one. Each case then raises its
 * event with local values, which listeners receive by reference.
 */
#include "trading/infrastructure/event_manager.h"

#include "platform/numbers.h"

namespace kestro {

namespace {

// The arguments of one TriggerEvent call, read the ways the events need them.
class Arguments
{
public:
    // Holds a reference, so an Arguments must not outlive the list; TriggerEvent keeps it inside
    // the call.
    explicit Arguments(const QStringList &p) : m_p(p) {}

    // p(n), counted from 1; empty text when missing.
    QString text(int n) const { return m_p.value(n - 1); }
    // The leading number of the text, rounded into the width with halves to even: "12.5kg" reads
    // as 12.5 and becomes 12, while "13.5" becomes 14.
    qint32 whole32(int n) const { return platform::roundToInt32(platform::leadingNumber(text(n))); }
    qint16 whole16(int n) const { return platform::roundToInt16(platform::leadingNumber(text(n))); }
    double real(int n) const { return platform::leadingNumber(text(n)); }
    // Compares as a double, so "1" and "1.0" both count as one and "2" does not.
    bool isOne(int n) const { return platform::toDouble(text(n)) == 1; }

private:
    const QStringList &m_p;
};

} // namespace

void CEventManager::TriggerEvent(qint32 EventID, const QStringList &P)
{
    const Arguments a(P);
    switch (EventID) {
    case AddLogEntryEvent: {
        QString msg = a.text(1);
        qint16 level = a.whole16(2);
        // Events take references, so the arguments must be named locals, not temporaries; anything
        // a listener writes into them is dropped when the case ends.
        AddLogEntry.raise(msg, level);
        break;
    }
    case ProcessHandledEvent: {
        qint16 threadId = a.whole16(1);
        ProcessHandled.raise(threadId);
        break;
    }
    case ShowErrorEvent: {
        QString title = a.text(1);
        QString msg = a.text(2);
        ShowError.raise(title, msg);
        break;
    }
    case BackofficeExpiredEvent:
        BackofficeExpired.raise();
        break;
    case TickOrdersStatusEvent: {
        bool connected = a.isOne(1);
        TickOrdersStatus.raise(connected);
        break;
    }
    case kestro::HistoryClientStatusEvent: {
        bool connected = a.isOne(1);
        HistoryClientStatusEvent.raise(connected);
        break;
    }
    case SummariesReflectEvent: {
        qint32 client = a.whole32(1);
        qint32 account = a.whole32(2);
        // p3 to p9 fill the seven doubles in the order the event declares them; a missing one
        // reads as empty text.
        double figures[7];
        for (int i = 0; i < 7; ++i)
            figures[i] = a.real(3 + i);
        SummariesReflectE.raise(client, account, figures[0], figures[1], figures[2], figures[3], figures[4],
                                figures[5], figures[6]);
        break;
    }
    case NewOpenPositionReflectEvent: {
        qint32 client = a.whole32(1);
        qint32 account = a.whole32(2);
        QString row = a.text(3);
        NewOpenPositionReflectE.raise(client, account, row);
        break;
    }
    case DeleteOpenPositionReflectEvent: {
        qint32 client = a.whole32(1);
        qint32 account = a.whole32(2);
        qint32 ticket = a.whole32(3);
        DeleteOpenPositionReflectE.raise(client, account, ticket);
        break;
    }
    case ClosePositionReflectEvent:
    case UpdateOpenPositionReflectEvent:
    case DeleteClosePosReflectEvent: {
        qint32 client = a.whole32(1);
        qint32 account = a.whole32(2);
        qint32 ticket = a.whole32(3);
        QString row = a.text(4);
        // One reader serves the three events that share the signature (client, account, ticket,
        // row); the id picks the event, and DeleteClosePosReflectE is the last branch.
        const auto &event = EventID == ClosePositionReflectEvent    ? ClosePositionReflectE
            : EventID == UpdateOpenPositionReflectEvent ? UpdateOpenPositionReflectE
                                                        : DeleteClosePosReflectE;
        event.raise(client, account, ticket, row);
        break;
    }
    case ChangeConfigReflectEvent: {
        // The number is cast without a check, so any value that fits becomes a CommCalcTypeEnum,
        // whether it is named or not.
        CommCalcTypeEnum commType = CommCalcTypeEnum(a.whole32(1));
        qint16 settings[5];
        for (int i = 0; i < 5; ++i)
            settings[i] = a.whole16(2 + i);
        ChangeConfigReflectE.raise(commType, settings[0], settings[1], settings[2], settings[3], settings[4]);
        break;
    }
    case ReflectClientChangeParametersEvent: {
        qint32 client = a.whole32(1);
        QString params = a.text(2);
        ReflectClientChangeParametersE.raise(client, params);
        break;
    }
    case ReflectClientGeneralParamEvent: {
        qint32 client = a.whole32(1);
        qint16 type = a.whole16(2);
        QString value = a.text(3);
        ReflectClientGeneralParamE.raise(client, type, value);
        break;
    }
    case DeleteClientReflectEvent: {
        qint32 client = a.whole32(1);
        DeleteClientReflectE.raise(client);
        break;
    }
    case DeleteAccountReflectEvent: {
        qint32 client = a.whole32(1);
        qint32 account = a.whole32(2);
        DeleteAccountReflectE.raise(client, account);
        break;
    }
    case StopServerEvent:
        StopServer.raise();
        break;
    case AttackProcessEvent: {
        QString msg = a.text(1);
        QString address = a.text(2);
        // A port above 32767 does not fit a qint16 and raises an Overflow fault.
        qint16 port = a.whole16(3);
        AttackProcessE.raise(msg, address, port);
        break;
    }
    case DeleteDealerReflectEvent: {
        qint32 dealer = a.whole32(1);
        DeleteDealerReflectE.raise(dealer);
        break;
    }
    // AccountAddedEvent (3) lands here along with unknown ids: nothing is raised and no error is
    // reported.
    default:
        break;
    }
}

} // namespace kestro
