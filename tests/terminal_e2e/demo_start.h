#pragma once
// The demo's start in an end-to-end test, as scripts/run makes it: the demo's data folder and
// saved accounts written into the fixture's folder, then the program's start-up on them.
//
//   TerminalBrokerFixture f(terminale2e::demoBrokerData(), false);
//   const auto accounts = terminale2e::startTheDemo(f);
//   ASSERT_TRUE(accounts && f.waitFor([&] { return terminale2e::demoLoginsEnded(f, *accounts); }));

#include "terminal/sessions/start_up.h"
#include "tests/support/terminal/demo_home.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"

#include <optional>

namespace terminale2e {

inline const QString DemoFolder = QStringLiteral(MARVANE_SOURCE_DIR "/demo");

inline testsupport::BrokerData demoBrokerData() { return brokerData(DemoFolder + "/demo.broker"); }

// The demo's saved accounts, once the program has started on them; none (the reason reported)
// when a demo file could not be read or written.
inline std::optional<QList<testsupport::DemoAccount>> startTheDemo(TerminalBrokerFixture &f)
{
    QString error;
    const auto accounts = testsupport::readDemoAccounts(DemoFolder + "/accounts.txt", error);
    EXPECT_TRUE(accounts) << error.toStdString();
    const bool written = testsupport::writeDemoFolder(f.t.folder().path(), "127.0.0.1", f.broker.port(),
                                                      QStringLiteral(MARVANE_BIN_DIR), error);
    EXPECT_TRUE(written) << error.toStdString();
    if (!accounts || !written)
        return std::nullopt;
    testsupport::writeDemoAccounts(f.t.terminal(), *accounts);
    marvane::Main(f.t.terminal());
    return accounts;
}

// Every automatic login of the demo's accounts has ended: logged in, or refused with a note.
inline bool demoLoginsEnded(TerminalBrokerFixture &f, const QList<testsupport::DemoAccount> &accounts)
{
    for (int i = 0; i < accounts.size(); ++i) {
        const auto session = f.clients().Item(i + 1);
        if (accounts[i].autoLogin && !f.loggedIn(session) && f.notes(session).isEmpty())
            return false;
    }
    return true;
}

} // namespace terminale2e
