/*
 * Builds and reads the wire messages of one message object. CRow joins the cells of a result row
 * with the cell delimiter. CDataProtocol turns token ids into wire strings and back, assembles
 * requests and responses, and passes received text to its splitter. A token lookup goes from
 * TokenID through a 32-slot cache to ResolveTokenID, which tries the built-in strings and the
 * shared token table; SetTokens empties that cache because its ids came from the previous table.
 */
#include "general/protocol.h"

#include "platform/numbers.h"
#include "platform/variants.h"

#include <cstring>

namespace qdg {

namespace {

// The table's answer for a string that neither it nor anything else knows.
constexpr qint16 NotAsked = -1;

// True only for a QVariant holding nullptr, which marks a row with no cell yet; an invalid
// QVariant or an empty string does not count.
bool isNullValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

} // namespace

CRow::CRow() : DartStrings(CellDelimiter()), m_rowVal(QVariant::fromValue(nullptr)) {}

void CRow::NewRow()
{
    m_rowVal = QVariant::fromValue(nullptr);
}

void CRow::AddCell(const QVariant &cellVal)
{
    const QString text = platform::variantText(cellVal);
    // Runs before m_rowVal changes, so a cell refused here leaves the row as it was.
    framing::checkCellText(text, framing::CellDelimiter, QStringLiteral("a cell"));
    // The first cell keeps its own type, and the second turns the row into text: cells 5 and "x"
    // give "5", the delimiter, then "x". A Null first cell leaves the row Null, so the next cell
    // is then taken as the first.
    if (isNullValue(m_rowVal))
        m_rowVal = cellVal;
    else
        m_rowVal = platform::variantText(m_rowVal) + CellDelimiter() + text;
}

CDataProtocol::CDataProtocol() = default;

void CDataProtocol::SetTokens(std::shared_ptr<const ITokens> tokens)
{
    m_tokens = std::move(tokens);
    // Only the slots in use are emptied: a new object (every queued request has one) has none.
    for (CachedToken &slot : m_tokenCache) {
        if (!slot.text.isNull())
            slot = CachedToken{};
    }
}

qint32 CDataProtocol::SplitBuffer(const QString &recievedBuffer, QStringList &rows)
{
    return qint32(m_splitter.splitInto(recievedBuffer, rows));
}

void CDataProtocol::ClearBuffer()
{
    m_splitter.clear();
    m_reader.clear();
}

QStringView CDataProtocol::KnownTokenString(QStringView token, qint16 &tableId) const
{
    // tableId starts at NotAsked so ResolveTokenID can tell whether the table was consulted; a
    // built-in string returns before the table is asked and leaves NotAsked.
    tableId = NotAsked;
    if (token.isNull())
        return lowlevel::undefinedString();
    if (lowlevel::idOfString(token) >= 1)
        return token;
    if (m_tokens) {
        tableId = m_tokens->TokenID(token.toString());
        if (tableId >= 1)
            return token;
    }
    // A table answer below 1 is not kept. Resetting to NotAsked makes ResolveTokenID ask the table
    // again, this time about the UNDEFINED string.
    tableId = NotAsked;
    return lowlevel::undefinedString();
}

qint16 CDataProtocol::ResolveTokenID(QStringView token) const
{
    qint16 id = NotAsked;
    const QStringView known = KnownTokenString(token, id);
    // A table that already named the string is not asked twice.
    if (id == NotAsked && m_tokens)
        id = m_tokens->TokenID(known.toString());
    // A table answer of 0 or more wins. Otherwise the built-in id of known is used; when that is
    // negative too, the table's negative answer is returned, or -1 without a table.
    if (id >= 0)
        return id;
    const qint16 builtIn = lowlevel::idOfStringWithUndefined(known);
    return builtIn >= 0 ? builtIn : id;
}

qint16 CDataProtocol::TokenID(QStringView cmd) const
{
    return TokenID(cmd, framing::tokenEndPosition(cmd));
}

qint16 CDataProtocol::TokenID(QStringView cmd, qsizetype tokenEnd) const
{
    // Bypasses the cache, because the hash below reads first and last characters that an empty
    // token lacks. A missing token end goes on as a null view, not an empty one.
    if (tokenEnd <= 0) // no token string, or an empty one
        return ResolveTokenID(tokenEnd < 0 ? QStringView() : cmd.first(0));
    const QStringView token = cmd.first(tokenEnd);
    // Mixes the length with the first, middle and last characters: for "AB" (65, 66) it gives 62 +
    // 455 + 198 + 66 = 781, which is slot 781 % 32 = 13.
    const auto hash = [](QStringView t) {
        return size_t(t.size()) * 31u + t.front().unicode() * 7u + t[t.size() / 2].unicode() * 3u
            + t.back().unicode();
    };
    CachedToken &slot = m_tokenCache[hash(token) % m_tokenCache.size()];
    // memcmp: the strings are short and of equal size when they match, where Qt's general
    // comparison costs more than the rest of the lookup.
    const bool cached = !slot.text.isNull() && slot.text.size() == token.size()
        && std::memcmp(slot.text.constData(), token.utf16(), size_t(token.size()) * sizeof(char16_t)) == 0;
    if (!cached) {
        const qint16 id = ResolveTokenID(token);
        slot.text = token.toString();
        slot.id = id;
    }
    return slot.id;
}

QString CDataProtocol::TokenStringOfId(qint16 id) const
{
    if (id >= 0 && id < 100)
        return lowlevel::wireString(id).toString();
    if (id >= 100 && m_tokens) {
        try {
            return m_tokens->TokenDescription(id);
        } catch (const std::exception &) {
            // An unknown id still gives a message, written with the UNDEFINED string.
        }
    }
    return lowlevel::undefinedString().toString();
}

QString CDataProtocol::Message(qint16 tkn, bool withSid, const QStringList &params) const
{
    return MessageOfChecked(tkn, withSid, params, framing::checkedParameterCount(params, MaxParameters));
}

QString CDataProtocol::MessageOfChecked(qint16 tkn, bool withSid, const QStringList &params, qsizetype count) const
{
    QString out = TokenStringOfId(tkn);
    const QString sid = withSid ? QString::number(m_sid) : QString();
    // The exact length is summed first so the reserve below makes one allocation; reserve only
    // sets capacity, so a miscount would change no output.
    qsizetype size = out.size() + framing::TokenEnd.size() + framing::MessageEnd.size();
    if (withSid)
        size += sid.size() + framing::SessionIdEnd.size();
    for (qsizetype i = 0; i < count; ++i)
        size += framing::ParameterMark.size() + params[i].size();
    out.reserve(size);
    out += framing::TokenEnd;
    if (withSid) {
        out += sid;
        out += framing::SessionIdEnd;
    }
    framing::appendParameters(out, params, count);
    out += framing::MessageEnd;
    return out;
}

QString CDataProtocol::Request(qint16 tkn, const QStringList &params) const
{
    return Message(tkn, true, params);
}

QString CDataProtocol::Response(qint16 tkn, const QStringList &params) const
{
    return Message(tkn, false, params);
}

QString CDataProtocol::Parameters(const QStringList &params) const
{
    QString out;
    framing::appendParameters(out, params, framing::checkedParameterCount(params, MaxParameters));
    return out;
}

QString CDataProtocol::Error(qint32 err) const
{
    return Response(ERROR_TOKEN, {QString::number(err)});
}

QString CDataProtocol::ParameterValue(QStringView cmd, qint32 n) const
{
    return framing::parameterValue(cmd, n);
}

qint32 CDataProtocol::RequestSID(QStringView cmd) const
{
    return framing::sessionIdOf(cmd);
}

QString CDataProtocol::ErrorMSG(qint32 err)
{
    switch (err) {
    case INVALID_SID_ERR:
        return QStringLiteral("Invalid session ID");
    case UNKNOWN_COMMAND_ERR:
        return QStringLiteral("Undefined command");
    case INVALID_PARAMETERS_ERR:
        return QStringLiteral("Invalid paramenter");
    default:
        return QString();
    }
}

QString CDataProtocol::TokenPublicDesc(qint16 token) const
{
    return m_tokens ? m_tokens->TokenPublicDescription(token) : QString();
}

} // namespace qdg
