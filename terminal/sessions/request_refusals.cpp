#include "terminal/sessions/request_refusals.h"

#include "platform/numbers.h"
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
    return {"", "", "", ""};
}

QString numbered(const char *words, const std::optional<qint32> &number)
{
    QString text = QLatin1String(words);
    if (number)
        text += QStringLiteral(" #") + platform::numberText(*number);
    return text;
}

QString counted(const char *words, qsizetype count)
{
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
    return words.contains(QLatin1String("%1")) ? words.arg(accountsText(accounts)) : words;
}

bool alike(const RequestRefusals::Refusal &a, const RequestRefusals::Refusal &b)
{
    return a.request == b.request && a.reason == b.reason && a.words == b.words;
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
    QStringList lines;
    QList<bool> told(refusals.size(), false);
    for (qsizetype i = 0; i < refusals.size(); ++i) {
        if (told[i])
            continue;
        QList<qint32> accounts;
        qsizetype count = 0;
        for (qsizetype j = i; j < refusals.size(); ++j) {
            if (told[j] || !alike(refusals[i], refusals[j]))
                continue;
            told[j] = true;
            ++count;
            if (!accounts.contains(refusals[j].account))
                accounts << refusals[j].account;
        }
        const Refusal &first = refusals[i];
        if (count == 1) {
            lines << text(first);
            continue;
        }
        const RequestWords words = wordsOf(first.request);
        switch (first.reason) {
        case Reason::NotConnected:
            lines << QStringLiteral("Unable to ") + counted(words.several, count) + QStringLiteral(": ") +
                         accountsText(accounts) +
                         (accounts.size() == 1 ? QStringLiteral(" is not connected") : QStringLiteral(" are not connected"));
            break;
        case Reason::Refused:
            lines << QStringLiteral("Unable to ") + counted(words.several, count) + QStringLiteral(", ") +
                         filled(first.words, accounts);
            break;
        case Reason::NoAnswer:
            lines << QStringLiteral("No answer to ") + counted(words.answersOf, count) + QStringLiteral(" on ") +
                         accountsText(accounts) + QStringLiteral(": the connection was lost");
            break;
        }
    }
    return lines.join(u'\n');
}

void RequestRefusals::refuse(const Refusal &refusal, bool journalled)
{
    if (!journalled)
        m_journal.Add(text(refusal), refusal.account, true);
    m_waiting << refusal;
    if (m_flushQueued || !QCoreApplication::instance())
        return;
    m_flushQueued = true;
    // After what is being handled now: every refusal it tells joins the one message.
    QMetaObject::invokeMethod(&m_context, [this] { flush(); }, Qt::QueuedConnection);
}

void RequestRefusals::flush()
{
    m_flushQueued = false;
    if (m_waiting.isEmpty())
        return;
    const QString shown = message(std::exchange(m_waiting, {}));
    ShowMessage(shown, DefaultMessageTitle, false);
}

} // namespace marvane
