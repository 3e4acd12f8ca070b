/*
 * Parses a received command into token id, session id and parameter spans, builds request and
 * response texts, sends them, and reads the cells of a result row. A received command is parsed in
 * three steps: BeginReceived, then TakeParameterMark for each "G)_" position in order, then
 * FinishReceived. The stored parameters are spans (start, size) into one text. While
 * m_paramsInCommand is set, that text is m_received, which is either m_command or a message the
 * reader holds in place. Otherwise it is m_paramText. ClearParameters resets this state for each
 * new message.
 */
#include "general/process.h"

#include "general/connection_tag.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QTime>

#include <random>

namespace qdg {

namespace {

// The largest qint16, since Parameters() and RowCellsCount() return the count as qint16.
constexpr qsizetype MaxStoredParameters = 32767;
// Parameter spans kept for reuse from one message to the next.
constexpr qsizetype KeptParameterSpans = 1024;

[[noreturn]] void throwTooManyParameters()
{
    throw platform::Fault(platform::FaultKind::Overflow,
                          QStringLiteral("a message holds at most %1 parameters").arg(MaxStoredParameters));
}

} // namespace

CProcess::CProcess() = default;

void CProcess::DefineProcessByCommand(qint16 processLogLevel, const QString &cmd)
{
    // A copy into the buffer kept from the last command, rather than a share of cmd: no
    // allocation and no reference counting per message.
    framing::assignInPlace(m_command, cmd);
    // The copy must be in place before it is parsed, and m_receivedInPlace false makes
    // IQueueNode_toString print m_command.
    BeginReceived(processLogLevel, m_command);
    m_receivedInPlace = false;
    const framing::MessageMarks marks =
        framing::scanMessage(m_received, [this](qsizetype mark) { TakeParameterMark(mark); });
    FinishReceived(marks);
}

void CProcess::DefineProcessByMessage(qint16 processLogLevel, const framing::ReadMessage &message)
{
    BeginReceived(processLogLevel, message.text);
    // The spans and IQueueNode_toString then refer to the reader's text, which must outlive this
    // object's use of it.
    m_receivedInPlace = true;
    for (qsizetype i = 0; i < message.parameterMarkCount; ++i)
        TakeParameterMark(message.parameterMarks[i]);
    FinishReceived(message.marks);
}

void CProcess::BeginReceived(qint16 processLogLevel, QStringView text)
{
    m_processLogLevel = processLogLevel;
    // Parameter values stay spans of the command itself.
    ClearParameters();
    // Set after ClearParameters, which resets it to false.
    m_paramsInCommand = true;
    m_received = text;
    // -1 keeps the text before the first "G)_" out of the parameters: EndReceivedValue ignores it.
    m_valueStart = -1;
    m_listEnded = false;
}

void CProcess::FinishReceived(const framing::MessageMarks &marks)
{
    const QStringView text = m_received;
    // Closes the last value at the end of the text. For "abG)_x", the mark at 2 opens a value at
    // 5, and this end at 6 gives the span {5, 1}.
    EndReceivedValue(text.size());
    m_tokenId = m_protocol.TokenID(text, marks.tokenEnd);
    m_commandSid = framing::sessionIdOf(text, marks);
    // An unknown token leaves no parameters, so Parameters() is 0.
    if (m_tokenId == 0) {
        ClearParameters();
        return;
    }
    // The parsing path pushes spans without the cap check of AddParameterSpan, so the cap is
    // checked here. The list is cut to the cap first, so Parameters() still fits a qint16 after
    // the fault.
    if (qsizetype(m_paramSpans.size()) > MaxStoredParameters) {
        m_paramSpans.resize(size_t(MaxStoredParameters));
        throwTooManyParameters();
    }
    if (MustLog())
        DescribeProcess();
}

void CProcess::DefineRequestByToken(qint32 vSID, qint16 processLogLevel, qint16 token, const QStringList &params)
{
    DefineMessage(vSID, processLogLevel, token, params);
}

void CProcess::DefineResponseByToken(qint16 processLogLevel, qint16 token, const QStringList &params)
{
    DefineMessage(std::nullopt, processLogLevel, token, params);
}

void CProcess::DefineMessage(std::optional<qint32> requestSid, qint16 processLogLevel, qint16 token,
                             const QStringList &params)
{
    // A refused parameter list leaves the message as it was.
    const qsizetype count = framing::checkedParameterCount(params, MaxParameters);
    if (requestSid)
        m_protocol.SetSID(*requestSid);
    QString text = m_protocol.MessageOfChecked(token, requestSid.has_value(), params, count);
    m_tokenId = token;
    m_processLogLevel = processLogLevel;
    // The values are kept as spans of the message text, which holds them in order just before
    // its end marker: written once, not copied again.
    ClearParameters();
    // Walks back from the end marker over each parameter and its preceding mark. With "ab", "c"
    // and three-character marks, start = N-3-5-4 = N-12. The loop then stores {N-9, 2} and {N-4,
    // 1}.
    qsizetype start = text.size() - framing::MessageEnd.size();
    for (qsizetype i = 0; i < count; ++i)
        start -= framing::ParameterMark.size() + params[i].size();
    for (qsizetype i = 0; i < count; ++i) {
        start += framing::ParameterMark.size();
        AddParameterSpan(start, params[i].size());
        start += params[i].size();
    }
    // A share of the text, taken before it is moved to m_messageText; the spans refer to it
    // because m_paramsInCommand is false here.
    m_paramText = text;
    if (MustLog())
        DescribeProcess();
    m_messageText = std::move(text);
}

void CProcess::ClearParameters()
{
    if (!m_paramText.isNull())
        m_paramText = QString();
    m_paramsInCommand = false;
    // The spans of a message with very many parameters are not kept for the next one.
    if (m_paramSpans.capacity() > KeptParameterSpans)
        m_paramSpans = std::vector<Span>();
    else
        m_paramSpans.clear();
}

void CProcess::AddParameter(QStringView value)
{
    // The new span starts where the value is appended, at the old end of m_paramText.
    const qsizetype start = m_paramText.size();
    m_paramText += value;
    AddParameterSpan(start, value.size());
}

void CProcess::AddParameterSpan(qsizetype start, qsizetype size)
{
    if (qsizetype(m_paramSpans.size()) >= MaxStoredParameters)
        throwTooManyParameters();
    m_paramSpans.push_back(Span{start, size});
}

QStringView CProcess::StoredParameter(qsizetype i) const
{
    const Span &span = m_paramSpans[size_t(i)];
    // The same span means a position in the received command or in the built text, depending on
    // m_paramsInCommand.
    return (m_paramsInCommand ? m_received : QStringView(m_paramText)).sliced(span.start, span.size);
}

void CProcess::DescribeProcess()
{
    m_publicLabel = m_protocol.TokenPublicDesc(m_tokenId);
    QStringList entries;
    entries.reserve(qsizetype(m_paramSpans.size()));
    for (qsizetype i = 0; i < qsizetype(m_paramSpans.size()); ++i)
        entries.append(QStringLiteral("P%1=(%2)").arg(i + 1).arg(StoredParameter(i)));
    m_parameterListing = entries.join(QStringLiteral(" , "));
}

QString CProcess::ProcessDescription() const
{
    return u'\'' + m_publicLabel + QStringLiteral("' ") + m_parameterListing;
}

bool CProcess::ValidateSID() const
{
    const QVariant sid = connectiontag::sid(m_child.get());
    if (m_commandSid == framing::NoSessionId || m_commandSid == -1)
        return false;
    bool ok = false;
    const double value = sid.toDouble(&ok);
    if (!ok)
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("the connection's SID is not a number"));
    // The tag's SID is compared as a number, so a text SID such as "42" matches a command SID of
    // 42.
    return value == double(m_commandSid);
}

QString CProcess::IQueueNode_ID() const
{
    return connectiontag::sidText(m_child.get());
}

QString CProcess::IQueueNode_toString() const
{
    return QStringLiteral("From:") + connectiontag::connectionOf(m_child.get()).peerAddress() + QStringLiteral(" Process:")
        + (m_receivedInPlace ? m_received : QStringView(m_command)).toString();
}

QString CProcess::ParameterValue(qint16 index) const
{
    if (index > Parameters())
        return CDataProtocol::InvalidParameter();
    if (index < 1)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("parameter index %1 is below 1").arg(index));
    return StoredParameter(index - 1).toString();
}

SendResultEnum CProcess::Send(platform::ISocketConnection *child) const
{
    try {
        platform::ISocketConnection &connection = connectiontag::connectionOf(child);
        // A connection without a local port counts as a failure and nothing is sent.
        if (connection.localPort() == 0)
            return SendResultEnum::SentFailedZeroPort;
        connection.send(m_coder.Code(m_messageText));
        return SendResultEnum::SentSuccessfully;
    } catch (const std::exception &) {
        return SendResultEnum::SentFailedError;
    }
}

void CProcess::DifineRow(const QString &row)
{
    TextSplitter &cells = m_protocol.RowString.DartStrings;
    cells.clear();
    cells.load(row);
}

qint16 CProcess::RowCellsCount() const
{
    const qsizetype count = m_protocol.RowString.DartStrings.count();
    // More cells than a qint16 can count fault instead of wrapping.
    if (count > MaxStoredParameters)
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("a row holds %1 cells").arg(count));
    return qint16(count);
}

QString CProcess::RowCell(qint16 index) const
{
    return m_protocol.RowString.DartStrings.piece(index);
}

void CProcess::SendResult(const QStringList &values)
{
    if (values.size() > MaxResultValues)
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("a result takes at most %1 values").arg(MaxResultValues));
    // Built with log level 5, so it is described only when SystemLogLevel() is at least 5.
    DefineResponseByToken(5, RESULT_TOKEN, values);
    Send(m_child.get());
}

QString CProcess::SessionDescriptions(const platform::ISocketConnection *child)
{
    try {
        const QString sid = connectiontag::sidText(child);
        return u'<' + sid + QStringLiteral("> ") + child->peerAddress() + u'(' + QString::number(child->localPort())
            + u')';
    } catch (const std::exception &) {
        return QString();
    }
}

void CProcess::AddRandomParameters()
{
    // The count is taken first: each AddParameter adds a span, so the loop appends exactly one
    // random value per parameter already stored.
    const qsizetype count = qsizetype(m_paramSpans.size());
    for (qsizetype i = 0; i < count; ++i)
        AddParameter(RandomText());
}

QString CProcess::RandomText()
{
    // Every draw reseeds from the time of day, so draws within one clock tick are equal.
    const auto draw = [] {
        std::minstd_rand generator(quint32(QTime::currentTime().msecsSinceStartOfDay()) + 1u);
        return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    };
    // draw() is in [0, 1), so the length runs from 1 to 30.
    const int length = int(draw() * 30) + 1;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QChar::fromLatin1(char(int(draw() * 150) + 35));
    return text;
}

} // namespace qdg
