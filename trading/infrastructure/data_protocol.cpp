/*
 * Builds and reads trading wire messages with the general framing helpers and the shared token
 * table. Outgoing text is the token, the token end, an optional session id, the parameters and a
 * message end. Incoming text is cut into messages by a buffering splitter, then read for its
 * token, session id and numbered parameters. Request uses whatever SetSid last stored, and -1
 * until then.
 */
#include "trading/infrastructure/data_protocol.h"

#include "trading/infrastructure/token_table.h"
#include "trading/infrastructure/connection_tag.h"
#include "platform/variants.h"

#include "general/framing.h"

#include "platform/fault.h"
#include "platform/socket_connection.h"

namespace kestro {

namespace framing = qdg::framing;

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
    const QStringView token = framing::tokenPart(Cmd);
    // A message with no token end yields a null view, which maps straight to UNDEFINED without a
    // table search.
    if (token.isNull())
        return UNDEFINED;
    return TokensEnum(TokenTable::instance().idOfWireString(token));
}

QString CDataProtocol::TokenEnd() const
{
    return framing::TokenEnd.toString();
}

qint32 CDataProtocol::SplitBuffer(const QString &RecievedBuffer, QStringList &Rows)
{
    // The splitter keeps the incomplete tail between calls, so chunks must be fed in arrival
    // order; ClearBuffer drops that tail.
    return qint32(m_splitter.splitInto(RecievedBuffer, Rows));
}

void CDataProtocol::ClearBuffer()
{
    m_splitter.clear();
}

QString CDataProtocol::message(qint32 tkn, bool withSid, const QStringList &params) const
{
    const QString token = TokenTable::instance().wireString(tkn);
    const qsizetype count = framing::checkedParameterCount(params, MaxParameters);
    QString text = token;
    text += framing::TokenEnd;
    // Example: token T, sid 42 and params {"a"} give T, TokenEnd, "42", SessionIdEnd, then the
    // parameter text and MessageEnd; a Response leaves out the sid part.
    if (withSid) {
        text += QString::number(m_sid);
        text += framing::SessionIdEnd;
    }
    framing::appendParameters(text, params, count);
    text += framing::MessageEnd;
    return text;
}

QString CDataProtocol::Request(qint32 Tkn, const QStringList &Params) const
{
    return message(Tkn, true, Params);
}

QString CDataProtocol::Response(qint32 Tkn, const QStringList &Params) const
{
    return message(Tkn, false, Params);
}

QString CDataProtocol::errorResponse(qint32 err) const
{
    // An error reply always carries p1 "1" and the error number as p2, with no session id.
    return Response(ERROR_TOKEN, {QStringLiteral("1"), QString::number(err)});
}

QString CDataProtocol::tokenStringOfCommand(const QString &cmd) const
{
    return TokenTable::instance().wireString(TokenID(cmd));
}

QString CDataProtocol::ParameterValue(const QString &Cmd, qint32 n) const
{
    return framing::parameterValue(Cmd, n);
}

qint32 CDataProtocol::RequestSID(const QString &Cmd) const
{
    return framing::sessionIdOf(Cmd);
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
    return framing::InvalidParameter.toString();
}

QString CDataProtocol::ParameterDefaultValue() const
{
    return framing::NotSpecified.toString();
}

bool CDataProtocol::IsValidFirstCommand(const QString &Cmd) const
{
    const TokenTable &table = TokenTable::instance();
    // A prefix test: any longer text that starts with either wire string also passes, and no token
    // end is required after it.
    return Cmd.startsWith(table.wireString(LOGIN_TOKEN)) || Cmd.startsWith(table.wireString(GENERATE_DEMO_ACCOUNT));
}

QString CDataProtocol::SessionDescription(const platform::ISocketConnection &Child) const
{
    const QVariant sid = tagMember(Child.tag(), QStringLiteral("sid"));
    // Example: sid 7 from peer "host" on local port 5000 gives "<7> host(5000)".
    return QLatin1Char('<') + platform::variantText(sid) + QStringLiteral("> ") + Child.peerAddress() + QLatin1Char('(')
           + QString::number(Child.localPort()) + QLatin1Char(')');
}

void CDataProtocol::TestUniquness(const MessageNotifier &showMessage) const
{
    const TokenTable &table = TokenTable::instance();
    reportDuplicates([&table](qint32 id) { return table.wireString(id); }, TokenTable::Size, showMessage);
}

void CDataProtocol::reportDuplicates(const std::function<QString(qint32)> &entry, qint32 size,
                                     const MessageNotifier &showMessage)
{
    // With no listener there is nothing to show, so the quadratic scan is skipped.
    if (!showMessage)
        return;
    for (qint32 i = 0; i < size; ++i) {
        const QString text = entry(i);
        if (text.isEmpty())
            continue;
        // j runs over every index, not only j > i, so each equal pair is shown from both sides: if
        // entries 3 and 9 are both "X", "X" is shown twice.
        for (qint32 j = 0; j < size; ++j) {
            if (i != j && text == entry(j))
                showMessage(text);
        }
    }
}

} // namespace kestro
