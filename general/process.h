#pragma once
// CProcess: one message of the session exchange. It parses a received command into token id,
// session id and parameters, or builds a request/response text; sends it over a connection;
// reads the cells of one result row; and passes the stream splitting through to its framing.
// It can wait in a CQueue as an IQueueNode.

#include "general/message_reader.h"
#include "general/protocol.h"
#include "general/queue.h"
#include "general/secure.h"
#include "platform/socket_connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qdg {

// Both failures share the value 2: callers only tell success from failure.
enum class SendResultEnum { SentSuccessfully = 1, SentFailedZeroPort = 2, SentFailedError = 2 };

class CProcess : public IQueueNode
{
public:
    static constexpr qsizetype MaxParameters = CDataProtocol::MaxParameters;
    static constexpr qsizetype MaxResultValues = 30;

    CProcess();
    CProcess(const CProcess &) = delete;
    CProcess &operator=(const CProcess &) = delete;

    // The message's own connection (used by ValidateSID, SendResult and the queue-node members).
    std::shared_ptr<platform::ISocketConnection> Child() const { return m_child; }
    void SetChild(std::shared_ptr<platform::ISocketConnection> child) { m_child = std::move(child); }

    // Parses a received command (one message without its terminator). An unknown token gives
    // TokenID() 0 and no parameters.
    void DefineProcessByCommand(qint16 processLogLevel, const QString &cmd);
    // The same for a message read in place (Reader()), with the same results, without copying
    // it: its parameters stay views of the message until the next define operation, so the
    // message must stay valid while this object is read (until the next receipt).
    void DefineProcessByMessage(qint16 processLogLevel, const framing::ReadMessage &message);
    // Builds a request with session id vSID / a response. params are p1 ... p50: stored and
    // written up to the first "!&NS&!". A written parameter holding "+3!" or "G)_", or more than
    // 50 entries, raise platform::Fault (InvalidArgument) and leave the message as it was.
    void DefineRequestByToken(qint32 vSID, qint16 processLogLevel, qint16 token, const QStringList &params);
    void DefineResponseByToken(qint16 processLogLevel, qint16 token, const QStringList &params);

    // The command's session id is set (not -100 or -1) and equals the "SID" of the object in the
    // connection's tag (a QObject property or a map entry). Faults without connection or SID.
    bool ValidateSID() const;
    qint32 CommandSID() const { return m_commandSid; }
    // "'label' P1=(v1) , P2=(v2)": the last description built (see SetSystemLogLevel).
    QString ProcessDescription() const;

    // Queue-node members: the tag's "SID" as text; "From:<peer> Process:<command>". Both fault
    // without a connection.
    QString IQueueNode_ID() const;
    QString IQueueNode_toString() const;
    QString ID() const override { return IQueueNode_ID(); }
    QString toString() const override { return IQueueNode_toString(); }

    qint16 TokenID() const { return m_tokenId; }
    qint16 Parameters() const { return qint16(m_paramSpans.size()); }
    // Parameter index, counted from 1; "%$#InVaLID" beyond the count; platform::Fault
    // (Subscript) below 1.
    QString ParameterValue(qint16 index) const;

    // Sends the message text over child. Never throws: local port 0 or any failure give 2.
    SendResultEnum Send(platform::ISocketConnection *child) const;

    // Descriptions are built when SystemLogLevel() >= the level given to a define operation.
    qint16 SystemLogLevel() const { return m_systemLogLevel; }
    void SetSystemLogLevel(qint16 level) { m_systemLogLevel = level; }

    // Loads one result row ("R,@" between cells); RowCell counts from 1 and faults outside.
    void DifineRow(const QString &row);
    qint16 RowCellsCount() const;
    QString RowCell(qint16 index) const;

    // Forwarded to the framing object.
    qint32 SID() const { return m_protocol.SID(); }
    void SetSID(qint32 sid) { m_protocol.SetSID(sid); }
    void ClearBuffer() { m_protocol.ClearBuffer(); }
    std::shared_ptr<const ITokens> Tokens() const { return m_protocol.Tokens(); }
    void SetTokens(std::shared_ptr<const ITokens> tokens) { m_protocol.SetTokens(std::move(tokens)); }
    qint32 SplitBuffer(const QString &recievedBuffer, QStringList &rows)
    {
        return m_protocol.SplitBuffer(recievedBuffer, rows);
    }
    // The received stream read in place; ClearBuffer empties it too.
    framing::MessageReader &Reader() { return m_protocol.Reader(); }

    static QString ParameterDefaultValue() { return CDataProtocol::ParameterDefaultValue(); }
    bool HasTheseParameters(qint16 parameters) const { return Parameters() == parameters; }

    // Builds a RESULT_TOKEN response of up to 30 values and sends it over Child(); the send
    // result is not reported.
    void SendResult(const QStringList &values);

    // "<SID> peer(localPort)" for logs; empty text when anything fails.
    static QString SessionDescriptions(const platform::ISocketConnection *child);

private:
    friend class ProcessProbe; // test access to the kept buffers

    bool MustLog() const { return m_systemLogLevel >= m_processLogLevel; }
    // A request when requestSid is given, else a response.
    void DefineMessage(std::optional<qint32> requestSid, qint16 processLogLevel, qint16 token, const QStringList &params);
    // Parsing a received command: begin with its text, take each "G)_" position in order,
    // finish with the marks of the message.
    void BeginReceived(qint16 processLogLevel, QStringView text);
    void TakeParameterMark(qsizetype mark)
    {
        EndReceivedValue(mark);
        m_valueStart = mark + framing::ParameterMark.size();
    }
    void FinishReceived(const framing::MessageMarks &marks);
    void EndReceivedValue(qsizetype end)
    {
        // A parameter whose own text is the missing-parameter marker ends the list there.
        if (m_valueStart < 0 || m_listEnded)
            return;
        const qsizetype size = end - m_valueStart;
        if (size == framing::InvalidParameter.size()
            && m_received.sliced(m_valueStart, size) == framing::InvalidParameter)
            m_listEnded = true;
        else
            m_paramSpans.push_back(Span{m_valueStart, size});
    }
    void ClearParameters();
    // Stores a value (appended to the parameter text).
    void AddParameter(QStringView value);
    // Stores the value that already sits in the parameter text at start.
    void AddParameterSpan(qsizetype start, qsizetype size);
    QStringView StoredParameter(qsizetype i) const;
    void DescribeProcess();
    void AddRandomParameters();
    static QString RandomText();

    // Parameter values are kept as spans of one text: the received command itself when parsing
    // (no copy per value), the built message text (in m_paramText) when building.
    struct Span
    {
        qsizetype start;
        qsizetype size;
    };
    QString m_paramText;
    bool m_paramsInCommand = false;
    // The received command the parameter spans refer to: m_command, or a message read in place.
    QStringView m_received;
    bool m_receivedInPlace = false;
    // While parsing: the start of the value in progress (-1 before the first "G)_"), and
    // whether the list has ended at a missing-parameter marker.
    qsizetype m_valueStart = -1;
    bool m_listEnded = false;
    std::vector<Span> m_paramSpans;
    std::shared_ptr<platform::ISocketConnection> m_child;
    QString m_command;
    qint16 m_tokenId = 0;
    qint32 m_commandSid = framing::NoSessionId;
    CDataProtocol m_protocol;
    QString m_publicLabel;
    QString m_parameterListing;
    QString m_messageText;
    qint16 m_systemLogLevel = 0;
    qint16 m_processLogLevel = 0;
    CSecure m_coder;
};

} // namespace qdg
