/*
 * Checks that CredentialProtector protects secrets with a key kept in a file. A protect creates
 * the key file, owner-only, when it is missing, and other instances reload it. The default key
 * path follows XDG_CONFIG_HOME. A missing key, tampering, truncation and bad input each raise
 * Fault. A damaged or unreadable key file is left as it is, and unprotecting never creates a key.
 * The last test covers the "$sb$" mark and the shape checks. Each test keeps its key files in its
 * own temporary directory.
 */
#include "platform/credential_protector.h"
#include "platform/fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::CredentialProtector;
using platform::Fault;

namespace {

struct Credentials : ::testing::Test
{
    QTemporaryDir dir;
    // The parent directories do not exist, so the protector must create them.
    QString keyPath() const { return dir.filePath("cfg/marvane/key"); }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An empty array means the file could not be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Credentials, RoundTripWithAKeyCreatedOwnerOnly)
{
    CredentialProtector p(keyPath());
    const QString secret = QStringLiteral("pa55 w\u00f6rd,\r\n");
    const QString stored = p.protect(secret);
    EXPECT_NE(stored, secret);
    // Protected text contains no commas.
    EXPECT_FALSE(stored.contains(",")); // safe in comma-separated files
    EXPECT_EQ(p.unprotect(stored), secret);
    // Each protect uses a fresh nonce, so the output differs even though both outputs open.
    EXPECT_NE(p.protect(secret), stored); // a fresh nonce each time
    // A new instance opens text made by the first one by reading the key file.
    EXPECT_EQ(CredentialProtector(keyPath()).unprotect(stored), secret); // key reloaded from file

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
    // Only the owner read and write bits are set.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CredentialProtector(keyPath()).unprotect(CredentialProtector(keyPath()).protect("")), "");
}

TEST_F(Credentials, DefaultKeyFollowsXdgConfigHome)
{
    // The variable is removed afterwards so that later tests see the usual environment.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(CredentialProtector::defaultKeyPath(), dir.filePath("marvane/key"));
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(Credentials, WrongKeyTamperingAndTruncationFail)
{
    CredentialProtector p(keyPath());
    const QString stored = p.protect("secret");
    // This path holds no key file, so unprotect fails the way it does for a missing key.
    CredentialProtector other(dir.filePath("other/key"));
    EXPECT_THROW(other.unprotect(stored), Fault);

    // Strips the 4-character mark and flips the lowest bit of the last byte. The result no longer
    // opens.
    QByteArray raw = QByteArray::fromBase64(stored.mid(4).toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    EXPECT_THROW(p.unprotect("$sb$" + QString::fromLatin1(raw.toBase64())), Fault);
    EXPECT_THROW(p.unprotect(stored.left(10)), Fault);
    EXPECT_THROW(p.unprotect("***not base64***"), Fault);
    EXPECT_THROW(p.unprotect(""), Fault);
}

TEST_F(Credentials, DamagedOrUnreadableKeyIsNeverOverwritten)
{
    // A 5-byte key file: protect must raise Crypto saying "damaged" and leave the file byte for
    // byte as it was.
    QDir().mkpath(QFileInfo(keyPath()).absolutePath());
    {
        QFile f(keyPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("short");
    }
    try {
        CredentialProtector(keyPath()).protect("x");
        FAIL();
    } catch (const Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::Crypto);
        EXPECT_TRUE(f.message().contains("damaged"));
    }
    EXPECT_EQ(readAll(keyPath()), "short");

    QFile::setPermissions(keyPath(), QFileDevice::Permissions());
    // Where the file stays readable without permissions, the unreadable case is skipped.
    if (!QFile(keyPath()).open(QIODevice::ReadOnly)) {
        EXPECT_THROW(CredentialProtector(keyPath()).protect("x"), Fault);
    }
    // Permissions are restored so that the content check and the removal of the temporary
    // directory work.
    QFile::setPermissions(keyPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(keyPath()), "short");
}

// Opening a stored password never makes a key: a new key would open nothing stored under the
// lost one, and the next protect would then keep passwords under a key made by accident.
TEST_F(Credentials, AMissingKeyIsSaidAndNotMadeByUnprotecting)
{
    // Protected under a key elsewhere. keyPath has no file, so unprotect must raise Crypto naming
    // the missing key and its path, and must create nothing.
    const QString stored = CredentialProtector(dir.filePath("old/key")).protect("secret");
    try {
        CredentialProtector(keyPath()).unprotect(stored);
        FAIL();
    } catch (const Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::Crypto);
        EXPECT_TRUE(f.message().contains("missing")) << f.message().toStdString();
        EXPECT_TRUE(f.message().contains(keyPath())) << f.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(keyPath()));
}

// The mark tells protector text from a password kept in clear, which may itself be long Base64;
// text written before the mark still opens.
TEST_F(Credentials, ProtectedTextIsMarkedAndTextWrittenBeforeTheMarkStillOpens)
{
    CredentialProtector p(keyPath());
    const QString stored = p.protect("secret");
    ASSERT_TRUE(stored.startsWith("$sb$"));
    // Text without its mark still opens.
    const QString unmarked = stored.mid(4);
    EXPECT_EQ(p.unprotect(unmarked), "secret");

    const QString base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The shape: marked, or Base64 of at least a nonce and a tag (40 bytes: 54 characters).
    const struct
    {
        const char *name;
        QString text;
        bool marked;
        bool shape;
    } rows[] = {
        {"whole", stored, true, true},
        {"of an empty password", p.protect(""), true, true},
        {"cut", stored.left(40), true, true},
        {"its first character changed", "A" + stored.mid(1), true, true},
        {"a mark character changed", "$sc$" + unmarked, true, true},
        {"its first character lost", stored.mid(1), true, true},
        {"its last character lost", "$sb" + unmarked, true, true},
        {"a character added", "$sbb$" + unmarked, true, true},
        {"two mark characters changed", "$xx$" + unmarked, true, true},
        {"three mark characters changed", "$xyz" + unmarked, false, false},
        {"a damaged mark before 52 characters", "$xx$" + base64.left(52), false, false},
        {"written before the mark", unmarked, false, true},
        {"empty", "", false, false},
        {"53 Base64 characters", base64.left(53), false, false},
        {"54 Base64 characters", base64.left(54), false, true},
        {"120 Base64 characters", base64 + base64.left(56), false, true},
        {"a clear password with dollars", "$money$", false, false},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(CredentialProtector::isMarked(r.text), r.marked) << r.name;
        EXPECT_EQ(CredentialProtector::hasProtectorShape(r.text), r.shape) << r.name;
    }
}
