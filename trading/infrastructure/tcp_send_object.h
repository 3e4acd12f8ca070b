#pragma once
// One text waiting in the send queue of the trading library's TCP client.

#include "trading/infrastructure/queue.h"
#include "trading/infrastructure/safe_object.h"

#include <QString>

namespace kestro {

class CTCPSendObject : public ISafeObject, public IQueueNode
{
public:
    QString SendText() const { return m_sendText; }
    void SetSendText(const QString &text) { m_sendText = text; }

    // The queue asks nothing of its nodes: both are empty text.
    QString ID() const override { return {}; }
    QString toString() const override { return {}; }
    // Holds no objects.
    void Deallocate() override {}

private:
    QString m_sendText;
};

} // namespace kestro
