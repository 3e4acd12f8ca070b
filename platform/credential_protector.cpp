#include "platform/credential_protector.h"

#include "platform/fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw Fault(FaultKind::Crypto, message);
}

// "$" is no Base64 character, so the form written before the mark never begins with it; nor does
// a password field written with the credential substitution alone, whose default alphabets give
// neither "s" nor "b" for upper-case text.
const QLatin1String Mark("$sb$");

constexpr int BoxOverhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);

std::optional<QByteArray> base64Box(const QString &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

void ensureSodium()
{
    if (sodium_init() < 0)
        fail(QStringLiteral("the cryptography library could not start"));
}

} // namespace

CredentialProtector::CredentialProtector() : CredentialProtector(defaultKeyPath()) {}

CredentialProtector::CredentialProtector(const QString &keyPath) : m_keyPath(keyPath) {}

QString CredentialProtector::defaultKeyPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/marvane/key");
}

QByteArray CredentialProtector::key(KeyUse use) const
{
    if (!m_key.isEmpty())
        return m_key;
    ensureSodium();
    const QByteArray path = QFile::encodeName(m_keyPath);
    if (QFileInfo::exists(m_keyPath)) {
        QFile f(m_keyPath);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the key file '%1' cannot be read").arg(m_keyPath));
        const QByteArray k = f.readAll();
        if (k.size() != int(crypto_secretbox_KEYBYTES))
            fail(QStringLiteral("the key file '%1' is damaged").arg(m_keyPath));
        m_key = k;
        return m_key;
    }
    if (use == KeyUse::LoadOnly)
        fail(QStringLiteral("the key file '%1' is missing").arg(m_keyPath));
    const QString dir = QFileInfo(m_keyPath).absolutePath();
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("the key folder '%1' cannot be created").arg(dir));
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    QByteArray k(int(crypto_secretbox_KEYBYTES), '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    // O_EXCL: never overwrite a key that appeared meanwhile.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        fail(QStringLiteral("the key file '%1' cannot be created").arg(m_keyPath));
    const bool ok = ::write(fd, k.constData(), size_t(k.size())) == k.size();
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        fail(QStringLiteral("the key file '%1' cannot be written").arg(m_keyPath));
    }
    m_key = k;
    return m_key;
}

QString CredentialProtector::protect(const QString &plain) const
{
    const QByteArray k = key(KeyUse::LoadOrCreate);
    const QByteArray message = plain.toUtf8();
    QByteArray out(BoxOverhead + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
                          nonce, reinterpret_cast<const unsigned char *>(k.constData()));
    return Mark + QString::fromLatin1(out.toBase64());
}

QString CredentialProtector::unprotect(const QString &stored) const
{
    const auto decoded = base64Box(stored.startsWith(Mark) ? stored.mid(Mark.size()) : stored);
    if (!decoded)
        fail(QStringLiteral("the stored password is not valid Base64"));
    const QByteArray &box = *decoded;
    if (box.size() < BoxOverhead)
        fail(QStringLiteral("the stored password is truncated"));
    const QByteArray k = key(KeyUse::LoadOnly);
    QByteArray plain(box.size() - BoxOverhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(box.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char *>(k.constData()))
        != 0)
        fail(QStringLiteral("the stored password does not open with this user's key"));
    return QString::fromUtf8(plain);
}

bool CredentialProtector::isMarked(const QString &stored)
{
    if (stored.startsWith(Mark))
        return true;
    if (stored.size() <= Mark.size())
        return false;
    int changed = 0;
    for (int i = 0; i < Mark.size(); ++i)
        changed += stored[i] != QLatin1Char(Mark[i]);
    const auto box = changed == 1 ? base64Box(stored.mid(Mark.size())) : std::nullopt;
    return box && box->size() >= BoxOverhead;
}

} // namespace platform
