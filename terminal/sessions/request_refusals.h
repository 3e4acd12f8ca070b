#pragma once
// What the operator is told of requests that were not done: each one journalled at once under
// its own account, and one message for all that were told while the terminal handled one thing
// (a click, a burst of answers, a lost connection), shown when that handling ends. A click that
// closes 30 positions of a disconnected account opens one window, not 30.

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace marvane {

class JournalLines;

class RequestRefusals
{
public:
    // The request that was not done.
    enum class Request { ClosePosition, CancelOrder, PlaceEntryOrder, ChangeOrder, SetSlTp, PlaceMarketOrder };
    // Why: no session trades the account; the client API or the broker refused it (in its own
    // words); or its answer was lost with the connection.
    enum class Reason { NotConnected, Refused, NoAnswer };

    struct Refusal
    {
        Request request = Request::ClosePosition;
        std::optional<qint32> number; // the position's ticket or the order's number
        qint32 account = 0;
        Reason reason = Reason::NotConnected;
        // The refusal's own words (Refused), "%1" standing for the account ("account 101"), or
        // for all of them where several refusals alike are told in one line.
        QString words;
    };

    explicit RequestRefusals(JournalLines &journal);
    ~RequestRefusals();
    RequestRefusals(const RequestRefusals &) = delete;
    RequestRefusals &operator=(const RequestRefusals &) = delete;

    // Journals the refusal (unless `journalled` says its caller wrote its own line) and adds it
    // to the message that waits for the end of the handling.
    void refuse(const Refusal &refusal, bool journalled = false);
    // Shows the waiting message now (the end of the handling calls it too); nothing when none.
    void flush();
    // The refusals that wait for the message, for a check.
    const QList<Refusal> &waiting() const { return m_waiting; }

    // The line of one refusal, as the journal and a lone message read it:
    // "Unable to close position #5001, account 101 is not connected".
    static QString text(const Refusal &refusal);
    // The message of several: one line for the refusals alike (same request, reason and words),
    // "Unable to close 30 positions: account 101 is not connected".
    static QString message(const QList<Refusal> &refusals);

private:
    JournalLines &m_journal;
    QList<Refusal> m_waiting;
    bool m_flushQueued = false;
    // The queued flush runs on it, so that it is dropped with this object.
    QObject m_context;
};

} // namespace marvane
