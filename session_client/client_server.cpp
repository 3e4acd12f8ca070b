/*
 * Gives IClientServer do-nothing defaults, keeps the registered handlers in a 1-based list, and
 * routes parsed results to the first handler whose HasThisToken answers true. The manager owns one
 * CEventManager that it shares with every handler. Its ERequestFromServer is relayed to
 * RequestFromServer through m_relay, a scoped connection dropped with the manager. SetDataProtocol
 * must run before any result with values or rows arrives, since DataProtocol faults while no
 * message object is set.
 */
#include "session_client/client_server.h"

#include "general/process.h"
#include "platform/fault.h"

namespace qdc {

IClientServer::~IClientServer() = default;

void IClientServer::OneRowResultreceived(qint16, qint16, const QStringList &) {}

void IClientServer::MultiRowsResultsreceived(qint16, bool, const ResultRows &, qint32, qint16) {}

bool IClientServer::HasThisToken(qint16)
{
    return false;
}

void IClientServer::SetEventManager(std::shared_ptr<qdg::CEventManager>) {}

std::shared_ptr<IClientServer> CClientServerObjects::Add(std::shared_ptr<IClientServer> obj)
{
    m_children.push_back(obj);
    return obj;
}

std::shared_ptr<IClientServer> CClientServerObjects::Item(qint32 index) const
{
    // Item(1) is m_children[0]. Zero, negatives and Count() + 1 all give null.
    if (index < 1 || index > Count())
        return nullptr;
    return m_children[size_t(index - 1)];
}

void CClientServerObjects::Remove(qint32 index)
{
    if (index >= 1 && index <= Count())
        m_children.erase(m_children.begin() + (index - 1));
}

// This relies on m_oEventManager being declared before m_relay, so the shared manager exists when
// the relay connects to it.
CClientServerManager::CClientServerManager()
    : m_relay(m_oEventManager->ERequestFromServer.connect(
          [this](qint16 &tkn, QStringList &params) { RequestFromServer.raise(tkn, params); }))
{
}

// The relay is disconnected here, so a handler that outlives the session sends into nothing.
CClientServerManager::~CClientServerManager() = default;

void CClientServerManager::AddClientServerObject(std::shared_ptr<IClientServer> vObject)
{
    if (!vObject)
        return;
    // The relay is handed over before registration, so a handler is never found by token without
    // it.
    vObject->SetEventManager(m_oEventManager);
    m_oObjects.Add(std::move(vObject));
}

std::shared_ptr<IClientServer> CClientServerManager::FindObjectByToken(qint16 token) const
{
    // Registration order decides: when two handlers claim the same token, the earlier one gets
    // every result.
    for (const auto &handler : m_oObjects) {
        if (handler->HasThisToken(token))
            return handler;
    }
    return nullptr;
}

qdg::CProcess &CClientServerManager::DataProtocol() const
{
    if (!m_dataProtocol)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("the result dispatch has no message object"));
    return *m_dataProtocol;
}

QStringList CClientServerManager::GenerateParamsArr(const qdg::CProcess &Process) const
{
    QStringList values;
    const qint16 count = Process.Parameters();
    values.reserve(count);
    // Positions count from 1, so value 1 lands at index 0.
    for (qint16 i = 1; i <= count; ++i)
        values.append(DataProtocol().ParameterValue(i));
    return values;
}

void CClientServerManager::OneRowResultreceived(qint16 CallerToken, const qdg::CProcess &Process)
{
    // The values are built only for a handler that takes them.
    if (const auto handler = FindObjectByToken(CallerToken)) {
        const QStringList values = GenerateParamsArr(Process);
        handler->OneRowResultreceived(CallerToken, qint16(values.size()), values);
    }
}

void CClientServerManager::MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const QStringList &Rows)
{
    const auto handler = FindObjectByToken(CallerToken);
    ResultRows table;
    qint16 lastCells = 0;
    // A NoRows result or an empty list builds no table and never touches DataProtocol, so it works
    // with no message object set.
    if (!NoRows && !Rows.isEmpty()) {
        qdg::CProcess &cells = DataProtocol();
        // The first row is split alone, once, to fix width, the cell count every row is padded to.
        cells.DifineRow(Rows.first());
        const qint16 width = cells.RowCellsCount();
        table.reserve(Rows.size());
        for (const QString &row : Rows) {
            cells.DifineRow(row);
            lastCells = cells.RowCellsCount();
            // A longer row faults and a shorter one is padded. For example, with width 3, a row of
            // 2 cells gives cells 1 and 2 plus one empty string.
            if (lastCells > width)
                throw platform::Fault(platform::FaultKind::Subscript,
                                      QStringLiteral("a result row has %1 cells, the first %2").arg(lastCells).arg(width));
            QStringList line;
            line.reserve(width);
            for (qint16 c = 1; c <= lastCells; ++c)
                line.append(cells.RowCell(c));
            line.resize(width); // the cells a short row lacks stay empty
            table.append(std::move(line));
        }
    }
    // The table is built and checked even with no handler, so a too-wide row faults whether or not
    // anyone claims the token.
    if (!handler)
        return;
    // Parameters is lastCells, the last row's count before padding. Rows of 3 then 2 cells give 2,
    // not 3.
    if (NoRows)
        handler->MultiRowsResultsreceived(CallerToken, true, {}, 0, 0);
    else
        handler->MultiRowsResultsreceived(CallerToken, false, table, qint32(table.size()), lastCells);
}

void CClientServerManager::SetSID(qint32 sid)
{
    // This goes straight to the receive message object and faults when none is set.
    DataProtocol().SetSID(sid);
}

} // namespace qdc
