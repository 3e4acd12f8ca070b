#pragma once
// The trading library's message framing: writes requests and responses, splits the received
// stream into messages and reads token, session id and parameters back, with the whole token
// table inside instead of a pluggable one.

#include "trading/infrastructure/row.h"
#include "trading/infrastructure/safe_object.h"
#include "trading/infrastructure/tokens_enum.h"

#include "general/framing.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class ISocketConnection;
}

namespace kestro {

class CDataProtocol : public ISafeObject
{
public:
    // Requests and responses carry p1 to p56.
    static constexpr int MaxParameters = 56;
    using MessageNotifier = std::function<void(const QString &text)>;

    CDataProtocol();
    ~CDataProtocol() override;

    // The row object; empty after Deallocate.
    const std::shared_ptr<CRow> &RowString() const { return m_rowString; }

    // --- token table ---
    // The label of an id; "UNDEFINED" for any number that has none.
    QString TokenPublicDesc(qint32 Token) const;
    // The table entry of an index 0 to 350 (empty for an index that is no id); Subscript fault otherwise.
    QString TokenDescription(qint16 TokenID) const;
    // Id of the token string at the start of a message: the text before the first "s?<" (any
    // letter case) compared exactly with every wire string; 0 when none matches.
    TokensEnum TokenID(const QString &Cmd) const;
    QString TokenEnd() const;

    // --- stream ---
    // Appends the received text to the buffer and puts the complete messages, without their
    // terminators, into Rows[0 .. n-1], followed by one empty element; returns n. The
    // incomplete tail stays buffered.
    qint32 SplitBuffer(const QString &RecievedBuffer, QStringList &Rows);
    void ClearBuffer();

    // --- writing ---
    // Params are p1, p2, ...: the list stops at the first "!&NS&!" and a missing one counts as
    // not specified. A Subscript fault for a token outside 0 to 350; an InvalidArgument fault
    // for more than 56 parameters or a parameter holding "+3!" or "G)_" (it would split the
    // message or shift its parameters).
    QString Request(qint32 Tkn, const QStringList &Params = {}) const;
    QString Response(qint32 Tkn, const QStringList &Params = {}) const;
    QString ParamValue(const QString &p) const { return p; }

    // --- reading ---
    // Parameter n (from 1); "%$#InVaLID" when the message has no such parameter, the empty text
    // for 0, a Subscript fault for a negative n.
    QString ParameterValue(const QString &Cmd, qint32 n) const;
    // The session id of a request; -100 when the message carries none.
    qint32 RequestSID(const QString &Cmd) const;

    qint32 sid() const { return m_sid; }
    void SetSid(qint32 sid) { m_sid = sid; }

    QString ErrorMsg(qint32 err) const;
    QString InvalidParameter() const;
    QString ParameterDefaultValue() const;

    // True when Cmd begins with the wire string of LOGIN_TOKEN or GENERATE_DEMO_ACCOUNT.
    bool IsValidFirstCommand(const QString &Cmd) const;
    // "<sid> peer(port)" of a connection whose tag holds an object with a "sid" member.
    // Faults reach the caller.
    QString SessionDescription(const platform::ISocketConnection &Child) const;
    // Shows every non-empty table entry that equals another entry (each equal pair twice).
    void TestUniquness(const MessageNotifier &showMessage) const;

    // Lets go of the row object; a second run does nothing.
    void Deallocate() override;

private:
    friend class DataProtocolProbe; // test access to the duplicate search

    // Shows every non-empty entry of a table that equals another entry (each equal pair twice).
    static void reportDuplicates(const std::function<QString(qint32)> &entry, qint32 size,
                                 const MessageNotifier &showMessage);
    QString message(qint32 tkn, bool withSid, const QStringList &params) const;
    QString errorResponse(qint32 err) const;
    QString tokenStringOfCommand(const QString &cmd) const;

    std::shared_ptr<CRow> m_rowString;
    qint32 m_sid = -1;
    qdg::framing::FrameSplitter m_splitter;
};

} // namespace kestro
