#pragma once
// Reads the received stream in place: one pass over each receipt finds the terminators and the
// message markers together, and every complete message is handed out as a view with the
// positions of its markers. Nothing is copied but a message that arrives cut across receipts.
// Gives the same messages as FrameSplitter (framing.h), and per message the same marks as
// scanMessage.

#include "general/framing.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qdg::framing {

// One complete message, without its terminator. Positions count from the start of text.
struct ReadMessage
{
    QStringView text;
    MessageMarks marks;
    // Where each "G)_" starts, in order; valid until the reader's next call.
    const qsizetype *parameterMarks = nullptr;
    qsizetype parameterMarkCount = 0;
    // The string that holds text: a holder that copies it keeps text valid after the reader
    // has moved on.
    const QString *source = nullptr;
};

class MessageReader
{
public:
    // Adds a receipt to the stream. Shares it instead of copying it when no message is pending;
    // when one is, only the part of the receipt up to its terminator is copied to it. When the
    // stream then holds a message longer than MaxMessageLength, complete or not
    // (holdsOverlongMessage), everything pending is dropped (the complete messages before it
    // too), its memory given back, and refuseOverlongMessage's fault raised.
    void append(const QString &received);
    // The next complete message; false when none is complete yet. The message's text stays
    // valid until the next append() or clear() (and as long as a copy of *source lives), its
    // parameter marks until the next call.
    bool next(ReadMessage &message);
    // The received text not yet handed out.
    QString pending() const;
    void clear();

private:
    friend class MessageReaderProbe; // test access to the kept buffers

    // Reads the next batch of marks; false when the stream holds no more yet.
    bool scanMore();
    // Raises the fault append() describes.
    void refuseOverlongMessages();
    // Forgets the marks found ahead of the message in progress, so its buffer may change.
    void dropMarksAhead();
    // Where the terminator that ends the pending message lies in received (the position after
    // it), or -1 when received does not finish it.
    qsizetype endOfPendingIn(const QString &received) const;
    void startMessage()
    {
        m_current = MessageMarks();
        m_parameterCount = 0;
    }

    static constexpr qsizetype MarksBatch = 128;

    QString m_buffer;
    qsizetype m_head = 0; // first character of the message in progress
    qsizetype m_scan = 0; // the marks before here are found
    // The receipt read in place once m_buffer (a pending message joined with the start of it)
    // is read out, from m_followingFrom on.
    QString m_following;
    qsizetype m_followingFrom = 0;
    QString m_readOut; // the buffer of the last message handed out, after a switch to m_following
    bool m_atStreamStart = true;
    // Marks found ahead: m_marks[m_nextMark .. m_markCount).
    std::vector<std::uint32_t> m_marks; // MarksBatch entries once the first receipt is read
    qsizetype m_marksBase = 0;          // where the scan that found them began
    qsizetype m_markCount = 0;
    qsizetype m_nextMark = 0;
    // The markers of the message in progress, relative to m_head.
    MessageMarks m_current;
    std::vector<qsizetype> m_parameters; // [0, m_parameterCount) are in use
    qsizetype m_parameterCount = 0;
};

} // namespace qdg::framing
