// Single sign-on from the current user's registry key, in a settings folder and credential key
// of the test's own.

#include "client_api/facade/client_api.h"
#include "client_api/facade/registry_class.h"
#include "platform/credential_protector.h"
#include "tests/support/fake_runtime.h"
#include "trading/infrastructure/string_values.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orbiton {
namespace {

// Points XDG_CONFIG_HOME and the user-scope path of QSettings' native format at a temporary
// folder, so registry writes and reads stay inside it. The destructor restores the environment.
class SingleSignOnTest : public ::testing::Test
{
protected:
    // Saves both the old value and whether it was set, so the destructor can tell an unset
    // variable from an empty one.
    SingleSignOnTest()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }
    ~SingleSignOnTest() override
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Writes a text value under the test's key for the current user. ASSERT ends the test if the
    // write fails.
    void store(const char *name, const QString &text)
    {
        QVariant value = text;
        ASSERT_TRUE(CRegistryClass().SetKeyValue(CRegistryClass::kCurrentUser, QStringLiteral("Software\\Orbiton Trader"),
                                                 1, QString::fromLatin1(name), value));
    }
    // The stored forms: the user name substituted, the password substituted and protected.
    QString coded(const QString &text) const { return kestro::CStringValues().Code(text); }
    // Substitutes first and then protects, the pair of steps SingleSignOn must undo to recover the
    // password.
    QString protectedPassword(const QString &text) const
    {
        return platform::CredentialProtector().protect(coded(text));
    }
    // True if any fake connection received a connect call. Empty connection slots are skipped.
    bool loginStarted() const
    {
        for (size_t i = 0; i < fake.connectionCount(); ++i)
            if (fake.connection(i) && fake.connection(i)->connectCalls > 0)
                return true;
        return false;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    bool m_hadConfig;
    testsupport::FakeRuntime fake;
    std::unique_ptr<COrbitonClientAPI> api = std::make_unique<COrbitonClientAPI>(fake.runtime());
};

TEST_F(SingleSignOnTest, LogsInWithTheStoredCredentials)
{
    store("Username", coded(QStringLiteral("joe")));
    store("Password", protectedPassword(QStringLiteral("s3cret")));
    store("ServerIP", QStringLiteral("trade.example"));
    // The trailing space is still read as port 4401.
    store("ServerPort", QStringLiteral("4401 "));

    EXPECT_EQ(api->SingleSignOn(), SuccessResult);
    EXPECT_EQ(api->LoginUsername(), "joe");
    EXPECT_EQ(api->LoginPassword(), "s3cret");
    EXPECT_EQ(api->ServerIP(), "trade.example");
    EXPECT_EQ(api->ServerPort(), 4401);
    EXPECT_TRUE(loginStarted());
}

// With nothing stored, SingleSignOn still succeeds and starts a login, using empty credentials.
TEST_F(SingleSignOnTest, AMissingKeyLogsInWithEmptyValues)
{
    EXPECT_EQ(api->SingleSignOn(), SuccessResult);
    EXPECT_EQ(api->LoginUsername(), "");
    EXPECT_EQ(api->LoginPassword(), "");
    EXPECT_TRUE(loginStarted());
}

TEST_F(SingleSignOnTest, APasswordThatDoesNotUnprotectStartsNoLogin)
{
    // Sets earlier values so the test can show that a failed SingleSignOn leaves the user name
    // unchanged.
    api->SetLoginInfo(QStringLiteral("before"), QString(), QStringLiteral("h"), 1);
    store("Username", coded(QStringLiteral("joe")));
    // Substituted but never protected, so unprotecting fails. The result is NoPrivilegeResult, and
    // no connection is attempted.
    store("Password", coded(QStringLiteral("s3cret"))); // substituted only
    store("ServerIP", QStringLiteral("trade.example"));
    store("ServerPort", QStringLiteral("4401"));

    EXPECT_EQ(api->SingleSignOn(), NoPrivilegeResult);
    EXPECT_EQ(api->LoginUsername(), "before");
    EXPECT_FALSE(loginStarted());
}

} // namespace
} // namespace orbiton
