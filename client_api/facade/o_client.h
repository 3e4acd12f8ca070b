#pragma once
// COClient: the read-only view of one client node: id, names and type, read at every call.
// The view holds the client shared; a view that was never pointed raises an Object fault.

#include "trading/infrastructure/trading_enums.h"

#include <QString>

#include <memory>

namespace kestro {
class CClient;
}

namespace orbiton {

class COClient
{
public:
    void setClient(std::shared_ptr<kestro::CClient> value);
    qint32 ClientID() const;
    QString FirstName() const;
    QString SecondName() const;
    QString ThirdName() const;
    QString LastName() const;
    QString FullName() const;
    kestro::ClientTypeEnum ClientType() const;

private:
    const kestro::CClient &client() const;

    std::shared_ptr<kestro::CClient> m_client;
};

} // namespace orbiton
