#include "terminal/sessions/client_api_managers.h"

#include "terminal/sessions/client_api_manager.h"

namespace marvane {

CClientAPIManagers::CClientAPIManagers(Terminal &terminal) : m_terminal(terminal) {}

CClientAPIManagers::~CClientAPIManagers() = default;

// Members whose behaviour later work fills in: they do nothing yet and answer empty values.
CClientAPIManagers::Session CClientAPIManagers::Add(const QString &, qint32, const QString &, const QString &, bool,
                                                    qint32, const QString &)
{
    return nullptr;
}
void CClientAPIManagers::AddToListView2(qint16, const QString &, qint32, bool) {}
CClientAPIManagers::Session CClientAPIManagers::Item(const QVariant &) const { return nullptr; }
qint32 CClientAPIManagers::Count() const { return qint32(m_sessions.size()); }
void CClientAPIManagers::Remove(const QString &) {}
void CClientAPIManagers::RClear(const QVariant &) {}
void CClientAPIManagers::Clear() {}
void CClientAPIManagers::ReArrangeList(qint16) {}
bool CClientAPIManagers::Check_Visibility(const QString &, const QString &) const { return false; }
double CClientAPIManagers::Limit_Offset(qint32) const { return 0; }
double CClientAPIManagers::Stop_Offset(qint32) const { return 0; }
void CClientAPIManagers::SellFunction() {}
void CClientAPIManagers::BuyFunction() {}
void CClientAPIManagers::Result(orbiton::CallingResultsEnum, qint32, const QString &) {}

} // namespace marvane
