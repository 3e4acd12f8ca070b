#pragma once
// A queue node of web-service requests (token, page, address and service name). Nothing in the
// terminal creates one.

#include "general/queue.h"

#include <QString>

namespace marvane {

class CQueueNod : public qdg::IQueueNode
{
public:
    QString ID() const override { return QStringLiteral("-1"); }
    QString toString() const override { return QStringLiteral("To String"); }

    qint32 Token = 0;
    QString WSPage;
    QString NSURL;
    QString WebServiceName;
};

} // namespace marvane
