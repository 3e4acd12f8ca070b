/*
 * Builds a marvane::Terminal whose config home, Qt settings and credential key all lie in the
 * test's temporary folder, and puts XDG_CONFIG_HOME back when the object goes. The constructors
 * save the old variable before build redirects it. restart destroys the terminal and calls build
 * again with the runtime and API factory it kept, so the second terminal reads what the first one
 * wrote.
 */
#include "tests/support/terminal/test_terminal.h"

#include "platform/qt_socket_connection.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/report_model.h"

#include <QSettings>

namespace testsupport {

TestTerminal::TestTerminal(Connections connections) : TestTerminal(connections, marvane::ClientApiFactory()) {}

TestTerminal::TestTerminal(Connections connections, marvane::ClientApiFactory apiFactory)
    : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")), m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    platform::Runtime runtime = m_fake.runtime();
    // Loopback swaps only how connections are made; the fake's clock, timers and notifier stay.
    if (connections == Connections::Loopback)
        runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
    build(runtime, std::move(apiFactory));
}

TestTerminal::TestTerminal(const platform::Runtime &runtime)
    : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")), m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    build(runtime);
}

void TestTerminal::build(const platform::Runtime &runtime, marvane::ClientApiFactory apiFactory)
{
    const QString config = m_folder.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::NativeFormat, scope, config);
    m_runtime = runtime;
    // An empty factory selects the scripted fakes; the one chosen is stored so restart hands the
    // same API objects to the next terminal.
    m_apiFactory = apiFactory ? std::move(apiFactory) : m_apis.factory();
    m_terminal = std::make_unique<marvane::Terminal>(
        runtime, std::make_shared<const platform::CredentialProtector>(config + QStringLiteral("/marvane/key")),
        m_services.services(), m_apiFactory);
}

void TestTerminal::restart()
{
    m_terminal.reset();
    build(m_runtime, m_apiFactory);
}

TestTerminal::~TestTerminal()
{
    // The terminal is destroyed first, while the environment still points into the temporary
    // folder.
    m_terminal.reset();
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QStringList TestTerminal::journalTexts()
{
    QStringList texts;
    const marvane::ReportModel &rows = m_terminal->frmJournal().lvwJournal;
    // Rows are numbered from 1, and each entry's text is read from column 2.
    for (int row = 1; row <= rows.count(); ++row)
        texts << rows.text(row, 2);
    return texts;
}

} // namespace testsupport
