#include "client_api/protocol/security.h"

#include "platform/fault.h"

namespace orbiton {

CSecurity::CSecurity()
{
    m_table.ExecuteSecurityPrivs.connect([this] { ExecuteSecurityPrivs.raise(); });
}

void CSecurity::UserHasThesePrivs(const QString &PrivsArr)
{
    m_table.UserHasThesePrivs(PrivsArr);
}

bool CSecurity::UserHasPriv(PrivsEnum vPriv) const
{
    // The trading library's table answers true for id 0 ("no privilege needed"); here no id
    // outside the table has an answer.
    if (vPriv < 1 || vPriv > kestro::CSecurity::MaxPriv)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Privilege %1 is outside 1 to %2").arg(qint32(vPriv)).arg(kestro::CSecurity::MaxPriv));
    return m_table.UserHasPriv(kestro::PrivsEnum(qint32(vPriv)));
}

} // namespace orbiton
