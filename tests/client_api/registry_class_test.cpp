// The registry helper over a temporary settings folder.

#include "client_api/facade/registry_class.h"
#include "client_api/facade/registry_key.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace orbiton {

// Static forwarders to DeleteSubKeys and RegistryTreeText, declared in namespace orbiton outside
// the anonymous namespace below.
class RegistryProbe
{
public:
    static void deleteSubKeys(CRegistryClass &r, qint32 root, const QString &key) { r.DeleteSubKeys(root, key); }
    static QString treeText(CRegistryClass &r, qint32 root, const QString &key, qint16 level)
    {
        return r.RegistryTreeText(root, key, level);
    }
};

namespace {

// All tests write under the current-user root unless a test says otherwise.
constexpr qint32 HKCU = CRegistryClass::kCurrentUser;

class RegistryTest : public ::testing::Test
{
protected:
    // This sends native-format user-scope settings to the temporary folder, so each test starts
    // from an empty store and never touches the user's real settings.
    RegistryTest() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path()); }

    // Writes a text value, creating the key and every key above it.
    void put(const QString &key, const QString &name, const QString &text, qint32 type = 1)
    {
        QVariant value = text;
        // Type 1 is the default text form; tests also pass 3, 4 and 9 to see how other types read
        // back.
        ASSERT_TRUE(m_registry.SetKeyValue(HKCU, key, type, name, value));
    }
    // This opens the key directly through RegistryKey, so existence is checked without going
    // through CRegistryClass.
    bool exists(const QString &key) const { return RegistryKey::open(HKCU, key) != nullptr; }

    QTemporaryDir m_dir;
    CRegistryClass m_registry;
};

TEST_F(RegistryTest, ValuesReadBackWithoutTheirTerminators)
{
    put(QStringLiteral("Software\\Orbiton Trader"), QStringLiteral("ServerIP"), QStringLiteral("10.0.0.1"));
    put(QStringLiteral("Software\\Orbiton Trader"), QStringLiteral("Blob"), QStringLiteral("ab\xe9"), 3);
    // A string writer that counts its terminator stores it with the data.
    auto key = RegistryKey::open(HKCU, QStringLiteral("Software\\Orbiton Trader"));
    ASSERT_TRUE(key);
    // SetValueString reports success as 0.
    EXPECT_EQ(m_registry.SetValueString(*key, QStringLiteral("Username"), QStringLiteral("joe")), 0);

    const QString path = QStringLiteral("Software\\Orbiton Trader");
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("ServerIP")), "10.0.0.1");
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("Username")), "joe");
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("Blob")), QStringLiteral("ab\xe9"));
    // A missing value and a missing key both read as an empty string, not as a failure.
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("Missing")), "");
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, QStringLiteral("Software\\Nobody"), QStringLiteral("ServerIP")), "");
    // Another root is another store.
    EXPECT_EQ(m_registry.GetRegKeyValue(CRegistryClass::kLocalMachine, path, QStringLiteral("ServerIP")), "");

    QVariant read = QStringLiteral("kept");
    // QueryValueEx returns the stored text when the value exists; for a missing value it returns
    // the variant passed in unchanged, "kept".
    EXPECT_EQ(m_registry.QueryValueEx(*key, QStringLiteral("Username"), read), "joe");
    read = QStringLiteral("kept");
    EXPECT_EQ(m_registry.QueryValueEx(*key, QStringLiteral("Missing"), read), "kept");

    QVariant number = 0x00414243;
    ASSERT_TRUE(m_registry.SetKeyValue(HKCU, path, 4, QStringLiteral("Port"), number));
    // The number is stored as four bytes, low byte first: 0x43, 0x42, 0x41, 0x00. These read as
    // "C", "B", "A", and the trailing NUL is dropped.
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("Port")), "CBA"); // its bytes, NUL removed
    QVariant ignored = QStringLiteral("x");
    // Type 9 is accepted and reported as written, but nothing readable is stored under the name.
    EXPECT_TRUE(m_registry.SetKeyValue(HKCU, path, 9, QStringLiteral("Other"), ignored));
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, path, QStringLiteral("Other")), "");
}

TEST_F(RegistryTest, SettingsReadTheirDefaultAndWriteIt)
{
    // setHKeyNode picks the root that GetSetting and SaveSetting use; their section lives under
    // "Software\".
    m_registry.setHKeyNode(HKCU);
    // A missing setting returns its default and also writes it, as the next line reads back.
    EXPECT_EQ(m_registry.GetSetting(QStringLiteral("App"), QStringLiteral("Colour"), QStringLiteral("blue")), "blue");
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, QStringLiteral("Software\\App"), QStringLiteral("Colour")), "blue");
    m_registry.SaveSetting(QStringLiteral("App"), QStringLiteral("Colour"), QStringLiteral("red"));
    EXPECT_EQ(m_registry.GetSetting(QStringLiteral("App"), QStringLiteral("Colour"), QStringLiteral("blue")), "red");

    const struct
    {
        const char *section, *key, *value;
    } empties[] = {{"", "K", "v"}, {"S", "", "v"}, {"S", "K", ""}};
    // If any of section, key or value is empty, SaveSetting stores nothing: no Software\S key is
    // created and no K value appears under Software.
    for (const auto &e : empties) {
        m_registry.SaveSetting(QString::fromLatin1(e.section), QString::fromLatin1(e.key), QString::fromLatin1(e.value));
        EXPECT_FALSE(exists(QStringLiteral("Software\\S"))) << e.section << "/" << e.key << "/" << e.value;
        EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, QStringLiteral("Software"), QStringLiteral("K")), "");
    }

    QStringList names;
    m_registry.SaveSetting(QStringLiteral("App\\Sub"), QStringLiteral("One"), QStringLiteral("1"));
    m_registry.EnumerateKeys(QStringLiteral("App"), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Sub")});
    // The same list is reused; it holds only "Colour" afterwards, so each enumeration replaces its
    // contents instead of appending.
    m_registry.EnumerateValues(QStringLiteral("App"), QString(), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Colour")});
}

namespace {
// This is a global because a QtMessageHandler is a plain function pointer and cannot capture.
QStringList g_warnings;
void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}
} // namespace

TEST_F(RegistryTest, AFailedSaveWarnsWithoutTheValue)
{
    // With root 0, every create and open fails, so both calls below take their failure paths.
    m_registry.setHKeyNode(0); // names no root: the key cannot be created
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    m_registry.SaveSetting(QStringLiteral("App"), QStringLiteral("Password"), QStringLiteral("s3cret"));
    EXPECT_EQ(m_registry.GetSetting(QStringLiteral("App"), QStringLiteral("Token"), QStringLiteral("t0ken")), "t0ken");
    // The previous handler is restored before any ASSERT can return early from the test and leave
    // collect installed.
    qInstallMessageHandler(previous);

    ASSERT_EQ(g_warnings.size(), 2);
    // The warning names the method, the failed call, the section, the key and the result code, one
    // per line, with no value text.
    EXPECT_EQ(g_warnings[0].split(QLatin1Char('\n')),
              (QStringList{"CRegistryClass.SaveSetting:  ", "RegCreateKey failed", "Section = App",
                           "Key = Password", "lResult = 6"}));
    EXPECT_FALSE(g_warnings.join(QString()).contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(g_warnings.join(QString()).contains(QStringLiteral("t0ken")));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubtreeAndKeepsItsParent)
{
    put(QStringLiteral("Software\\A\\B\\C"), QStringLiteral("v"), QStringLiteral("1"));
    put(QStringLiteral("Software\\A\\B"), QStringLiteral("w"), QStringLiteral("2"));
    put(QStringLiteral("Software\\A\\D"), QStringLiteral("x"), QStringLiteral("3"));

    // A trailing backslash is accepted, and the whole subtree goes while its sibling D survives.
    m_registry.DeleteRegistryKeyWithAllSubKeys(HKCU, QStringLiteral("Software\\A\\B\\"));
    EXPECT_FALSE(exists(QStringLiteral("Software\\A\\B")));
    EXPECT_FALSE(exists(QStringLiteral("Software\\A\\B\\C")));
    EXPECT_TRUE(exists(QStringLiteral("Software\\A")));
    EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, QStringLiteral("Software\\A\\D"), QStringLiteral("x")), "3");

    // The last subkey of a key goes; the key stays.
    m_registry.DeleteRegistryKeyWithAllSubKeys(HKCU, QStringLiteral("Software\\A\\D"));
    EXPECT_TRUE(exists(QStringLiteral("Software\\A")));
}

TEST_F(RegistryTest, ANameWithoutAKeyDeletesNothing)
{
    put(QStringLiteral("Software\\A"), QStringLiteral("v"), QStringLiteral("1"));
    // Empty, "\" and "\\" name no key, so neither delete may touch anything under the root.
    for (const QString &name : {QString(), QStringLiteral("\\"), QStringLiteral("\\\\")}) {
        m_registry.DeleteRegistryKeyWithAllSubKeys(HKCU, name);
        RegistryProbe::deleteSubKeys(m_registry, HKCU, name);
        EXPECT_EQ(m_registry.GetRegKeyValue(HKCU, QStringLiteral("Software\\A"), QStringLiteral("v")), "1")
            << qPrintable(name);
    }
}

TEST_F(RegistryTest, TreeTextListsEachKeyWithItsDefaultValue)
{
    // An empty name writes the key's default value, which the tree text shows after the colon.
    put(QStringLiteral("Software\\T\\X"), QString(), QStringLiteral("1"));
    put(QStringLiteral("Software\\T\\X\\Y"), QString(), QStringLiteral("2"));
    QVariant none;
    ASSERT_TRUE(m_registry.SetKeyValue(HKCU, QStringLiteral("Software\\T\\Z"), 9, QString(), none)); // no default
    // Level 0 means no indent; each deeper level adds two spaces. A key with no default prints
    // "Error", and every line ends with CRLF.
    EXPECT_EQ(RegistryProbe::treeText(m_registry, HKCU, QStringLiteral("Software\\T\\"), 0),
              "X: 1\r\n  Y: 2\r\nZ: Error\r\n");
}

} // namespace
} // namespace orbiton
