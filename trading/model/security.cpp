/*
 * Keeps a user's privilege flags. UserHasThesePrivs rebuilds them from a comma list and notifies
 * listeners, and UserHasPriv reads one flag. Both raise the same Subscript fault for an id outside
 * the table.
 */
#include "trading/model/security.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QStringList>

namespace kestro {

namespace {

[[noreturn]] void privilegeOutOfRange(qint64 id)
{
    throw platform::Fault(platform::FaultKind::Subscript,
                          QStringLiteral("Privilege %1 is outside 1 to %2").arg(id).arg(CSecurity::MaxPriv));
}

} // namespace

void CSecurity::UserHasThesePrivs(const QString &PrivsArr)
{
    // Cleared first so that ids missing from the new list lose their flag.
    m_privs.fill(false);
    if (!PrivsArr.isEmpty()) {
        for (const QString &element : PrivsArr.split(QLatin1Char(','))) {
            const qint32 id = platform::roundToInt32(platform::leadingNumber(element));
            if (id < 1 || id > MaxPriv)
                privilegeOutOfRange(id);
            // Ids start at 1 and indexes at 0, so id 5 sets m_privs[4].
            m_privs[size_t(id - 1)] = true;
        }
    }
    ExecuteSecurityPrivs.raise();
}

bool CSecurity::UserHasPriv(PrivsEnum vPriv) const
{
    if (vPriv == NonePriv)
        return true;
    if (vPriv < 1 || vPriv > MaxPriv)
        privilegeOutOfRange(vPriv);
    return m_privs[size_t(vPriv - 1)];
}

} // namespace kestro
