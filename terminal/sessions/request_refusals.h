#pragma once
// What the operator is told of requests that were not done: each one journalled at once under
// its own account, and one window for all of them. The refusals told while the terminal handles
// one thing (a click, a burst of answers, a lost connection) are shown when that handling ends;
// while that window is open, the refusals told later join it: its lines fold alike refusals with
// their counts and accounts, and it is raised. A refusal after the operator closed it opens a
// new one. A click that closes 30 positions of a disconnected account, or a Buy over 500
// accounts whose refusals the broker's answers bring in many reads, opens one window.

#include "client_api/facade/api_enums.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace marvane {

class CClientAPIManager;
class CClientAPIManagers;
class JournalLines;
class frmMsgBox;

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
    // to what waits for the end of the handling.
    void refuse(const Refusal &refusal, bool journalled = false);
    // Shows what waits now (the end of the handling calls it too): in the window while it is
    // open, else in a new one; nothing when nothing waits.
    void flush();
    // The refusals that wait for the window, for a check.
    const QList<Refusal> &waiting() const { return m_waiting; }

    // The words of a refusal by the server or the client API: "%1: " and its own words, the
    // account standing for "%1" ("account 101: Not enough money").
    static QString ownWords(const QString &words);
    // The line of one refusal, as the journal and a lone message read it:
    // "Unable to close position #5001, account 101 is not connected".
    static QString text(const Refusal &refusal);
    // The message of several: one line for the refusals alike (same request, reason and words),
    // "Unable to close 30 positions: account 101 is not connected".
    static QString message(const QList<Refusal> &refusals);

private:
    // Alike refusals folded into one line each, in the order the first of each came; adding one
    // costs the same however many are folded.
    class Lines
    {
    public:
        void add(const Refusal &refusal);
        QString text() const;

    private:
        struct Line
        {
            Refusal first;
            qsizetype count = 0;
            QList<qint32> accounts; // in the order they came, each once
            QSet<qint32> named;
        };
        std::vector<Line> m_lines;
        QHash<QString, size_t> m_byKind; // request, reason and words
    };

    JournalLines &m_journal;
    QList<Refusal> m_waiting;
    bool m_flushQueued = false;
    // The window open now (none once the operator closed it) and what it tells.
    QPointer<frmMsgBox> m_window;
    Lines m_shown;
    // The queued flush runs on it, so that it is dropped with this object.
    QObject m_context;
};

// The client API's immediate answer to a request that went out through `session`: a request
// taken waits for the server's answer (a lost connection tells it as not confirmed); a refused
// one is journalled and joins the window, in `refusal`'s words when it has them, else in the
// words of the code ("account 101: Invalid Ticket").
void RequestCalled(CClientAPIManagers &sessions, CClientAPIManager &session, orbiton::CallingResultsEnum code,
                   RequestRefusals::Refusal refusal);

} // namespace marvane
