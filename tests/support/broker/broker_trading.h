#pragma once
// What the simulated broker keeps between trading requests: the requoted market orders that
// wait for the client's answer, and the next order id and ticket it hands out.

#include <QHash>
#include <QString>

namespace testsupport {

struct BrokerRequote
{
    qint32 orderId = 0;
    qint32 account = 0;
    qint32 symbol = 0;
    qint32 side = 1;
    double lots = 0;
    double oldPrice = 0;
    double newPrice = 0;
    QString tag;
};

struct BrokerTrading
{
    QHash<qint32, BrokerRequote> requotes; // by order id
    qint32 nextOrderId = 90001;
    qint32 nextTicket = 80001;
};

} // namespace testsupport
