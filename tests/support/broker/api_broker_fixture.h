#pragma once
// End-to-end fixture for the client API: an in-process simulated broker on 127.0.0.1 and API
// objects that log in to it over real TCP (platform::QtSocketConnection), with their timers and
// clock on a manual clock (testsupport::FakeRuntime) and their messages recorded by its notifier.
// Header-only, so that any test program linking OrbitonClientAPI and marvane_broker_support can
// use it.
//
//   ApiBrokerFixture env;                       // the sample data file
//   auto api = env.makeApi("alice", "s3cret");  // login values set, not logged in
//   ApiRoadLog road(*api);
//   ASSERT_TRUE(env.logIn(*api, road));         // Login, then wait for the book

#include "client_api/facade/client_api.h"
#include "platform/qt_socket_connection.h"
#include "tests/support/broker/broker_data.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/spin.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

// The committed sample data file, tests/data/sample.broker.
inline BrokerData sampleBrokerData()
{
    BrokerDataResult read = readBrokerDataFile(QStringLiteral(MARVANE_SAMPLE_BROKER));
    EXPECT_TRUE(read.data) << read.error.toStdString();
    return read.data.value_or(BrokerData{});
}

// The names of the login and load events of one API object, in the order raised, with
// ConnectionState written as "ConnectionState(True)" or "ConnectionState(False)".
class ApiRoadLog
{
public:
    explicit ApiRoadLog(orbiton::COrbitonClientAPI &api)
    {
        add(api.WaitingMode, [this](qdc::WaitingModeEnum &) { entries << QStringLiteral("WaitingMode"); });
        add(api.InvalidUsernamePassword, [this] { entries << QStringLiteral("InvalidUsernamePassword"); });
        add(api.ConnectionState, [this](bool &up) {
            entries << (up ? QStringLiteral("ConnectionState(True)") : QStringLiteral("ConnectionState(False)"));
        });
        add(api.SessionDisconnected, [this] { entries << QStringLiteral("SessionDisconnected"); });
        add(api.SymbolsLoaded, [this] { entries << QStringLiteral("SymbolsLoaded"); });
        add(api.AllDataAreLoaded, [this] { entries << QStringLiteral("AllDataAreLoaded"); });
        add(api.OpenPositionsLoaded, [this] { entries << QStringLiteral("OpenPositionsLoaded"); });
        add(api.PendingOrdersLoaded, [this] { entries << QStringLiteral("PendingOrdersLoaded"); });
    }

    bool has(const QString &name) const { return entries.contains(name); }
    qsizetype count(const QString &name) const { return entries.count(name); }
    // The entries without the WaitingMode ones, which come and go with every request.
    QStringList road() const
    {
        QStringList out;
        for (const QString &e : entries)
            if (e != QLatin1String("WaitingMode"))
                out << e;
        return out;
    }

    QStringList entries;

private:
    template <typename... Args, typename Fn>
    void add(platform::Event<Args...> &event, Fn fn)
    {
        m_connections.push_back(std::make_shared<typename platform::Event<Args...>::ScopedConnection>(event.connect(fn)));
    }
    std::vector<std::shared_ptr<void>> m_connections;
};

class ApiBrokerFixture
{
public:
    explicit ApiBrokerFixture(BrokerData data = sampleBrokerData()) : broker(std::move(data))
    {
        EXPECT_TRUE(broker.listen());
    }

    // The fake runtime with real sockets.
    platform::Runtime runtime()
    {
        platform::Runtime r = fake.runtime();
        r.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        return r;
    }

    // An API object for user on this broker; logging in is left to the test.
    std::unique_ptr<orbiton::COrbitonClientAPI> makeApi(const QString &user, const QString &password)
    {
        auto api = std::make_unique<orbiton::COrbitonClientAPI>(runtime());
        api->SetLoginInfo(user, password, QStringLiteral("127.0.0.1"), broker.port());
        return api;
    }

    // Runs the event loop until done() holds; false (with the broker's transcript printed) when
    // it did not in a generous real-time limit.
    bool waitFor(const std::function<bool()> &done)
    {
        if (spinUntil(done))
            return true;
        ADD_FAILURE() << "broker transcript:\n" << broker.transcript().join('\n').toStdString();
        return false;
    }
    // Logs api in and waits until its book is loaded (PendingOrdersLoaded, as road records it).
    bool logIn(orbiton::COrbitonClientAPI &api, const ApiRoadLog &road)
    {
        const qsizetype before = road.count(QStringLiteral("PendingOrdersLoaded"));
        api.Login();
        return waitFor([&] { return road.count(QStringLiteral("PendingOrdersLoaded")) > before; });
    }
    // Runs the event loop a little, for asserting that something does not happen.
    void settle(int ms = 200)
    {
        spinUntil([] { return false; }, ms);
    }
    // The session's automatic re-login waits on the manual clock: let that time pass.
    void passReconnectDelay() { fake.clock().advance(6000); }

    FakeRuntime fake;
    SimulatedBroker broker;
};

} // namespace testsupport
