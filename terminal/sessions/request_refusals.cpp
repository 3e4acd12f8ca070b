/*
 * Turns refused requests into text and gathers them into one message window. refuse journals each
 * refusal at once and queues a single flush. flush folds what waits into the shown Lines and shows
 * their text, starting afresh once the window is gone. Lines groups refusals by kind (request,
 * reason, words), keeping a count and each account once per kind. RequestCalled is the entry point
 * for a session's immediate answer: a success goes back to the session, and any other code becomes
 * a Refused refusal.
 */
#include "terminal/sessions/request_refusals.h"

#include "platform/numbers.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/shell/entry_order_rules.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/show_message.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace marvane {

namespace {

struct RequestWords
{
    const char *one;          // "close position"
    const char *several;      // "close %1 positions"
    const char *answerOf;     // "the close of position"
    const char *answersOf;    // "the close of %1 positions"
};

// Each request's four phrasings; the plural ones carry "%1" for the count, which counted fills in.
RequestWords wordsOf(RequestRefusals::Request request)
{
    using Request = RequestRefusals::Request;
    switch (request) {
    case Request::ClosePosition:
        return {"close position", "close %1 positions", "the close of position", "the close of %1 positions"};
    case Request::CancelOrder:
        return {"cancel order", "cancel %1 orders", "the cancel of order", "the cancel of %1 orders"};
    case Request::PlaceEntryOrder:
        return {"place entry order", "place %1 entry orders", "the entry order", "%1 entry orders"};
    case Request::ChangeOrder:
        return {"change order", "change %1 orders", "the change of order", "the change of %1 orders"};
    case Request::SetSlTp:
        return {"set S/L and T/P of position", "set S/L and T/P of %1 positions", "the S/L and T/P of position",
                "the S/L and T/P of %1 positions"};
    case Request::PlaceMarketOrder:
        return {"place market order", "place %1 market orders", "the market order", "%1 market orders"};
    }
    // Reached only for a value outside the enumeration; the words are then empty.
    return {"", "", "", ""};
}

QString numbered(const char *words, const std::optional<qint32> &number)
{
    QString text = QLatin1String(words);
    // numbered("close position", 5001) gives "close position #5001"; with no number the words
    // stand alone.
    if (number)
        text += QStringLiteral(" #") + platform::numberText(*number);
    return text;
}

QString counted(const char *words, qsizetype count)
{
    // counted("close %1 positions", 30) gives "close 30 positions".
    return QLatin1String(words).arg(platform::numberText(qint64(count)));
}

// Accounts a message names one by one; the journal names every one.
constexpr qsizetype NamedAccounts = 20;

// "account 101", "accounts 101 and 102", "accounts 101, 102 and 103"; past NamedAccounts,
// "accounts 101, ..., 120 and 380 more".
QString accountsText(const QList<qint32> &accounts)
{
    if (accounts.size() == 1)
        return QStringLiteral("account ") + platform::numberText(accounts.first());
    QStringList numbers;
    // For 400 accounts only the first 20 are taken, and last becomes "380 more"; for two accounts,
    // takeLast moves the second out, giving "accounts 101 and 102".
    for (const qint32 account : accounts.first(std::min(accounts.size(), NamedAccounts)))
        numbers << platform::numberText(account);
    const QString last = accounts.size() > NamedAccounts
                             ? platform::numberText(qint64(accounts.size() - NamedAccounts)) + QStringLiteral(" more")
                             : numbers.takeLast();
    return QStringLiteral("accounts ") + numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The words with the accounts in place of their "%1".
QString filled(const QString &words, const QList<qint32> &accounts)
{
    // Words without "%1" are used unchanged, whatever the accounts.
    return words.contains(QLatin1String("%1")) ? words.arg(accountsText(accounts)) : words;
}

// The kind of a line: refusals of one kind are alike (same request, reason and words).
QString kindOf(const RequestRefusals::Refusal &refusal)
{
    // The account and the number are left out, so refusals that differ only in those fold into one
    // line.
    return QString::number(int(refusal.request)) + u'|' + QString::number(int(refusal.reason)) + u'|' +
           refusal.words;
}

} // namespace

RequestRefusals::RequestRefusals(JournalLines &journal) : m_journal(journal) {}

RequestRefusals::~RequestRefusals() = default;

QString RequestRefusals::text(const Refusal &refusal)
{
    const RequestWords words = wordsOf(refusal.request);
    const QString account = accountsText({refusal.account});
    switch (refusal.reason) {
    case Reason::NotConnected:
        return QStringLiteral("Unable to ") + numbered(words.one, refusal.number) + QStringLiteral(", ") + account +
               QStringLiteral(" is not connected");
    case Reason::Refused:
        return QStringLiteral("Unable to ") + numbered(words.one, refusal.number) + QStringLiteral(", ") +
               filled(refusal.words, {refusal.account});
    case Reason::NoAnswer:
        return QStringLiteral("No answer to ") + numbered(words.answerOf, refusal.number) + QStringLiteral(" on ") +
               account + QStringLiteral(": the connection was lost");
    }
    return {};
}

QString RequestRefusals::message(const QList<Refusal> &refusals)
{
    // A fresh Lines each call, unlike flush, which adds to the lines already shown.
    Lines lines;
    for (const Refusal &refusal : refusals)
        lines.add(refusal);
    return lines.text();
}

QString RequestRefusals::ownWords(const QString &words) { return QStringLiteral("%1: ") + words.trimmed(); }

void RequestRefusals::Lines::add(const Refusal &refusal)
{
    const QString kind = kindOf(refusal);
    auto found = m_byKind.constFind(kind);
    if (found == m_byKind.cend()) {
        // The new kind's index is the position its line is about to take, so lines keep the order
        // in which their first refusals came.
        found = m_byKind.insert(kind, m_lines.size());
        m_lines.push_back(Line{refusal, 0, {}, {}});
    }
    Line &line = m_lines[*found];
    // count grows with every refusal, repeats from one account included, while accounts lists each
    // account once. Thirty closes refused for account 101 give count 30 and accounts [101]:
    // "Unable to close 30 positions: account 101 is not connected".
    ++line.count;
    if (!line.named.contains(refusal.account)) {
        line.named.insert(refusal.account);
        line.accounts << refusal.account;
    }
}

QString RequestRefusals::Lines::text() const
{
    QStringList lines;
    for (const Line &line : m_lines) {
        const Refusal &first = line.first;
        // A line of one refusal reads as the single text, keeping its order or ticket number.
        if (line.count == 1) {
            lines << RequestRefusals::text(first);
            continue;
        }
        const RequestWords words = wordsOf(first.request);
        const QList<qint32> &accounts = line.accounts;
        switch (first.reason) {
        case Reason::NotConnected:
            lines << QStringLiteral("Unable to ") + counted(words.several, line.count) + QStringLiteral(": ") +
                         accountsText(accounts) +
                         (accounts.size() == 1 ? QStringLiteral(" is not connected") : QStringLiteral(" are not connected"));
            break;
        case Reason::Refused:
            lines << QStringLiteral("Unable to ") + counted(words.several, line.count) + QStringLiteral(", ") +
                         filled(first.words, accounts);
            break;
        case Reason::NoAnswer:
            lines << QStringLiteral("No answer to ") + counted(words.answersOf, line.count) + QStringLiteral(" on ") +
                         accountsText(accounts) + QStringLiteral(": the connection was lost");
            break;
        }
    }
    return lines.join(u'\n');
}

void RequestRefusals::refuse(const Refusal &refusal, bool journalled)
{
    // A caller that wrote its own journal line passes true and gets no second one.
    if (!journalled)
        m_journal.Add(text(refusal), refusal.account, true);
    m_waiting << refusal;
    // Only one flush is queued at a time. Without an application object nothing is queued, and
    // refusals stay in m_waiting until flush is called directly.
    if (m_flushQueued || !QCoreApplication::instance())
        return;
    m_flushQueued = true;
    // After what is being handled now: every refusal it tells joins the one message.
    QMetaObject::invokeMethod(&m_context, [this] { flush(); }, Qt::QueuedConnection);
}

void RequestRefusals::flush()
{
    // Cleared first, so any refusal told from here on queues a flush of its own.
    m_flushQueued = false;
    if (m_waiting.isEmpty())
        return;
    // A window the operator closed told its refusals: a new one starts from the new ones.
    if (!m_window)
        m_shown = Lines();
    // std::exchange empties m_waiting before the loop, so the old list is read while the member
    // starts empty.
    for (const Refusal &refusal : std::exchange(m_waiting, {}))
        m_shown.add(refusal);
    // The whole of m_shown is shown, so an open window shows its earlier lines again, their counts
    // and accounts grown.
    ShowMessage(m_window, m_shown.text(), DefaultMessageTitle);
}

namespace {

// The words of the client API's refusal, "%1" standing for the account.
QString codeWords(orbiton::CallingResultsEnum code)
{
    const auto texts = entryOrderResultText(code);
    // A code without journal text is named by its number: "%1: result " and the number.
    return RequestRefusals::ownWords(texts && !texts->journal.isEmpty()
                                         ? texts->journal
                                         : QStringLiteral("result ") + platform::numberText(qint64(code)));
}

} // namespace

void RequestCalled(CClientAPIManagers &sessions, CClientAPIManager &session, orbiton::CallingResultsEnum code,
                   RequestRefusals::Refusal refusal)
{
    // A taken request is handed to the session to await the server's answer; nothing is refused.
    if (code == orbiton::SuccessResult) {
        session.requestSent(refusal.request, refusal.number);
        return;
    }
    // Whatever reason the caller set, an answer other than success is told as Refused.
    refusal.reason = RequestRefusals::Reason::Refused;
    // The caller's own words, when given, win over the words of the code.
    if (refusal.words.isEmpty())
        refusal.words = codeWords(code);
    sessions.Refusals().refuse(refusal);
}

} // namespace marvane
