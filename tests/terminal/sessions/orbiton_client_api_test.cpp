// The terminal's forwarder over a real API object on the fake runtime.

#include "terminal/sessions/orbiton_client_api.h"

#include "client_api/facade/client_api.h"
#include "platform/fault.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/symbol_list_row.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace marvane {

namespace {

// What the forwarder tells its listener.
struct Heard final : ClientApiListener
{
    std::vector<orbiton::WaitingModeEnum> modes;
    const orbiton::COOpenPosition *position = nullptr;
    std::vector<double> figures;

    void WaitingMode(orbiton::WaitingModeEnum mode) override { modes.push_back(mode); }
    void NewOpenPosition(const orbiton::COOpenPosition &pos) override { position = &pos; }
    void SummariesChanged(double b, double f, double c, double e, double m, double l, double x) override
    {
        figures = {b, f, c, e, m, l, x};
    }
};

TEST(OrbitonClientApiTest, ForwardsCallsAndTellsItsListener)
{
    testsupport::FakeRuntime fake;
    const ClientApiFactory factory = orbitonClientApiFactory();
    std::unique_ptr<ClientApi> made = factory(fake.runtime());
    ASSERT_TRUE(made);
    auto &seam = dynamic_cast<OrbitonClientApi &>(*made);
    orbiton::COrbitonClientAPI &api = seam.apiObject();
    Heard heard;
    seam.setListener(&heard);

    // A request: the login goes out over the runtime's connections, its waiting mode comes back.
    const std::vector<orbiton::WaitingModeEnum> &modes = heard.modes;
    seam.SetLoginInfo(QStringLiteral("joe"), QStringLiteral("pw"), QStringLiteral("trade.example"), 4401);
    seam.Login();
    ASSERT_EQ(fake.connectionCount(), 1u);
    EXPECT_EQ(fake.connection(0)->lastHost, "trade.example");
    EXPECT_EQ(fake.connection(0)->lastPort, 4401);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), orbiton::ConnectingMode);
    EXPECT_EQ(seam.SelectAccount(99), orbiton::InvalidAccountResult);

    // A lookup reads the API object's own table.
    testsupport::SymbolListRow row;
    auto &symbols = orbiton::ClientApiProbe::symbolsManager(api);
    ASSERT_TRUE(symbols.SymbolsRecieved(false, {row.cells()}, 1, testsupport::SymbolListRow::kColumns));
    EXPECT_EQ(seam.SymbolsCount(), 1);

    // An event carrying a value object passes the API's own view.
    orbiton::COOpenPosition view;
    orbiton::ClientApiProbe::accountsManager(api).NewOpenPosition.raise(view);
    EXPECT_EQ(heard.position, &view);

    // Plain values pass as the API raised them (summaries already rounded).
    double v[7] = {0.125, 1, 2, 3, 4, 0.03125, 5};
    orbiton::ClientApiProbe::priceRoad(api).ownSummariesChanged(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    EXPECT_EQ(heard.figures, (std::vector<double>{0.12, 1, 2, 3, 4, 0.0312, 5}));

    // Without a listener the API's events reach no one.
    seam.setListener(nullptr);
    orbiton::COOpenPosition other;
    orbiton::ClientApiProbe::accountsManager(api).NewOpenPosition.raise(other);
    EXPECT_EQ(heard.position, &view);
}

// A listener whose handlers fault, and what the seam told it of them.
struct Faulting final : ClientApiListener
{
    QStringList trapped;
    int losses = 0;

    void ConnectionState(bool connected) override
    {
        losses += connected ? 0 : 1;
        if (!connected)
            throw platform::Fault(platform::FaultKind::Object, QStringLiteral("Object variable not set"));
    }
    void NewOpenPosition(const orbiton::COOpenPosition &) override { throw std::runtime_error("bad position"); }
    void faultTrapped(const QString &fault) override { trapped << fault; }
};

// A handler's fault stays at the seam, whatever event other than the load's completion it
// handles: the listener hears of it, and the API object (here: its lost connection, which
// reconnects) goes on.
TEST(OrbitonClientApiTest, AHandlersFaultStaysAtTheSeam)
{
    testsupport::FakeRuntime fake;
    std::unique_ptr<ClientApi> made = orbitonClientApiFactory()(fake.runtime());
    auto &seam = dynamic_cast<OrbitonClientApi &>(*made);
    Faulting listener;
    seam.setListener(&listener);
    seam.SetLoginInfo(QStringLiteral("joe"), QStringLiteral("pw"), QStringLiteral("trade.example"), 4401);
    seam.Login();
    testsupport::FakeConnection &socket = *fake.connection(0);
    socket.setState(platform::StateConnected);

    EXPECT_NO_THROW(socket.setState(platform::StateClosed));
    orbiton::COOpenPosition view;
    EXPECT_NO_THROW(orbiton::ClientApiProbe::accountsManager(seam.apiObject()).NewOpenPosition.raise(view));
    EXPECT_EQ(listener.losses, 1);
    EXPECT_EQ(listener.trapped, (QStringList{"Object variable not set", "bad position"}));
    const int attempts = socket.connectCalls;
    fake.clock().advance(60000);
    EXPECT_GT(socket.connectCalls, attempts);
}

} // namespace
} // namespace marvane
