#include "general/framing.h"

#include "platform/fault.h"
#include "platform/numbers.h"

namespace qdg::framing {

qsizetype tokenEndPosition(QStringView message)
{
    // Only the first character of the marker has a letter case.
    qsizetype at = findMarker(message, u"?<");
    while (at >= 0) {
        if (at >= 1 && (message[at - 1] == u's' || message[at - 1] == u'S'))
            return at - 1;
        at = findMarker(message, u"?<", at + 1);
    }
    return -1;
}

QStringView tokenPart(QStringView message)
{
    const qsizetype end = tokenEndPosition(message);
    return end < 0 ? QStringView() : message.first(end);
}

qint32 sessionIdOf(QStringView message)
{
    const qsizetype tokenEnd = findMarker(message, TokenEnd, 0, 1);
    if (tokenEnd < 0)
        return NoSessionId;
    const qsizetype idEnd = findMarker(message, SessionIdEnd);
    const qsizetype start = tokenEnd + TokenEnd.size();
    if (idEnd <= start)
        return NoSessionId;
    return platform::roundToInt32(platform::leadingNumber(message.sliced(start, idEnd - start)));
}

QString parameterValue(QStringView message, qsizetype n)
{
    if (n < 0)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("parameter index %1 is below 0").arg(n));
    if (findMarker(message, ParameterMark) < 0)
        return InvalidParameter.toString();
    if (n == 0)
        return QString();
    qsizetype i = 0;
    QString result = InvalidParameter.toString();
    forEachParameter(message, [&](QStringView value) {
        if (++i < n)
            return true;
        result = value.toString();
        return false;
    });
    return result;
}

bool holdsFramingMarker(QStringView value)
{
    return findMarker(value, MessageEnd) >= 0 || findMarker(value, ParameterMark) >= 0;
}

qsizetype checkedParameterCount(const QStringList &params, qsizetype maxCount)
{
    if (params.size() > maxCount)
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("a message takes at most %1 parameters, %2 given")
                                  .arg(maxCount).arg(params.size()));
    qsizetype count = 0;
    for (const QString &p : params) {
        if (p == NotSpecified)
            break;
        if (holdsFramingMarker(p))
            throw platform::Fault(platform::FaultKind::InvalidArgument,
                                  QStringLiteral("parameter %1 holds a message marker (\"+3!\" or \"G)_\")")
                                      .arg(count + 1));
        ++count;
    }
    return count;
}

void appendParameters(QString &out, const QStringList &params, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        out += ParameterMark;
        out += params[i];
    }
}

void FrameSplitter::append(const QString &received)
{
    if (m_head == m_buffer.size()) {
        m_buffer = received;
        m_head = 0;
        m_scan = 0;
        return;
    }
    if (m_head > 0) {
        // Drop what was handed out; only the unread tail moves, so each character moves once.
        m_buffer.remove(0, m_head);
        m_scan -= m_head;
        m_head = 0;
    }
    m_buffer += received;
}

bool FrameSplitter::next(QStringView &message)
{
    const QStringView buffer(m_buffer);
    if (m_atStreamStart) {
        if (buffer.size() - m_head < MessageEnd.size())
            return false;
        m_atStreamStart = false;
        if (buffer.sliced(m_head).startsWith(MessageEnd)) {
            m_head += MessageEnd.size();
            m_scan = m_head;
        }
    }
    const char16_t *base = buffer.utf16();
    const char16_t *end = base + buffer.size();
    const char16_t *p = base + std::max(m_scan, m_head);
    while ((p = findChar(p, end, u'+')) != end) {
        const qsizetype at = p - base;
        if (buffer.size() - at < MessageEnd.size()) {
            m_scan = at; // maybe the start of a terminator whose rest is still on its way
            return false;
        }
        if (buffer[at + 1] == u'3' && buffer[at + 2] == u'!') {
            message = buffer.sliced(m_head, at - m_head);
            m_head = at + MessageEnd.size();
            m_scan = m_head;
            return true;
        }
        ++p;
    }
    m_scan = buffer.size();
    return false;
}

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_head = 0;
    m_scan = 0;
    m_atStreamStart = true;
}

} // namespace qdg::framing
