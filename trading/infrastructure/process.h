#pragma once
// CProcess: one message of the trading library's own exchange. It parses a received command
// into token id, session id and parameters, or builds a request/response text; sends it; reads
// the cells of a row; and splits position, order and order-audit rows for the client API.
// Unlike the general library's message object, one text field holds both the received command
// and the built message, so defining one replaces the other.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/queue.h"
#include "trading/infrastructure/tokens_enum.h"

#include "platform/socket_connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kestro {

// Both failures share the value 2: callers only tell success from failure.
enum class SendResultEnum { SentSuccessfully = 1, SentFailedZeroPort = 2, SentFailedError = 2 };

class CProcess : public IQueueNode
{
public:
    static constexpr qsizetype MaxParameters = CDataProtocol::MaxParameters;

    CProcess();
    ~CProcess() override;
    CProcess(const CProcess &) = delete;
    CProcess &operator=(const CProcess &) = delete;

    std::shared_ptr<platform::ISocketConnection> Child() const { return m_child; }
    void SetChild(std::shared_ptr<platform::ISocketConnection> child) { m_child = std::move(child); }

    // Parses a received command (one message without its terminator). An unknown token gives
    // TokenID() 0 and no parameters.
    void DefineProcessByCommand(qint16 ProcessLogLevel, const QString &Cmd);
    // Builds a response of p1 ... p56. The parameter list is re-read from the built text and
    // described only when logging is due; otherwise it keeps what it held.
    void DefineResponseByToken(qint16 ProcessLogLevel, qint32 Token, const QStringList &Params = {});
    // Builds a request with session id sid. Parameters and description are left as they were.
    void DefineRequestByToken(qint32 sid, qint16 ProcessLogLevel, qint32 Token, const QStringList &Params = {});

    // The command's session id is set (not -100 or -1) and equals the "sid" of the object in the
    // connection's tag. Faults without a connection or without such a member.
    bool ValidateSID() const;
    qint32 CommandSID() const { return m_commandSid; }
    // "'label' P1=(v1) , P2=(v2)": the last description built.
    QString ProcessDescription() const;
    // "<sid> peer(localPort)" of a connection; faults reach the caller.
    QString SessionDescription(const platform::ISocketConnection &Child) const;

    // Queue-node members: the tag's "sid" as text; "From: <peer> Process:<description>".
    // Both fault without a connection.
    QString IQueueNode_ID() const;
    QString IQueueNode_toString() const;
    QString ID() const override { return IQueueNode_ID(); }
    QString toString() const override { return IQueueNode_toString(); }

    TokensEnum TokenID() const { return m_tokenId; }
    qint16 Parameters() const { return qint16(m_params.size()); }
    // Parameter Index, counted from 1. Beyond the count: DefaultValue when PutDefaultValue is
    // set, else "%$#InVaLID". A Subscript fault below 1.
    QString ParameterValue(qint16 Index, bool PutDefaultValue = false, const QString &DefaultValue = {}) const;

    // Sends the message text over Child. Never throws: local port 0 or any failure give 2.
    SendResultEnum Send(platform::ISocketConnection *Child) const;

    qint16 ProcessLogLevel() const { return m_processLogLevel; }
    void SetProcessLogLevel(qint16 level) { m_processLogLevel = level; }
    // Descriptions are built when SystemLogLevel() >= the process log level.
    qint16 SystemLogLevel() const { return m_systemLogLevel; }
    void SetSystemLogLevel(qint16 level) { m_systemLogLevel = level; }

    bool IsValidFirstCommand(const QString &Cmd) const { return m_protocol.IsValidFirstCommand(Cmd); }

    // Row splitters of CGenerals, with the same arguments.
    void SplitOrderAuditRow(QString OrderRow, QString &Client, QString &Account, QString &OrType, QString &OrID,
                            QString &OrStatus, QString &OrIoID, QString &OrCpIoID, QString &vTime,
                            QString &OrNewBuy, QString &OrNewSell, QString &OrAmount, QString &OrCur,
                            QString &OrOldBuy, QString &OrOldSell, QString &OrBuySell, QString &Comment) const;
    void SplitPosRow(QString rData, qint32 &vClient, qint32 &vAccount, qint32 &Ticket, QString &PosTime,
                     OperationTypeEnum &BuySell, double &lots, qint32 &vCur, double &Price, QString &SLDesc,
                     QString &TPDesc, qint16 &Checked, double &OriginalAllLots, QString &SymName,
                     double &OpenInt, QString &OpenMethod, QString &OpenNote) const;
    void SplitOrderRow(QString OrderRow, QString &vOrder, QString &vTime, QString &vBuySell, QString &vLots,
                       QString &vCur, QString &vPrice, QString &vOpCpLoST, QString &vCpIoID, QString &vSL,
                       QString &vTP, QString &vStatus, QString &vNote) const;

    QString ParameterDefaultValue() const { return m_protocol.ParameterDefaultValue(); }

    // Cells of a row, over the framing object's row.
    QString RowStringDelimiter() const;
    void AddRowString(const QString &Row);
    qint32 RowCellsCount() const;
    QString RowCell(qint32 Index) const;

    // Kept for the caller; the message itself never reads it.
    bool MustBeLogedOn() const { return m_mustBeLogedOn; }
    void SetMustBeLogedOn(bool value) { m_mustBeLogedOn = value; }

    // Empties the framing object's receive buffer.
    void Reset() { m_protocol.ClearBuffer(); }
    // Length of the message text (the built message or the received command) in characters.
    qint32 SentBytes() const { return qint32(m_text.size()); }

private:
    bool MustLog() const { return m_systemLogLevel >= m_processLogLevel; }
    void ParseParameters(QStringView text);
    void AddParameter(const QString &value);
    void DescribeProcess();
    CRow &row() const;

    QStringList m_params;
    std::shared_ptr<platform::ISocketConnection> m_child;
    QString m_text; // the received command or the built message
    TokensEnum m_tokenId = UNDEFINED;
    qint32 m_commandSid = -100;
    CDataProtocol m_protocol;
    QString m_publicLabel;
    QString m_parameterListing;
    qint16 m_systemLogLevel = 0;
    qint16 m_processLogLevel = 1;
    bool m_mustBeLogedOn = false;
    std::unique_ptr<CGenerals> m_generals;
};

} // namespace kestro
