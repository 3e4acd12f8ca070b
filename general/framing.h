#pragma once
// The wire format of one message, as free functions over text views, and the stream splitter.
//
//   request:  token string "s?<" session id "&h," parameters "+3!"
//   response: token string "s?<" parameters "+3!"
//   parameters: "G)_" before each parameter text
//
// No length field, no escaping: values must not hold "+3!" or "G)_", so the writers refuse them.
// Both message-object variants (general and trading) build on these pieces.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

#include "general/marker_scan_types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qdg::framing {

inline constexpr QStringView TokenEnd = u"s?<";
inline constexpr QStringView SessionIdEnd = u"&h,";
inline constexpr QStringView ParameterMark = u"G)_";
inline constexpr QStringView MessageEnd = u"+3!";
inline constexpr QStringView NotSpecified = u"!&NS&!";
inline constexpr QStringView InvalidParameter = u"%$#InVaLID";
inline constexpr QStringView CellDelimiter = u"R,@";
inline constexpr qint32 NoSessionId = -100;

// ---- searching ----

// First c in [p, end), or end. Eight characters per step where SSE2 is there; inline because
// the framing calls it for every marker of every message.
inline const char16_t *findChar(const char16_t *p, const char16_t *end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle));
        if (mask)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; p < end; ++p) {
        if (*p == c)
            return p;
    }
    return end;
}

// Position of marker in text at or after from; -1 when absent. Scans for the marker's
// character at `anchor` (pick one that values rarely hold) and checks the rest where it matches.
inline qsizetype findMarker(QStringView text, QStringView marker, qsizetype from = 0, qsizetype anchor = 0)
{
    const qsizetype starts = text.size() - marker.size() + 1; // possible start positions
    if (from >= starts)
        return -1;
    const char16_t *base = text.utf16();
    const char16_t *m = marker.utf16();
    const char16_t *p = base + from + anchor;
    const char16_t *end = base + starts + anchor;
    while ((p = findChar(p, end, m[anchor])) != end) {
        const char16_t *start = p - anchor;
        qsizetype i = 0;
        while (i < marker.size() && start[i] == m[i])
            ++i;
        if (i == marker.size())
            return start - base;
        ++p;
    }
    return -1;
}

// ---- reading ----

// Where the markers of one message sit; -1 for a marker that is absent.
struct MessageMarks
{
    qsizetype tokenEnd = -1;      // first "s?<", letter case of the s ignored (see tokenEndPosition)
    qsizetype exactTokenEnd = -1; // first "s?<" as written
    qsizetype sessionIdEnd = -1;  // first "&h,"
};

// Reads a message in one pass: returns its marks and calls onParameterMark(position) for every
// "G)_" in order (they cannot overlap, so these are the marks forEachParameter steps through).
template <typename OnParameterMark>
MessageMarks scanMessage(QStringView message, OnParameterMark &&onParameterMark)
{
    kernel::MarkScan scan;
    do {
        kernel::scanMarks(message.utf16(), message.size(), scan);
        for (std::ptrdiff_t i = 0; i < scan.count; ++i)
            onParameterMark(qsizetype(scan.parameterMarks[i]));
    } while (scan.resumeAt < message.size());
    return MessageMarks{qsizetype(scan.tokenEnd), qsizetype(scan.exactTokenEnd), qsizetype(scan.sessionIdEnd)};
}

// Position of the first "s?<", letter case ignored; -1 when there is none.
qsizetype tokenEndPosition(QStringView message);

// The text before the first "s?<" (letter case ignored); a null view when there is none.
QStringView tokenPart(QStringView message);
// The session id between the first "s?<" and the first "&h," (exact case): the leading number of
// that text, rounded halves to even. NoSessionId when a marker is missing or the id is empty.
// Throws platform::Fault (Overflow) when the number is outside 32 bits.
qint32 sessionIdOf(QStringView message);
// The same, from the marks scanMessage found in message.
qint32 sessionIdOf(QStringView message, const MessageMarks &marks);
// Parameter n, counted from 1; n = 0 gives the empty text, n beyond the last parameter (or a
// message without parameters) gives InvalidParameter. Throws platform::Fault (Subscript) for n < 0.
QString parameterValue(QStringView message, qsizetype n);

// Calls visit(QStringView) with each parameter in order until it returns false.
template <typename Visit>
void forEachParameter(QStringView message, Visit &&visit)
{
    qsizetype at = findMarker(message, ParameterMark);
    while (at >= 0) {
        const qsizetype start = at + ParameterMark.size();
        at = findMarker(message, ParameterMark, start);
        const QStringView value = message.sliced(start, (at < 0 ? message.size() : at) - start);
        if (!visit(value))
            return;
    }
}

// ---- writing ----

// True when value holds a marker that would split the message or shift its parameters.
bool holdsFramingMarker(QStringView value);
// The parameters that get written: those before the first NotSpecified (exact case).
// Throws platform::Fault (InvalidArgument) when more than maxCount are given or when a written
// one holds "+3!" or "G)_"; nothing is built then.
qsizetype checkedParameterCount(const QStringList &params, qsizetype maxCount);
// A cell joined to others by `delimiter` ("R,@" in rows, "," in lists) must not hold it: it
// would shift every later cell. Throws platform::Fault (InvalidArgument) naming the cell then.
void checkCellText(QStringView text, QStringView delimiter, const QString &cellName);
// "G)_" + text for each of the first `count` parameters.
void appendParameters(QString &out, const QStringList &params, qsizetype count);

// ---- stream ----

// A buffer kept from one message to the next for reuse is given back when it holds more than
// this many characters and the message at hand needs no more: one large message must not
// hold its memory for the life of a session.
inline constexpr qsizetype KeptBufferCapacity = 64 * 1024;
// A message longer than this many characters is refused, whether its terminator has come or not.
inline constexpr qsizetype MaxMessageLength = 16 * 1024 * 1024;

// True when the text a stream reader has not handed out holds a message longer than
// MaxMessageLength: a complete one, or an unfinished one longer than that without the start of a
// terminator it may end with. The text is first, then following (a receipt read after first, which
// then ends with a terminator); each starts where a message starts. So the cap does not depend
// on how the stream was cut into receipts. Only text longer than MaxMessageLength in all is read.
bool holdsOverlongMessage(QStringView first, QStringView following = {});
// Raises the platform::Fault (Overflow) that refuses such a message.
[[noreturn]] void refuseOverlongMessage();

// Writes text over target, keeping target's buffer when it is not shared and large enough: a
// string reused for message after message then costs no allocation. A buffer beyond
// KeptBufferCapacity is given back when text fits within that.
void assignInPlace(QString &target, QStringView text);

// The text a stream reader has not handed out: buffer from head on, then following (a receipt
// read after buffer, when not null) from followingFrom on.
QString pendingText(const QString &buffer, qsizetype head, const QString &following, qsizetype followingFrom);

// Cuts the received stream at every "+3!". Linear in the bytes received: each call scans only
// what arrived since the last one, and any cut of a stream into receipts gives the same messages.
// A terminator at the very beginning of the stream (after creation or clear()) is dropped once.
class FrameSplitter
{
public:
    // Shares the receipt instead of copying it when nothing is pending; when a message is
    // pending, only the part of the receipt up to its terminator is copied to it.
    void append(const QString &received);
    // The next complete message without its terminator; false when none is complete yet.
    // The view stays valid until the next append() or clear().
    bool next(QStringView &message);
    // Appends received and writes every complete message into rows[0 .. n-1], followed by one
    // empty element; returns n. The strings rows already holds are written over in place, so a
    // list kept from one receipt to the next costs no allocation per message; a row the caller
    // copied keeps its text (the copy is shared and gets detached, not overwritten). Buffers
    // beyond KeptBufferCapacity that no pending text needs are given back. When the stream then
    // holds a message longer than MaxMessageLength (holdsOverlongMessage), everything pending is
    // dropped and refuseOverlongMessage's fault raised before any row is written.
    qsizetype splitInto(const QString &received, QStringList &rows);
    // The received text not yet handed out (the incomplete tail once next() returned false).
    QString pending() const;
    void clear();

private:
    friend class FrameSplitterProbe; // test access to the kept buffers

    // Gives back the buffers beyond KeptBufferCapacity that no pending text needs.
    void releaseLargeBuffers();
    // Drops what was handed out and appends text to the unread tail.
    void joinTail(QStringView text);
    // Finds the next terminators of the buffer (switching to the following receipt when the
    // buffer is read out); false when there is none yet.
    bool findEnds();

    // Terminators are found a batch at a time, in one pass over the buffer.
    static constexpr std::ptrdiff_t EndsBatch = 64;

    QString m_buffer;
    qsizetype m_head = 0; // first character not handed out
    qsizetype m_scan = 0; // no terminator starts between m_head and here
    // The receipt that is read in place once m_buffer (which then ends with a terminator) is read
    // out, from m_followingFrom on.
    QString m_following;
    qsizetype m_followingFrom = 0;
    QString m_readOut; // the text of the last view handed out, after a switch to m_following
    bool m_atStreamStart = true;
    // Positions of terminators found ahead in m_buffer; m_ends[m_nextEnd] is the next one. The
    // search that found them read up to m_endsScan.
    std::vector<std::ptrdiff_t> m_ends;
    qsizetype m_endCount = 0;
    qsizetype m_nextEnd = 0;
    qsizetype m_endsScan = 0;
};

} // namespace qdg::framing
