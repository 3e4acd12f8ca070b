/*
 * Turns the arguments of an event into text with one argText overload per type and writes one line
 * per raise. EventRecorder::listen connects a lambda that formats every argument and appends the
 * line to entries, and keeps a closure that disconnects it; the destructor runs them all.
 */
#pragma once
// Event logs for tests: every event listened to becomes one line "<label>(arg|arg|...)". An
// argument's text: texts as they are, flags True/False, reals in their number text, whole
// numbers and enums in decimal, rows as "[cell,cell;cell,cell]", a session record as
// "{SID,LoginTime,Username,Name,IP,UserType,APILogin,UserID,DealerPriv}".

#include "client_api/protocol/online_sessions.h"
#include "platform/event.h"
#include "platform/numbers.h"
#include "session_client/client_server.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace apitest {

inline QString argText(const QString &v) { return v; }
inline QString argText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString argText(double v) { return platform::numberText(v); }
inline QString argText(const qdc::ResultRows &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << row.join(QLatin1Char(','));
    return QLatin1Char('[') + lines.join(QLatin1Char(';')) + QLatin1Char(']');
}
template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
QString argText(T v)
{
    // Widened to qint64, so that enums and small types print as decimal numbers, such as -2 for a
    // qint16.
    return QString::number(qint64(v));
}
inline QString argText(const std::shared_ptr<orbiton::COnlineSession> &s)
{
    // A null record prints as "{}".
    if (!s)
        return QStringLiteral("{}");
    return QStringLiteral("{%1,%2,%3,%4,%5,%6,%7,%8,%9}")
        .arg(s->SID)
        .arg(s->LoginTime, s->Username, s->Name, s->IP)
        .arg(s->UserType)
        .arg(argText(s->APILogin))
        .arg(s->UserID)
        .arg(s->DealerPriv);
}

class EventRecorder
{
public:
    EventRecorder() = default;
    // Disconnects every listener, so a later raise cannot write into a recorder that is gone.
    ~EventRecorder()
    {
        for (auto &disconnect : m_disconnects)
            disconnect();
    }
    // Not copyable, since each listener captures this.
    EventRecorder(const EventRecorder &) = delete;
    EventRecorder &operator=(const EventRecorder &) = delete;

    int eventsListened() const { return int(m_disconnects.size()); }

    QStringList entries;

protected:
    template <typename... Args>
    void listen(platform::Event<Args...> &event, const QString &label)
    {
        // Arguments are taken by value in the event's own types, so each one finds its argText
        // overload.
        auto connection = event.connect([this, label](Args... args) {
            const QStringList parts{argText(args)...};
            entries << QStringLiteral("%1(%2)").arg(label, parts.join(QLatin1Char('|')));
        });
        // The connection is held by value; mutable lets its disconnect run on that copy.
        m_disconnects.push_back([connection]() mutable { connection.disconnect(); });
    }

private:
    std::vector<std::function<void()>> m_disconnects;
};

} // namespace apitest
