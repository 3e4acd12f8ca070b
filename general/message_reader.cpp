#include "general/message_reader.h"

#include "platform/fault.h"

namespace qdg::framing {

void MessageReader::dropMarksAhead()
{
    // The marks already taken belong to the message in progress (relative to m_head); those
    // ahead are found again from the first of them.
    if (m_nextMark < m_markCount)
        m_scan = m_marksBase + m_marks[size_t(m_nextMark)] / kernel::StreamMarkKinds;
    m_markCount = m_nextMark = 0;
}

qsizetype MessageReader::endOfPendingIn(const QString &received) const
{
    // A terminator may start in the last two characters of the buffer, not yet searched.
    const QStringView buffer(m_buffer);
    const QStringView next(received);
    const qsizetype size = buffer.size();
    const auto charAt = [&](qsizetype i) {
        return i < size ? buffer[i] : (i - size < next.size() ? next[i - size] : QChar());
    };
    for (qsizetype at = std::max(m_scan, m_head); at < size; ++at) {
        if (charAt(at) == MessageEnd[0] && charAt(at + 1) == MessageEnd[1] && charAt(at + 2) == MessageEnd[2])
            return at + MessageEnd.size() - size;
    }
    std::ptrdiff_t from = 0;
    std::ptrdiff_t found = 0;
    if (kernel::findTerminators(next.utf16(), next.size(), from, &found, 1) == 1)
        return found + MessageEnd.size();
    return -1;
}

void MessageReader::append(const QString &received)
{
    m_readOut = QString();
    dropMarksAhead();
    if (!m_following.isNull()) {
        // Appended again before the last receipt was read out: the rest of it is joined.
        m_buffer += QStringView(m_following).sliced(m_followingFrom);
        m_following = QString();
    }
    if (m_head == m_buffer.size()) {
        // Nothing pending: the receipt is read where it lies.
        m_buffer = received;
        m_head = m_scan = 0;
        startMessage();
        refuseOverlongMessages();
        return;
    }
    // A message is pending: it moves to a buffer of its own (the marks found in it keep their
    // positions relative to its start), completed from the receipt up to its terminator; the
    // rest of the receipt is read in place afterwards.
    const qsizetype end = m_scan >= m_buffer.size() - (MessageEnd.size() - 1) ? endOfPendingIn(received) : -1;
    const QStringView tail = QStringView(m_buffer).sliced(m_head);
    const QStringView joined = end < 0 ? QStringView(received) : QStringView(received).first(end);
    if (m_head > 0 || !m_buffer.isDetached()) {
        QString buffer;
        buffer.reserve(tail.size() + joined.size());
        buffer += tail;
        buffer += joined;
        m_buffer = std::move(buffer);
    } else {
        m_buffer += joined;
    }
    m_scan = std::max<qsizetype>(0, m_scan - m_head);
    m_head = 0;
    if (end >= 0) {
        m_following = received;
        m_followingFrom = end;
    }
    refuseOverlongMessages();
}

void MessageReader::refuseOverlongMessages()
{
    const QStringView following =
        m_following.isNull() ? QStringView() : QStringView(m_following).sliced(m_followingFrom);
    if (!holdsOverlongMessage(QStringView(m_buffer).sliced(m_head), following))
        return;
    clear();
    refuseOverlongMessage();
}

bool MessageReader::scanMore()
{
    if (m_head == m_buffer.size() && !m_following.isNull()) {
        // The joined buffer is read out (it ends with a terminator): on with the receipt.
        m_readOut = std::move(m_buffer);
        m_buffer = std::move(m_following);
        m_following = QString();
        m_head = m_scan = m_followingFrom;
    }
    if (m_marks.empty())
        m_marks.resize(MarksBatch);
    // Room for every mark of the batch as a parameter mark of the message in progress.
    if (m_parameters.size() < size_t(m_parameterCount + MarksBatch))
        m_parameters.resize(size_t(m_parameterCount + MarksBatch) * 2);
    const char16_t *text = QStringView(m_buffer).utf16();
    std::ptrdiff_t from = m_scan;
    do { // a call reads a window of the buffer at most
        m_marksBase = qsizetype(from);
        m_markCount = qsizetype(kernel::scanStream(text, m_buffer.size(), from, m_marks.data(), MarksBatch));
    } while (m_markCount == 0 && from < m_buffer.size() - (MessageEnd.size() - 1));
    m_nextMark = 0;
    m_scan = qsizetype(from);
    return m_markCount > 0;
}

bool MessageReader::next(ReadMessage &message)
{
    for (;;) {
        // The message in progress and the arrays are kept in locals while the marks are taken:
        // the writes of parameter marks would otherwise make every member be read again.
        MessageMarks current = m_current;
        qsizetype parameterCount = m_parameterCount;
        qsizetype nextMark = m_nextMark;
        const qsizetype head = m_head;
        const qsizetype marksFrom = m_marksBase - head;
        const std::uint32_t *const marks = m_marks.data();
        const qsizetype markCount = m_markCount;
        qsizetype *const parameters = m_parameters.data(); // room made by scanMore
        while (nextMark < markCount) {
            const std::uint32_t mark = marks[nextMark++];
            const qsizetype at = qsizetype(mark / kernel::StreamMarkKinds) + marksFrom;
            const std::uint32_t kind = mark % kernel::StreamMarkKinds;
            // Parameter marks are most of them: written without a branch, counted only when
            // the mark is one.
            parameters[parameterCount] = at;
            parameterCount += kind == kernel::StreamParameter;
            if (kind > kernel::StreamParameter) {
                const bool tokenEnd = kind == kernel::StreamTokenEnd || kind == kernel::StreamTokenEndUpper;
                if (tokenEnd && current.tokenEnd < 0)
                    current.tokenEnd = at;
                if (kind == kernel::StreamTokenEnd && current.exactTokenEnd < 0)
                    current.exactTokenEnd = at;
                if (kind == kernel::StreamSessionIdEnd && current.sessionIdEnd < 0)
                    current.sessionIdEnd = at;
            } else if (kind == kernel::StreamTerminator) {
                m_nextMark = nextMark;
                if (m_atStreamStart) {
                    m_atStreamStart = false;
                    if (at == 0) { // a terminator that opens the stream is dropped once
                        m_head += MessageEnd.size();
                        break;
                    }
                }
                message.text = QStringView(m_buffer).sliced(head, at);
                message.marks = current;
                message.parameterMarks = parameters;
                message.parameterMarkCount = parameterCount;
                message.source = &m_buffer;
                m_head += at + MessageEnd.size();
                startMessage();
                return true;
            }
        }
        if (m_head != head)
            continue; // the opening terminator was dropped: the marks after it count from the new head
        m_current = current;
        m_parameterCount = parameterCount;
        m_nextMark = nextMark;
        if (!scanMore())
            break;
    }
    return false;
}

QString MessageReader::pending() const
{
    return pendingText(m_buffer, m_head, m_following, m_followingFrom);
}

void MessageReader::clear()
{
    // The marks of a message with many parameters are let go with it.
    m_parameters = std::vector<qsizetype>();
    m_buffer = QString();
    m_following = QString();
    m_readOut = QString();
    m_head = m_scan = 0;
    m_markCount = m_nextMark = 0;
    m_atStreamStart = true;
    startMessage();
}

} // namespace qdg::framing
