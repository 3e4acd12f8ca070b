#pragma once
// A terminal context for one test: a temporary data folder that also holds the run's credential
// key (XDG_CONFIG_HOME) and Qt settings, a FakeRuntime on a manual clock, recording fakes, and
// scripted client-API objects for its sessions.
// Nothing the test does reaches the user's own files.

#include "terminal/app/terminal.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/terminal/fake_client_api.h"
#include "tests/support/terminal/fake_services.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace testsupport {

class TestTerminal
{
public:
    // Fake: the FakeRuntime's connections. Loopback: real sockets (for a server on 127.0.0.1)
    // with the fake's clock, timers and notifier.
    enum class Connections { Fake, Loopback };

    explicit TestTerminal(Connections connections = Connections::Fake);
    // Sessions with API objects of `apiFactory` (the real client API for end-to-end tests)
    // instead of the scripted fakes.
    TestTerminal(Connections connections, marvane::ClientApiFactory apiFactory);
    // A runtime of the test's own making.
    explicit TestTerminal(const platform::Runtime &runtime);
    ~TestTerminal();
    TestTerminal(const TestTerminal &) = delete;
    TestTerminal &operator=(const TestTerminal &) = delete;

    // Ends this terminal and builds a new one on the same data folder, key, runtime, services
    // and API objects, as a second run of the program finds them. Nothing of the old terminal
    // may be held across the call.
    void restart();

    marvane::Terminal &terminal() { return *m_terminal; }
    marvane::Terminal *operator->() { return m_terminal.get(); }
    FakeRuntime &fake() { return m_fake; }
    ManualClock &clock() { return m_fake.clock(); }
    const TempDataFolder &folder() const { return m_folder; }
    FakeServices &services() { return m_services; }
    FakeClientApiFactory &apis() { return m_apis; }
    // The texts of the journal's entries, oldest first.
    QStringList journalTexts();

private:
    void build(const platform::Runtime &runtime, marvane::ClientApiFactory apiFactory = {});

    TempDataFolder m_folder; // first: the environment points into it before anything is built
    QByteArray m_oldConfigHome;
    bool m_hadConfigHome;
    FakeRuntime m_fake;
    FakeServices m_services;
    FakeClientApiFactory m_apis;
    platform::Runtime m_runtime;
    marvane::ClientApiFactory m_apiFactory;
    std::unique_ptr<marvane::Terminal> m_terminal;
};

} // namespace testsupport
