#include "general/protocol.h"

#include "platform/numbers.h"

namespace qdg {

namespace {

// The table's answer for a string that neither it nor anything else knows.
constexpr qint16 NotAsked = -1;

bool isNullValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

QString cellText(const QVariant &value)
{
    if (!value.isValid() || isNullValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return platform::booleanText(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::numberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return platform::numberText(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace

CRow::CRow() : DartStrings(CellDelimiter()), m_rowVal(QVariant::fromValue(nullptr)) {}

void CRow::NewRow()
{
    m_rowVal = QVariant::fromValue(nullptr);
}

void CRow::AddCell(const QVariant &cellVal)
{
    if (isNullValue(m_rowVal))
        m_rowVal = cellVal;
    else
        m_rowVal = cellText(m_rowVal) + CellDelimiter() + cellText(cellVal);
}

CDataProtocol::CDataProtocol() = default;

void CDataProtocol::SetTokens(std::shared_ptr<const ITokens> tokens)
{
    m_tokens = std::move(tokens);
    m_tokenCache = {};
}

qint16 CDataProtocol::TableTokenID(QStringView token) const
{
    if (token.isEmpty())
        return m_tokens->TokenID(QString());
    CachedToken &slot = m_tokenCache[(token.front().unicode() ^ token.back().unicode()) % m_tokenCache.size()];
    if (slot.text.isNull() || slot.text != token) {
        QString text = token.toString();
        slot.id = m_tokens->TokenID(text);
        slot.text = std::move(text);
    }
    return slot.id;
}

qint32 CDataProtocol::SplitBuffer(const QString &recievedBuffer, QStringList &rows)
{
    m_splitter.append(recievedBuffer);
    rows.clear();
    QStringView message;
    while (m_splitter.next(message))
        rows.append(message.toString());
    const auto complete = qint32(rows.size());
    rows.append(QString());
    return complete;
}

void CDataProtocol::ClearBuffer()
{
    m_splitter.clear();
}

QStringView CDataProtocol::TokenStringOfCommand(QStringView cmd, qint16 &tableId) const
{
    tableId = NotAsked;
    const qsizetype end = framing::tokenEndPosition(cmd);
    if (end < 0)
        return lowlevel::undefinedString();
    const QStringView token = cmd.first(end);
    if (lowlevel::idOfString(token) >= 1)
        return token;
    if (m_tokens) {
        tableId = TableTokenID(token);
        if (tableId >= 1)
            return token;
    }
    tableId = NotAsked;
    return lowlevel::undefinedString();
}

qint16 CDataProtocol::TokenID(QStringView cmd) const
{
    qint16 id = NotAsked;
    const QStringView token = TokenStringOfCommand(cmd, id);
    // A table that already named the string is not asked twice.
    if (id == NotAsked && m_tokens)
        id = TableTokenID(token);
    if (id >= 0)
        return id;
    const qint16 builtIn = lowlevel::idOfStringWithUndefined(token);
    return builtIn >= 0 ? builtIn : id;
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
    const qsizetype count = framing::checkedParameterCount(params, MaxParameters);
    QString out = TokenStringOfId(tkn);
    out += framing::TokenEnd;
    if (withSid) {
        out += QString::number(m_sid);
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
