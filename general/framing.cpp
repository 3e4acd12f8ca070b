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

namespace {

qint32 sessionIdBetween(QStringView message, qsizetype tokenEnd, qsizetype idEnd)
{
    if (tokenEnd < 0)
        return NoSessionId;
    const qsizetype start = tokenEnd + TokenEnd.size();
    if (idEnd <= start)
        return NoSessionId;
    return platform::roundToInt32(platform::leadingNumber(message.sliced(start, idEnd - start)));
}

} // namespace

qint32 sessionIdOf(QStringView message)
{
    const qsizetype tokenEnd = findMarker(message, TokenEnd, 0, 1);
    return sessionIdBetween(message, tokenEnd, tokenEnd < 0 ? -1 : findMarker(message, SessionIdEnd));
}

qint32 sessionIdOf(QStringView message, const MessageMarks &marks)
{
    return sessionIdBetween(message, marks.exactTokenEnd, marks.sessionIdEnd);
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

namespace {

// First "+3!" that lies wholly in [p, end); nullptr when there is none. Matches all three
// characters eight positions at a time, so a '+' inside a token string costs nothing.
const char16_t *findTerminator(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__)
    const __m128i plus = _mm_set1_epi16(short(u'+'));
    const __m128i three = _mm_set1_epi16(short(u'3'));
    const __m128i bang = _mm_set1_epi16(short(u'!'));
    for (; end - p >= 10; p += 8) {
        const auto at = [p](int offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + offset)); };
        const __m128i match = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(at(0), plus), _mm_cmpeq_epi16(at(1), three)),
                                            _mm_cmpeq_epi16(at(2), bang));
        if (const int mask = _mm_movemask_epi8(match))
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; end - p >= 3; ++p) {
        if (p[0] == u'+' && p[1] == u'3' && p[2] == u'!')
            return p;
    }
    return nullptr;
}

} // namespace

void FrameSplitter::append(const QString &received)
{
    m_readOut = QString();
    if (!m_following.isNull()) {
        // Appended again before the last receipt was read out: the two are joined.
        joinTail(QStringView(m_following).sliced(m_followingFrom));
        m_following = QString();
        joinTail(received);
        return;
    }
    if (m_head == m_buffer.size()) {
        m_buffer = received;
        m_head = 0;
        m_scan = 0;
        return;
    }
    const qsizetype size = m_buffer.size();
    if (m_atStreamStart || m_scan < size - (MessageEnd.size() - 1)) {
        joinTail(received);
        return;
    }
    // The tail is an unfinished message: find where in the receipt its terminator ends. The
    // terminator may start in the tail's last two characters.
    const auto charAt = [&](qsizetype i) {
        return i < size ? m_buffer[i] : (i - size < received.size() ? received[i - size] : QChar());
    };
    qsizetype end = -1;
    for (qsizetype at = std::max(m_scan, m_head); at < size && end < 0; ++at) {
        if (charAt(at) == MessageEnd[0] && charAt(at + 1) == MessageEnd[1] && charAt(at + 2) == MessageEnd[2])
            end = at + MessageEnd.size() - size;
    }
    if (end < 0) {
        const char16_t *base = QStringView(received).utf16();
        if (const char16_t *found = findTerminator(base, base + received.size()))
            end = found - base + MessageEnd.size();
    }
    if (end < 0) {
        joinTail(received);
        m_scan = std::max(m_scan, m_buffer.size() - (MessageEnd.size() - 1));
        return;
    }
    joinTail(QStringView(received).first(end));
    m_following = received;
    m_followingFrom = end;
}

void FrameSplitter::joinTail(QStringView text)
{
    if (m_head > 0) {
        // Drop what was handed out; only the unread tail moves, so each character moves once.
        m_buffer.remove(0, m_head);
        m_scan = std::max<qsizetype>(0, m_scan - m_head);
        m_head = 0;
    }
    m_buffer += text;
}

bool FrameSplitter::next(QStringView &message)
{
    if (m_head == m_buffer.size() && !m_following.isNull()) {
        m_readOut = std::move(m_buffer);
        m_buffer = std::move(m_following);
        m_following = QString();
        m_head = m_scan = m_followingFrom;
    }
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
    const qsizetype from = std::max(m_scan, m_head);
    const char16_t *found = findTerminator(base + from, base + buffer.size());
    if (!found) {
        // The last two characters may start a terminator whose rest is still on its way.
        m_scan = std::max(from, buffer.size() - (MessageEnd.size() - 1));
        return false;
    }
    const qsizetype at = found - base;
    message = buffer.sliced(m_head, at - m_head);
    m_head = at + MessageEnd.size();
    m_scan = m_head;
    return true;
}

QString FrameSplitter::pending() const
{
    QString text = QStringView(m_buffer).sliced(m_head).toString();
    if (!m_following.isNull())
        text += QStringView(m_following).sliced(m_followingFrom);
    return text;
}

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_following = QString();
    m_readOut = QString();
    m_head = 0;
    m_scan = 0;
    m_atStreamStart = true;
}

} // namespace qdg::framing
