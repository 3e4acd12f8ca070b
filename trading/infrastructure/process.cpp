/*
 * Implements CProcess. A received command is parsed into a token, a session id and a capped
 * parameter list, or a request or response text is built through the CDataProtocol member. The
 * single text field is what Send writes. Log descriptions are rebuilt only when the system log
 * level reaches the process log level. The session check and the queue-node members read the "sid"
 * member of the connection's tag, so they need SetChild first. Row cells go to the framing
 * object's row, and row splitting goes to the owned CGenerals.
 */
#include "trading/infrastructure/process.h"

#include "trading/infrastructure/connection_tag.h"
#include "trading/infrastructure/variant_values.h"

#include "general/framing.h"

#include "platform/fault.h"

namespace kestro {

namespace framing = qdg::framing;

namespace {

// AddParameter refuses the 32768th value with an Overflow fault; the values stored before it stay
// in the list.
constexpr qsizetype MaxStoredParameters = 32767;

// Turns a missing connection into an Object fault, so every caller below can work with a
// reference.
platform::ISocketConnection &connectionOf(platform::ISocketConnection *child)
{
    if (!child)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("The message has no connection"));
    return *child;
}

// Reads the "sid" member of the object in the connection's tag; ValidateSID and IQueueNode_ID both
// rely on it.
QVariant tagSid(platform::ISocketConnection *child)
{
    return tagMember(connectionOf(child).tag(), QStringLiteral("sid"));
}

} // namespace

CProcess::CProcess()
    : m_generals(std::make_unique<CGenerals>())
{
}

CProcess::~CProcess() = default;

void CProcess::DefineProcessByCommand(qint16 ProcessLogLevel, const QString &Cmd)
{
    m_text = Cmd;
    m_processLogLevel = ProcessLogLevel;
    m_tokenId = m_protocol.TokenID(Cmd);
    m_commandSid = m_protocol.RequestSID(Cmd);
    // For an unknown token the list is cleared rather than parsed and the description is not
    // rebuilt, so ProcessDescription still shows the previous message.
    if (m_tokenId != UNDEFINED) {
        ParseParameters(m_text);
        if (MustLog())
            DescribeProcess();
    } else {
        m_params.clear();
    }
}

void CProcess::DefineResponseByToken(qint16 ProcessLogLevel, qint32 Token, const QStringList &Params)
{
    // The command session id is not touched here, so CommandSID and ValidateSID still refer to the
    // last received command.
    QString text = m_protocol.Response(Token, Params);
    m_tokenId = TokensEnum(Token);
    m_processLogLevel = ProcessLogLevel;
    m_text = std::move(text);
    if (MustLog()) {
        // Read without the terminator, so the last parameter is not taken with it.
        ParseParameters(QStringView(m_text).chopped(framing::MessageEnd.size()));
        DescribeProcess();
    }
}

void CProcess::DefineRequestByToken(qint32 sid, qint16 ProcessLogLevel, qint32 Token, const QStringList &Params)
{
    // The framing object is given sid before Request builds the text; nothing is parsed or
    // described for a request.
    m_protocol.SetSid(sid);
    QString text = m_protocol.Request(Token, Params);
    m_tokenId = TokensEnum(Token);
    m_processLogLevel = ProcessLogLevel;
    m_text = std::move(text);
}

void CProcess::ParseParameters(QStringView text)
{
    m_params.clear();
    // A parameter whose own text is the missing-parameter marker ends the list there.
    framing::forEachParameter(text, [this](QStringView value) {
        if (value == framing::InvalidParameter)
            return false;
        // Each value goes through the cap in AddParameter, so an over-long message faults part way
        // through the list.
        AddParameter(value.toString());
        return true;
    });
}

void CProcess::AddParameter(const QString &value)
{
    if (m_params.size() >= MaxStoredParameters)
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("A message holds at most %1 parameters").arg(MaxStoredParameters));
    m_params.append(value);
}

void CProcess::DescribeProcess()
{
    m_publicLabel = m_protocol.TokenPublicDesc(m_tokenId);
    QStringList entries;
    entries.reserve(m_params.size());
    // Numbering starts at 1 to match ParameterValue: the values EUR and 1.5 give "P1=(EUR) ,
    // P2=(1.5)".
    for (qsizetype i = 0; i < m_params.size(); ++i)
        entries.append(QStringLiteral("P%1=(%2)").arg(i + 1).arg(m_params[i]));
    m_parameterListing = entries.join(QStringLiteral(" , "));
}

QString CProcess::ProcessDescription() const
{
    return u'\'' + m_publicLabel + QStringLiteral("' ") + m_parameterListing;
}

QString CProcess::SessionDescription(const platform::ISocketConnection &Child) const
{
    return m_protocol.SessionDescription(Child);
}

bool CProcess::ValidateSID() const
{
    // The tag is read before the session id is checked, so a missing connection or sid member
    // faults even when the command has no session id. Comparing as doubles lets any numeric
    // variant match: a tag sid of 42.0 equals a command sid of 42.
    const QVariant sid = tagSid(m_child.get());
    if (m_commandSid == framing::NoSessionId || m_commandSid == -1)
        return false;
    bool ok = false;
    const double value = sid.toDouble(&ok);
    if (!ok)
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("The connection's sid is not a number"));
    return value == double(m_commandSid);
}

QString CProcess::IQueueNode_ID() const
{
    return valueText(tagSid(m_child.get()));
}

QString CProcess::IQueueNode_toString() const
{
    return QStringLiteral("From: ") + connectionOf(m_child.get()).peerAddress() + QStringLiteral(" Process:")
        + ProcessDescription();
}

QString CProcess::ParameterValue(qint16 Index, bool PutDefaultValue, const QString &DefaultValue) const
{
    // The upper bound is tested first: with three parameters, Index 4 gives the default or the
    // marker, while Index 0 or below faults.
    if (Index > Parameters())
        return PutDefaultValue ? DefaultValue : m_protocol.InvalidParameter();
    if (Index < 1)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Parameter index %1 is below 1").arg(Index));
    return m_params[Index - 1];
}

SendResultEnum CProcess::Send(platform::ISocketConnection *Child) const
{
    try {
        platform::ISocketConnection &connection = connectionOf(Child);
        // A connection with local port 0 is reported without anything being sent.
        if (connection.localPort() == 0)
            return SendResultEnum::SentFailedZeroPort;
        connection.send(m_text);
        return SendResultEnum::SentSuccessfully;
    } catch (const std::exception &) {
        return SendResultEnum::SentFailedError;
    }
}

void CProcess::SplitOrderAuditRow(QString OrderRow, QString &Client, QString &Account, QString &OrType, QString &OrID,
                                  QString &OrStatus, QString &OrIoID, QString &OrCpIoID, QString &vTime,
                                  QString &OrNewBuy, QString &OrNewSell, QString &OrAmount, QString &OrCur,
                                  QString &OrOldBuy, QString &OrOldSell, QString &OrBuySell, QString &Comment) const
{
    // The row is moved into CGenerals, which fills the output arguments; the three splitters here
    // only forward.
    m_generals->SplitOrderAuditRow(std::move(OrderRow), Client, Account, OrType, OrID, OrStatus, OrIoID, OrCpIoID,
                                   vTime, OrNewBuy, OrNewSell, OrAmount, OrCur, OrOldBuy, OrOldSell, OrBuySell,
                                   Comment);
}

void CProcess::SplitPosRow(QString rData, qint32 &vClient, qint32 &vAccount, qint32 &Ticket, QString &PosTime,
                           OperationTypeEnum &BuySell, double &lots, qint32 &vCur, double &Price, QString &SLDesc,
                           QString &TPDesc, qint16 &Checked, double &OriginalAllLots, QString &SymName,
                           double &OpenInt, QString &OpenMethod, QString &OpenNote) const
{
    m_generals->SplitPosRow(std::move(rData), vClient, vAccount, Ticket, PosTime, BuySell, lots, vCur, Price, SLDesc,
                            TPDesc, Checked, OriginalAllLots, SymName, OpenInt, OpenMethod, OpenNote);
}

void CProcess::SplitOrderRow(QString OrderRow, QString &vOrder, QString &vTime, QString &vBuySell, QString &vLots,
                             QString &vCur, QString &vPrice, QString &vOpCpLoST, QString &vCpIoID, QString &vSL,
                             QString &vTP, QString &vStatus, QString &vNote) const
{
    m_generals->SplitOrderRow(std::move(OrderRow), vOrder, vTime, vBuySell, vLots, vCur, vPrice, vOpCpLoST, vCpIoID,
                              vSL, vTP, vStatus, vNote);
}

CRow &CProcess::row() const
{
    // The framing object keeps its row for as long as the message lives.
    return *m_protocol.RowString();
}

QString CProcess::RowStringDelimiter() const
{
    return row().Delimiter();
}

void CProcess::AddRowString(const QString &Row)
{
    row().Add(Row);
}

qint32 CProcess::RowCellsCount() const
{
    return row().Count();
}

QString CProcess::RowCell(qint32 Index) const
{
    return row().Item(Index);
}

} // namespace kestro
