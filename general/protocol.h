#pragma once
// CDataProtocol writes and reads single messages and splits the received stream into them;
// CRow builds and splits the cells of one result row. One protocol object per message object.

#include "general/framing.h"
#include "general/itokens.h"
#include "general/low_level_tokens.h"
#include "general/message_reader.h"
#include "general/text_splitter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

namespace qdg {

class CRow
{
public:
    CRow();

    // Splitter for the cells of a row, its delimiter set to CellDelimiter().
    TextSplitter DartStrings;

    // Back to an empty row (RowVal() Null).
    void NewRow();
    // Appends a cell: the first one is kept as given; later ones join the text with "R,@".
    // A Null cell adds nothing after the delimiter; numbers, booleans and dates take their usual
    // text form. A cell holding "R,@" raises platform::Fault (InvalidArgument) and is not added.
    void AddCell(const QVariant &cellVal);
    static QString CellDelimiter() { return framing::CellDelimiter.toString(); }
    // Null (QVariant::fromValue(nullptr)) until the first cell.
    QVariant RowVal() const { return m_rowVal; }

private:
    QVariant m_rowVal;
};

class CDataProtocol
{
public:
    // p1 to p50: a request or response carries at most this many parameters.
    static constexpr qsizetype MaxParameters = 50;

    CDataProtocol();

    CRow RowString;

    // Appends received text to the receive buffer and puts the complete messages, without their
    // terminators, into rows[0 .. n-1], followed by one empty element; returns n.
    qint32 SplitBuffer(const QString &recievedBuffer, QStringList &rows);
    // Empties the receive buffer (of both SplitBuffer and Reader()).
    void ClearBuffer();
    // The stream read in place, for a receiver that takes messages as views (message_reader.h).
    // It keeps a stream of its own: a receiver uses either it or SplitBuffer.
    framing::MessageReader &Reader() { return m_reader; }
    // The receive buffer: the incomplete tail of the stream.
    QString PendingText() const { return m_splitter.pending(); }

    // Token id of a message: the table's answer for its token string; the built-in ids when the
    // table answers negative (or no table is set); 0 for a message without "s?<".
    qint16 TokenID(QStringView cmd) const;
    // The same for a command whose "s?<" position (framing::tokenEndPosition) is already known.
    qint16 TokenID(QStringView cmd, qsizetype tokenEnd) const;

    // Parameters: p1, p2, ... up to the first "!&NS&!"; at most MaxParameters entries.
    // A written parameter holding "+3!" or "G)_" is refused with platform::Fault
    // (InvalidArgument) and nothing is built.
    QString Request(qint16 tkn, const QStringList &params) const; // with the current SID()
    QString Response(qint16 tkn, const QStringList &params) const;
    QString Parameters(const QStringList &params) const;
    // An ERROR_TOKEN response whose only parameter is the code.
    QString Error(qint32 err) const;

    // Parameter n of a message, counted from 1 (see framing::parameterValue).
    QString ParameterValue(QStringView cmd, qint32 n) const;
    // Session id of a message; -100 when it has none.
    qint32 RequestSID(QStringView cmd) const;

    qint32 SID() const { return m_sid; }
    void SetSID(qint32 sid) { m_sid = sid; }

    static QString ErrorMSG(qint32 err);
    static QString InvalidParameter() { return framing::InvalidParameter.toString(); }
    static QString ParameterDefaultValue() { return framing::NotSpecified.toString(); }

    // The application token table, shared with the session and the other message objects.
    std::shared_ptr<const ITokens> Tokens() const { return m_tokens; }
    // The table's answers are taken as fixed while it is set.
    void SetTokens(std::shared_ptr<const ITokens> tokens);
    // Human-readable label of a token for log lines; empty without a table.
    QString TokenPublicDesc(qint16 token) const;

    // Wire string of an id: built-in for 0 to 99 (16 to 99 empty), the table's for 100 and
    // more; the UNDEFINED string for negative ids, a failing table or no table.
    QString TokenStringOfId(qint16 id) const;

    // The text of a request (withSid, the current SID()) or a response of the first `count`
    // parameters, where count is what framing::checkedParameterCount gave for them; built in
    // one allocation.
    QString MessageOfChecked(qint16 tkn, bool withSid, const QStringList &params, qsizetype count) const;

private:
    // token (the text before "s?<", a null view when there is none) when it is a built-in string
    // or one the table knows (tableId then holds the table's id), else the UNDEFINED string.
    QStringView KnownTokenString(QStringView token, qint16 &tableId) const;
    QString Message(qint16 tkn, bool withSid, const QStringList &params) const;
    // Token id of the text before "s?<" (a null view when there is none), asking the table.
    qint16 ResolveTokenID(QStringView token) const;

    qint32 m_sid = -1;
    std::shared_ptr<const ITokens> m_tokens;
    framing::FrameSplitter m_splitter;
    framing::MessageReader m_reader;
    // Token ids of recent token strings, found by a hash of the string: a stream repeats a few
    // kinds, and the id only depends on the string while the table stays set.
    struct CachedToken
    {
        QString text;
        qint16 id = 0;
    };
    mutable std::array<CachedToken, 32> m_tokenCache;
};

} // namespace qdg
