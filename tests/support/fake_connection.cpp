/*
 * Backs the fake socket with plain fields: connectTo counts calls and stores the target, send
 * appends to sent or throws a network Fault, and deliver and receive pass text through one pending
 * buffer.
 */
#include "tests/support/fake_connection.h"

#include "platform/fault.h"

namespace testsupport {

void FakeConnection::connectTo(const QString &host, int port)
{
    ++connectCalls;
    lastHost = host;
    lastPort = port;
    if (m_autoConnect)
        setState(platform::StateConnected);
    else
        setState(platform::StateConnecting);
}

QString FakeConnection::receive()
{
    // Drains the buffer, so a second call with nothing new delivered returns empty text.
    return std::exchange(m_pending, QString());
}

void FakeConnection::send(const QString &text)
{
    if (m_failSends)
        throw platform::Fault(platform::FaultKind::Network, QStringLiteral("the connection is closed"));
    sent.append(text);
}

void FakeConnection::close()
{
    ++closeCalls;
    setState(platform::StateClosed);
}

void FakeConnection::setState(int state)
{
    m_state = state;
    stateChanged.raise();
}

void FakeConnection::deliver(const QString &text)
{
    m_pending += text;
    received.raise();
}

} // namespace testsupport
