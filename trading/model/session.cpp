/*
 * Builds a session with its own privilege table and message framer, joins the name parts and grows
 * the symbol list. SplitBuffer hands received text to this session's framer, which holds any
 * incomplete tail between calls.
 */
#include "trading/model/session.h"

#include "platform/socket_connection.h"
#include "trading/infrastructure/data_protocol.h"
#include "trading/model/security.h"

namespace kestro {

CSession::CSession()
    : m_security(std::make_shared<CSecurity>())
    , m_protocol(std::make_unique<CDataProtocol>())
{
}

CSession::~CSession() = default;

QString CSession::UserFullName() const
{
    const QLatin1Char blank(' ');
    return m_userFirstName + blank + m_userSecondName + blank + m_userThirdName + blank + m_userLastName;
}

void CSession::AddSymbolPriv(qint32 SymbolID)
{
    // No comma goes before the first id, so adding 7 then 9 gives "7,9".
    if (!m_symbolsPriv.isEmpty())
        m_symbolsPriv += QLatin1Char(',');
    m_symbolsPriv += QString::number(SymbolID);
}

qint32 CSession::SplitBuffer(const QString &RecievedBuffer, QStringList &Rows)
{
    return m_protocol->SplitBuffer(RecievedBuffer, Rows);
}

} // namespace kestro
