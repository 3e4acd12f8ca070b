/*
 * Implements the framing helpers: marker lookups for the token end, session id and parameters of
 * one message, checks that refuse parameter or cell text that would break a frame, and
 * FrameSplitter. append joins a receipt to the unread tail or, when a message is pending, copies
 * only up to its terminator and keeps the receipt in m_following to be read in place later. next
 * hands out views between terminators that findEnds locates a batch at a time, and m_scan records
 * how far no terminator starts, so text is not searched twice. splitInto drives append and next,
 * enforces MaxMessageLength and gives back oversized buffers.
 */
#include "general/framing.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <cstring>

namespace qdg::framing {

qsizetype tokenEndPosition(QStringView message)
{
    // Only the first character of the marker has a letter case.
    qsizetype at = findMarker(message, u"?<");
    // Each "?<" is tried in turn: in "x?<s?<" the first, at 1, follows x, and the second, at 4,
    // follows s, giving 3.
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
    // In "abcs?<12&h," the token end is 3, the id starts at 6 and "&h," sits at 8, so the id text
    // is "12".
    const qsizetype start = tokenEnd + TokenEnd.size();
    // An "&h," before the id's start, or right at it, gives NoSessionId.
    if (idEnd <= start)
        return NoSessionId;
    return platform::roundToInt32(platform::leadingNumber(message.sliced(start, idEnd - start)));
}

} // namespace

qint32 sessionIdOf(QStringView message)
{
    // Anchor 1 scans for the "?" of "s?<", so only the exact-case marker is found. "&h," is
    // searched from the message start, not after the token.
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
    // A message without "G)_" gives InvalidParameter, even for n = 0.
    if (findMarker(message, ParameterMark) < 0)
        return InvalidParameter.toString();
    if (n == 0)
        return QString();
    qsizetype i = 0;
    QString result = InvalidParameter.toString();
    // In "tG)_aG)_b", n = 2 stops at "b"; n = 3 runs out of parameters and leaves
    // InvalidParameter.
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
    // The limit counts every entry given, NotSpecified ones and those after them included.
    if (params.size() > maxCount)
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("a message takes at most %1 parameters, %2 given")
                                  .arg(maxCount).arg(params.size()));
    qsizetype count = 0;
    for (const QString &p : params) {
        // Entries after the first NotSpecified are neither counted nor checked, so ["a",
        // NotSpecified, "x+3!"] gives 1.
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

void checkCellText(QStringView text, QStringView delimiter, const QString &cellName)
{
    // An empty delimiter accepts any text.
    if (!delimiter.isEmpty() && text.contains(delimiter))
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("%1 (\"%2\") holds the delimiter \"%3\" that joins the cells")
                                  .arg(cellName, text.toString(), delimiter.toString()));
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
    m_readOut = QString();
    // Found terminators are positions in the buffer, which may move now.
    m_endCount = m_nextEnd = 0;
    if (!m_following.isNull()) {
        // Appended again before the last receipt was read out: the two are joined.
        joinTail(QStringView(m_following).sliced(m_followingFrom));
        m_following = QString();
        joinTail(received);
        return;
    }
    // Everything was handed out, so the receipt is shared rather than copied and scanned from its
    // start.
    if (m_head == m_buffer.size()) {
        m_buffer = received;
        m_head = 0;
        m_scan = 0;
        return;
    }
    const qsizetype size = m_buffer.size();
    // With a size-10 tail, a terminator search stopped before 8 or a pending stream-start check
    // means the receipt is simply joined; only a tail searched up to its last two characters takes
    // the path below.
    if (m_atStreamStart || m_scan < size - (MessageEnd.size() - 1)) {
        joinTail(received);
        return;
    }
    // The tail is an unfinished message: find where in the receipt its terminator ends. The
    // terminator may start in the tail's last two characters. Both are read through views: the
    // buffer may still be the caller's receipt, which a non-const QString index would copy.
    const QStringView buffer(m_buffer);
    const QStringView next(received);
    const auto charAt = [&](qsizetype i) {
        return i < size ? buffer[i] : (i - size < next.size() ? next[i - size] : QChar());
    };
    qsizetype end = -1;
    // m_scan is at least size - 2 here, so only a terminator starting in the tail's last two
    // characters is checked; a tail ending "+3" with a receipt "!ab" gives end 1.
    for (qsizetype at = std::max(m_scan, m_head); at < size && end < 0; ++at) {
        if (charAt(at) == MessageEnd[0] && charAt(at + 1) == MessageEnd[1] && charAt(at + 2) == MessageEnd[2])
            end = at + MessageEnd.size() - size;
    }
    if (end < 0) {
        // Else one terminator is asked for in the receipt, from position 0; end becomes the
        // position just past it.
        std::ptrdiff_t from = 0;
        std::ptrdiff_t found = 0;
        if (kernel::findTerminators(QStringView(received).utf16(), received.size(), from, &found, 1) == 1)
            end = found + MessageEnd.size();
    }
    if (end < 0) {
        joinTail(received);
        // No terminator starts before the last two characters of the joined text.
        m_scan = std::max(m_scan, m_buffer.size() - (MessageEnd.size() - 1));
        return;
    }
    // Only the pending message's remainder is copied; the messages after it are read in place from
    // the kept receipt.
    joinTail(QStringView(received).first(end));
    m_following = received;
    m_followingFrom = end;
}

void FrameSplitter::joinTail(QStringView text)
{
    if (m_head > 0) {
        // Drop what was handed out; only the unread tail moves, so each character moves once.
        if (m_buffer.isDetached()) {
            m_buffer.remove(0, m_head);
        } else {
            // Still the caller's receipt: removing from it would first copy all of it.
            QString tail;
            tail.reserve(m_buffer.size() - m_head + text.size());
            tail += QStringView(m_buffer).sliced(m_head);
            m_buffer = std::move(tail);
        }
        // m_scan keeps pointing at the same character after the shift.
        m_scan = std::max<qsizetype>(0, m_scan - m_head);
        m_head = 0;
    }
    m_buffer += text;
}

bool FrameSplitter::next(QStringView &message)
{
    // A new search runs only once the terminators already found are used up.
    if (m_nextEnd == m_endCount && !findEnds())
        return false;
    const qsizetype at = m_ends[m_nextEnd++];
    // Views handed out before a switch to m_following point into the old buffer, which m_readOut
    // keeps alive.
    message = QStringView(m_buffer).sliced(m_head, at - m_head);
    m_head = at + MessageEnd.size();
    // Past the last terminator found, the text up to where that search stopped holds none.
    m_scan = m_nextEnd == m_endCount ? std::max(m_head, m_endsScan) : m_head;
    return true;
}

bool FrameSplitter::findEnds()
{
    m_endCount = m_nextEnd = 0;
    // The read-out buffer is replaced by the waiting receipt, read from m_followingFrom on.
    if (m_head == m_buffer.size() && !m_following.isNull()) {
        m_readOut = std::move(m_buffer);
        m_buffer = std::move(m_following);
        m_following = QString();
        m_head = m_scan = m_followingFrom;
    }
    const QStringView buffer(m_buffer);
    if (m_atStreamStart) {
        // The check waits for three characters, so a terminator cut across receipts at the stream
        // start is still dropped.
        if (buffer.size() - m_head < MessageEnd.size())
            return false;
        m_atStreamStart = false;
        if (buffer.sliced(m_head).startsWith(MessageEnd)) {
            m_head += MessageEnd.size();
            m_scan = m_head;
        }
    }
    // Sized once and reused for every batch.
    if (m_ends.empty())
        m_ends.resize(EndsBatch);
    std::ptrdiff_t from = std::max(m_scan, m_head);
    // Up to EndsBatch positions land in m_ends, and from returns where the search stopped.
    m_endCount = qsizetype(kernel::findTerminators(buffer.utf16(), buffer.size(), from, m_ends.data(), EndsBatch));
    m_endsScan = from;
    if (m_endCount == 0) {
        // The last two characters may start a terminator whose rest is still on its way.
        m_scan = std::max<qsizetype>(m_scan, from);
        return false;
    }
    return true;
}

void assignInPlace(QString &target, QStringView text)
{
    // Assigning target's own text leaves it as it is.
    if (text.utf16() == reinterpret_cast<const char16_t *>(target.constData()) && text.size() == target.size())
        return;
    // A fresh string sized to the text replaces the large buffer and gives its memory back.
    if (target.capacity() > KeptBufferCapacity && text.size() <= KeptBufferCapacity) {
        target = text.toString();
        return;
    }
    // resize detaches a shared target first, so a caller's copy keeps its text; memmove is used
    // because text may lie within target.
    target.resize(text.size());
    std::memmove(static_cast<void *>(target.data()), text.utf16(), size_t(text.size()) * sizeof(char16_t));
}

bool holdsOverlongMessage(QStringView first, QStringView following)
{
    // Text no longer than the cap in all cannot hold an overlong message, so most calls return
    // here unread.
    if (first.size() + following.size() <= MaxMessageLength)
        return false;
    qsizetype run = 0; // characters of the message in progress
    for (const QStringView part : {first, following}) {
        qsizetype from = 0;
        for (qsizetype end = findMarker(part, MessageEnd); end >= 0; end = findMarker(part, MessageEnd, from)) {
            // run carries a message begun at the end of first into following: 10 MiB there and 7
            // MiB before following's terminator make 17 MiB, which is refused.
            if (run + end - from > MaxMessageLength)
                return true;
            run = 0;
            from = end + MessageEnd.size();
        }
        run += part.size() - from;
    }
    // The unfinished message may end with the first characters of its terminator.
    const QStringView last = following.isEmpty() ? first : following;
    // A trailing "+3" or "+" may start the terminator, so it is not counted in the message's
    // length.
    if (last.endsWith(MessageEnd.first(2)))
        run -= 2;
    else if (last.endsWith(MessageEnd.first(1)))
        run -= 1;
    return run > MaxMessageLength;
}

void refuseOverlongMessage()
{
    throw platform::Fault(platform::FaultKind::Overflow,
                          QStringLiteral("a message longer than %1 characters").arg(MaxMessageLength));
}

qsizetype FrameSplitter::splitInto(const QString &received, QStringList &rows)
{
    append(received);
    // Checked before any next(), so no row is written for a refused stream.
    if (holdsOverlongMessage(QStringView(m_buffer).sliced(m_head),
                             m_following.isNull() ? QStringView() : QStringView(m_following).sliced(m_followingFrom))) {
        // Clearing also restarts the stream, so a terminator at the head of the next receipt is
        // dropped once.
        clear();
        refuseOverlongMessage();
    }
    qsizetype n = 0;
    QStringView message;
    while (next(message)) {
        if (n < rows.size())
            assignInPlace(rows[n], message);
        else
            rows.append(message.toString());
        ++n;
    }
    // With 5 rows and n = 2, rows[2] is emptied and the list cut to 3; a large row string is given
    // back instead of truncated.
    if (n < rows.size()) {
        if (rows[n].capacity() > KeptBufferCapacity)
            rows[n] = QString();
        else
            rows[n].truncate(0);
        rows.resize(n + 1);
    } else {
        rows.append(QString());
    }
    releaseLargeBuffers();
    return n;
}

void FrameSplitter::releaseLargeBuffers()
{
    // The messages were copied out: the receipt they were read from is not needed any more.
    m_readOut = QString();
    // Nothing is compacted while a following receipt waits or when the buffer is small.
    if (!m_following.isNull() || m_buffer.capacity() <= KeptBufferCapacity)
        return;
    const qsizetype tail = m_buffer.size() - m_head;
    if (tail > KeptBufferCapacity)
        return; // still needed for the message on its way
    // The tail gets a string of its own size; the positions shift by m_head, and the terminators
    // found before are dropped since they pointed into the old buffer.
    m_buffer = QStringView(m_buffer).sliced(m_head).toString();
    m_scan = std::max<qsizetype>(0, m_scan - m_head);
    m_endsScan = std::max<qsizetype>(0, m_endsScan - m_head);
    m_endCount = m_nextEnd = 0;
    m_head = 0;
}

QString pendingText(const QString &buffer, qsizetype head, const QString &following, qsizetype followingFrom)
{
    QString text = QStringView(buffer).sliced(head).toString();
    if (!following.isNull())
        text += QStringView(following).sliced(followingFrom);
    return text;
}

QString FrameSplitter::pending() const
{
    return pendingText(m_buffer, m_head, m_following, m_followingFrom);
}

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_following = QString();
    m_readOut = QString();
    m_head = 0;
    m_scan = 0;
    m_endCount = m_nextEnd = 0;
    // The next receipt starts a new stream, so a terminator at its very beginning is dropped once.
    m_atStreamStart = true;
}

} // namespace qdg::framing
