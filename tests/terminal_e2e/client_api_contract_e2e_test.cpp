// The terminal's tests stand the scripted FakeClientApi in for the real client API. The same
// call sequences run here on both, the real one over the simulated broker, and what each shows
// (the events and their order, raised during a call or after it, what a held symbol view reads)
// must be the same. Where the fake plays the broker's part (its symbols, the price), the
// scripting says so.

#include "platform/fault.h"
#include "terminal/sessions/client_api_listener.h"
#include "terminal/sessions/orbiton_client_api.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/fake_runtime.h"
#include "platform/qt_socket_connection.h"
#include "tests/support/spin.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/terminal/fake_client_api.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using marvane::ClientApi;

// One API object under test and the broker's part around it.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual ClientApi *api() = 0;
    // The server's answers after a login, until the data are loaded.
    virtual void serveLogin() = 0;
    // A price of EURUSD pushed to the session.
    virtual void servePrice() = 0;
    virtual void destroy() = 0;
    // Runs the loop until done() holds (or a time limit).
    virtual bool settle(const std::function<bool()> &done) = 0;
    // Lets the loop handle what is on its way.
    virtual void pause() = 0;
};

class RealSubject final : public Subject
{
public:
    RealSubject() : broker(terminale2e::brokerData())
    {
        EXPECT_TRUE(broker.listen());
        platform::Runtime over = runtime.runtime();
        over.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        object = std::make_unique<marvane::OrbitonClientApi>(over);
        object->SetLoginInfo("alice", "ALICE1", "127.0.0.1", broker.port());
    }
    ClientApi *api() override { return object.get(); }
    void serveLogin() override {}
    void servePrice() override { broker.pushAll(kestro::MARKET_DATA_TOKEN, {"10:00:01,2,1.1012,1.1015"}); }
    void destroy() override { object.reset(); }
    bool settle(const std::function<bool()> &done) override
    {
        testsupport::spinUntil(done, 5000);
        pause();
        return done();
    }
    void pause() override { testsupport::spinUntil([] { return false; }, 150); }

    testsupport::TempDataFolder folder; // the API's log goes here
    testsupport::SimulatedBroker broker;
    testsupport::FakeRuntime runtime;
    std::unique_ptr<marvane::OrbitonClientApi> object;
};

class FakeSubject final : public Subject
{
public:
    FakeSubject() : object(std::make_unique<testsupport::FakeClientApi>()) {}
    ClientApi *api() override { return object.get(); }
    void serveLogin() override
    {
        object->addSymbol(1, "USD", 1, 1, 2);
        object->addSymbol(2, "EURUSD", 1.1, 1.1003);
        object->addSymbol(3, "GOLD", 2000.5, 2001, 2);
        object->raise().SymbolsLoaded();
        object->raise().AllDataAreLoaded();
    }
    void servePrice() override
    {
        if (const auto symbol = object->SymbolByName("EURUSD"))
            object->raise().SymbolPricesChanged(*symbol);
    }
    void destroy() override { object.reset(); }
    bool settle(const std::function<bool()> &done) override
    {
        pause();
        return done();
    }
    void pause() override
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<testsupport::FakeClientApi> object;
};

// What a sequence shows: one line per observation. It listens to the API object for its own life.
class Recorder final : public marvane::ClientApiListener
{
public:
    explicit Recorder(ClientApi &api) : m_api(api) { m_api.setListener(this); }
    ~Recorder() { m_api.setListener(nullptr); }
    // The events since the last take.
    QStringList take() { return std::exchange(m_events, {}); }
    // Whether that event came since the last take.
    bool came(const QString &event) const { return m_events.contains(event); }
    // Whether the last mode reported is the wait for an answer.
    bool waiting() const { return m_mode == orbiton::WaitingMode; }

    void ConnectionState(bool up) override { m_events << QStringLiteral("ConnectionState(%1)").arg(up); }
    void WaitingMode(orbiton::WaitingModeEnum mode) override
    {
        m_mode = mode;
        const QString text = QStringLiteral("WaitingMode(%1)").arg(int(mode));
        if (m_events.isEmpty() || m_events.last() != text) // a repeat tells nothing new
            m_events << text;
    }
    void SymbolsLoaded() override { m_events << "SymbolsLoaded"; }
    void AllDataAreLoaded() override { m_events << "AllDataAreLoaded"; }
    void SymbolPricesChanged(const orbiton::COSymbol &s) override
    {
        if (s.Name() == QLatin1String("EURUSD") && !m_events.contains("SymbolPricesChanged(EURUSD)"))
            m_events << "SymbolPricesChanged(EURUSD)";
    }

private:
    ClientApi &m_api;
    QStringList m_events;
    orbiton::WaitingModeEnum m_mode = orbiton::NormalMode;
};

QString readable(const std::optional<orbiton::COSymbol> &view)
{
    if (!view)
        return "no view";
    try {
        return "reads " + view->Name();
    } catch (const platform::Fault &f) {
        return "faults: " + f.message();
    }
}

// The sequence: login, symbols, a price, an order, Disconnect (its report after the call),
// then the end of the object with a view held. With `disconnect` false the object ends while
// logged on.
QStringList run(Subject &subject, bool disconnect)
{
    QStringList seen;
    ClientApi &api = *subject.api();
    auto recorder = std::make_unique<Recorder>(api);

    api.Login();
    subject.serveLogin();
    // Until the load is answered to the end: what comes after is compared with the script's.
    subject.settle([&] {
        return api.LogedOn() && api.SymbolByName("GOLD").has_value() && recorder->came("AllDataAreLoaded");
    });
    QStringList loginEvents = recorder->take();
    // How far the load's own events go differs between a broker and a script: the contract is
    // the connection report and that the data are loaded.
    seen << "login: " + loginEvents.filter("ConnectionState").join(' ') +
                QStringLiteral(" loaded=%1").arg(loginEvents.contains("AllDataAreLoaded"));
    seen << QStringLiteral("LogedOn=%1").arg(api.LogedOn());

    const std::optional<orbiton::COSymbol> held = api.SymbolByName("EURUSD");
    seen << "symbol: " + readable(held) + QStringLiteral(" count>0=%1").arg(api.SymbolsCount() > 0);

    subject.servePrice();
    subject.pause();
    seen << "price: " + recorder->take().filter("SymbolPrices").join(' ');

    const auto code = api.NewMarketOrder(kestro::BuyType, 2, 1, QString(), QString());
    seen << QStringLiteral("order: %1").arg(int(code));
    // Until the order is answered: a request still waiting would report its wait in Disconnect.
    subject.settle([&] { return !recorder->waiting(); });
    recorder->take();

    if (disconnect) {
        api.Disconnect();
        seen << "in Disconnect: " + recorder->take().join(' ');
        seen << QStringLiteral("LogedOn after Disconnect=%1").arg(api.LogedOn());
        subject.pause();
        seen << "after Disconnect: " + recorder->take().join(' ');
        // The account goes with the report (its lists read -1); the symbols stay.
        seen << "held after the report: " + readable(held);
        seen << QStringLiteral("after the report: symbols %1, positions %2, orders %3")
                    .arg(api.SymbolsCount())
                    .arg(api.OpenPositionsCount())
                    .arg(api.OrdersCount());
    }

    const std::optional<orbiton::COSymbol> kept = api.SymbolByName("GOLD");
    recorder.reset();
    subject.destroy();
    seen << "held after the end: " + readable(held);
    seen << "kept after the end: " + readable(kept);
    return seen;
}

TEST(ClientApiContract, TheFakeShowsWhatTheRealApiShows)
{
    for (const bool disconnect : {true, false}) {
        SCOPED_TRACE(disconnect ? "with Disconnect" : "ended while logged on");
        RealSubject real;
        const QStringList expected = run(real, disconnect);
        FakeSubject fake;
        EXPECT_EQ(run(fake, disconnect), expected);
        // The real object's own account of the sequence, for the reader of a failure.
        EXPECT_TRUE(expected.contains("login: ConnectionState(1) loaded=1")) << expected.join('\n').toStdString();
    }
}

} // namespace
