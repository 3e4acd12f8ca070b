#pragma once
// Result handlers and their dispatch. The client API implements IClientServer for each of its
// handlers and registers them with the session; the session's CClientServerManager gives every
// handler the request relay it sends through, and hands each result to the first handler that
// claims the token of the request it answers.
//
// Value arrays cross this boundary 0-based: element i of ParamVals is value i + 1, and
// DataArray[row][cell] is row row + 1, cell cell + 1. The receiver gets its own copy.

#include "general/event_manager.h"
#include "platform/event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qdg {
class CProcess;
}

namespace qdc {

// The rows of a multi-row result; every row has as many cells as the first one.
using ResultRows = QList<QStringList>;

class IClientServer
{
public:
    virtual ~IClientServer();
    // A one-row result for a request with CallerToken: Parameters values.
    virtual void OneRowResultreceived(qint16 CallerToken, qint16 Parameters, const QStringList &ParamVals);
    // A multi-row result. NoRows: the server had none (DataArray empty, Results and Parameters
    // 0). Otherwise Results rows; Parameters is the cell count of the last row as received.
    virtual void MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const ResultRows &DataArray,
                                          qint32 Results, qint16 Parameters);
    // True when this handler takes the results of requests with vToken. This base claims none.
    virtual bool HasThisToken(qint16 vToken);
    // The relay through which the handler sends its requests (RequestFromServer). It stays
    // usable after the session is gone; requests sent then go nowhere.
    virtual void SetEventManager(std::shared_ptr<qdg::CEventManager> vEventManager);
};

// The registered handlers, in registration order. Positions count from 1.
class CClientServerObjects
{
public:
    using Handlers = std::vector<std::shared_ptr<IClientServer>>;

    std::shared_ptr<IClientServer> Add(std::shared_ptr<IClientServer> obj);
    // Nothing for a position outside 1 ... Count().
    std::shared_ptr<IClientServer> Item(qint32 index) const;
    qint32 Count() const { return qint32(m_children.size()); }
    // Does nothing for a position outside 1 ... Count().
    void Remove(qint32 index);
    Handlers::const_iterator begin() const { return m_children.begin(); }
    Handlers::const_iterator end() const { return m_children.end(); }
    const Handlers &Children() const { return m_children; }

private:
    Handlers m_children;
};

class CClientServerManager
{
public:
    CClientServerManager();
    ~CClientServerManager();
    CClientServerManager(const CClientServerManager &) = delete;
    CClientServerManager &operator=(const CClientServerManager &) = delete;

    // Gives the handler the request relay, then registers it.
    void AddClientServerObject(std::shared_ptr<IClientServer> vObject);
    // Hands the parsed result message to the handler of CallerToken, if any.
    void OneRowResultreceived(qint16 CallerToken, const qdg::CProcess &Process);
    // The values of a parsed message, in order.
    QStringList GenerateParamsArr(const qdg::CProcess &Process) const;
    // Splits each row text into cells and hands the table to the handler of CallerToken.
    // A row with more cells than the first raises platform::Fault (Subscript).
    void MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const QStringList &Rows);
    void SetSID(qint32 sid);
    // The session's receive message object; not owned, it outlives the manager.
    void SetDataProtocol(qdg::CProcess *process) { m_dataProtocol = process; }

    // A handler's request: token and p1 ... p50.
    platform::Event<qint16, const QStringList &> RequestFromServer;

private:
    std::shared_ptr<IClientServer> FindObjectByToken(qint16 token) const;
    qdg::CProcess &DataProtocol() const;

    CClientServerObjects m_oObjects;
    std::shared_ptr<qdg::CEventManager> m_oEventManager = std::make_shared<qdg::CEventManager>();
    platform::Event<qint16 &, QStringList &>::ScopedConnection m_relay;
    qdg::CProcess *m_dataProtocol = nullptr;
};

} // namespace qdc
