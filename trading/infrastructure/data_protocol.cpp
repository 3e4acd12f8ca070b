#include "trading/infrastructure/data_protocol.h"

#include "trading/infrastructure/framing_markers.h"
#include "trading/infrastructure/token_table.h"
#include "trading/infrastructure/variant_text.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/socket_connection.h"

#include <algorithm>

namespace kestro {

CDataProtocol::CDataProtocol()
    : m_rowString(std::make_shared<CRow>())
{
}

CDataProtocol::~CDataProtocol()
{
    Deallocate();
}

void CDataProtocol::Deallocate()
{
    SafeRelease(m_rowString);
}

QString CDataProtocol::TokenPublicDesc(qint32 Token) const
{
    return TokenTable::instance().label(Token);
}

QString CDataProtocol::TokenDescription(qint16 TokenID) const
{
    return TokenTable::instance().wireString(TokenID);
}

TokensEnum CDataProtocol::TokenID(const QString &Cmd) const
{
    const qsizetype end = Cmd.indexOf(markers::TokenEnd, 0, Qt::CaseInsensitive);
    if (end < 0)
        return UNDEFINED;
    return TokensEnum(TokenTable::instance().idOfWireString(QStringView(Cmd).left(end)));
}

QString CDataProtocol::TokenEnd() const
{
    return markers::TokenEnd;
}

qint32 CDataProtocol::SplitBuffer(const QString &RecievedBuffer, QStringList &Rows)
{
    m_buffer += RecievedBuffer;
    if (m_buffer.startsWith(markers::MessageEnd)) {
        m_buffer.remove(0, markers::MessageEnd.size());
        m_scanFrom = 0;
    }
    Rows.clear();
    qsizetype start = 0;
    qsizetype from = m_scanFrom;
    for (qsizetype end; (end = m_buffer.indexOf(markers::MessageEnd, from)) >= 0;) {
        Rows.append(m_buffer.mid(start, end - start));
        start = end + markers::MessageEnd.size();
        from = start;
    }
    m_buffer.remove(0, start);
    // A terminator cut in two by the receipts may start in the last two characters.
    m_scanFrom = std::max<qsizetype>(0, m_buffer.size() - (markers::MessageEnd.size() - 1));
    return qint32(Rows.size());
}

void CDataProtocol::ClearBuffer()
{
    m_buffer.clear();
    m_scanFrom = 0;
}

QString CDataProtocol::parameterList(const QStringList &params) const
{
    if (params.size() > MaxParameters)
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("A message carries at most %1 parameters").arg(MaxParameters));
    QString text;
    for (const QString &p : params) {
        if (p == markers::NotSpecified)
            break;
        if (p.contains(markers::MessageEnd) || p.contains(markers::ParameterStart))
            throw platform::Fault(platform::FaultKind::InvalidArgument,
                                  QStringLiteral("A parameter may not hold a framing marker"));
        text += markers::ParameterStart;
        text += ParamValue(p);
    }
    return text;
}

QString CDataProtocol::Request(qint32 Tkn, const QStringList &Params) const
{
    const QString token = TokenTable::instance().wireString(Tkn);
    return token + markers::TokenEnd + QString::number(m_sid) + markers::SidEnd + parameterList(Params)
           + markers::MessageEnd;
}

QString CDataProtocol::Response(qint32 Tkn, const QStringList &Params) const
{
    const QString token = TokenTable::instance().wireString(Tkn);
    return token + markers::TokenEnd + parameterList(Params) + markers::MessageEnd;
}

QString CDataProtocol::errorResponse(qint32 err) const
{
    return Response(ERROR_TOKEN, {QStringLiteral("1"), QString::number(err)});
}

QString CDataProtocol::tokenStringOfCommand(const QString &cmd) const
{
    return TokenTable::instance().wireString(TokenID(cmd));
}

QString CDataProtocol::ParameterValue(const QString &Cmd, qint32 n) const
{
    if (n < 0)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Parameter index %1 is negative").arg(n));
    qsizetype at = Cmd.indexOf(markers::ParameterStart);
    if (at < 0)
        return markers::InvalidParameter;
    if (n == 0)
        return {};
    // at is the marker before parameter i.
    for (qint32 i = 1; i < n; ++i) {
        at = Cmd.indexOf(markers::ParameterStart, at + markers::ParameterStart.size());
        if (at < 0)
            return markers::InvalidParameter;
    }
    const qsizetype start = at + markers::ParameterStart.size();
    const qsizetype next = Cmd.indexOf(markers::ParameterStart, start);
    return next < 0 ? Cmd.mid(start) : Cmd.mid(start, next - start);
}

qint32 CDataProtocol::RequestSID(const QString &Cmd) const
{
    const qsizetype tokenEnd = Cmd.indexOf(markers::TokenEnd);
    const qsizetype sidEnd = Cmd.indexOf(markers::SidEnd);
    if (tokenEnd < 0 || sidEnd < 0)
        return -100;
    const qsizetype start = tokenEnd + markers::TokenEnd.size();
    if (sidEnd <= start)
        return -100;
    return platform::roundToInt32(platform::leadingNumber(QStringView(Cmd).mid(start, sidEnd - start)));
}

QString CDataProtocol::ErrorMsg(qint32 err) const
{
    switch (err) {
    case -500:
        return QStringLiteral("Invalid session ID");
    case -501:
        return QStringLiteral("Undefined command");
    case -502:
        return QStringLiteral("Invalid paramenter");
    default:
        return {};
    }
}

QString CDataProtocol::InvalidParameter() const
{
    return markers::InvalidParameter;
}

QString CDataProtocol::ParameterDefaultValue() const
{
    return markers::NotSpecified;
}

bool CDataProtocol::IsValidFirstCommand(const QString &Cmd) const
{
    const TokenTable &table = TokenTable::instance();
    return Cmd.startsWith(table.wireString(LOGIN_TOKEN)) || Cmd.startsWith(table.wireString(GENERATE_DEMO_ACCOUNT));
}

QString CDataProtocol::SessionDescription(const platform::ISocketConnection &Child) const
{
    const QVariant sid = tagMember(Child.tag(), QStringLiteral("sid"));
    return QLatin1Char('<') + variantText(sid) + QStringLiteral("> ") + Child.peerAddress() + QLatin1Char('(')
           + QString::number(Child.localPort()) + QLatin1Char(')');
}

void CDataProtocol::TestUniquness(const MessageNotifier &showMessage) const
{
    const TokenTable &table = TokenTable::instance();
    for (qint32 i = 0; i < TokenTable::Size; ++i) {
        const QString entry = table.wireString(i);
        if (entry.isEmpty())
            continue;
        for (qint32 j = 0; j < TokenTable::Size; ++j) {
            if (i != j && entry == table.wireString(j) && showMessage)
                showMessage(entry);
        }
    }
}

} // namespace kestro
