/*
 * Seals passwords with libsodium secretbox under a per-user key file and recognises stored text of
 * that shape. key loads the key once and caches it in m_key; protect may create the file, while
 * unprotect only loads it, so an unprotect before any key file exists fails. protect writes the
 * mark and then Base64 of a random nonce followed by the sealed message, and unprotect accepts
 * that text with or without the mark. isMarked and hasProtectorShape judge text by its shape alone
 * and never touch the key.
 */
#include "platform/credential_protector.h"

#include "platform/fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <vector>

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

// Every box holds at least a nonce and a tag, so no valid box is shorter than this many bytes.
constexpr int BoxOverhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);

std::optional<QByteArray> base64Box(const QString &text)
{
    // AbortOnBase64DecodingErrors makes any non-Base64 character fail the decode rather than be
    // skipped; characters outside Latin-1 become '?' and fail too.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Base64 long enough for a nonce and a tag: what protect writes after the mark, whole or cut.
bool holdsBox(const QString &text)
{
    const std::optional<QByteArray> box = base64Box(text);
    return box && box->size() >= BoxOverhead;
}

// Insertions, deletions and changes that turn one short text into the other.
int editDistance(const QString &a, QLatin1String b)
{
    // Two rolling rows of the edit-distance table; the first row is 0 to b.size(), the cost of
    // building each prefix of b from empty text.
    std::vector<int> previous(size_t(b.size()) + 1), current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Diagonal step: free when the characters match, otherwise one change; the minimum
            // also weighs a deletion (from above) and an insertion (from the left).
            const int change = previous[size_t(j - 1)] + (a[i - 1] == QLatin1Char(b[j - 1]) ? 0 : 1);
            current[size_t(j)] = std::min({change, previous[size_t(j)] + 1, current[size_t(j - 1)] + 1});
        }
        // After the swap, previous holds the row for the first i characters of a, so back() ends
        // as the full distance: "sb$" against "$sb$" gives 1.
        std::swap(previous, current);
    }
    return previous.back();
}

void ensureSodium()
{
    // sodium_init returns 0 on first start and 1 when already started, so calling it on every
    // uncached key load is harmless.
    if (sodium_init() < 0)
        fail(QStringLiteral("the cryptography library could not start"));
}

} // namespace

CredentialProtector::CredentialProtector() : CredentialProtector(defaultKeyPath()) {}

CredentialProtector::CredentialProtector(const QString &keyPath) : m_keyPath(keyPath) {}

QString CredentialProtector::defaultKeyPath()
{
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/marvane/key");
}

QByteArray CredentialProtector::key(KeyUse use) const
{
    // Once loaded or created, the key is not read from disk again by this object, so a later
    // change to the file goes unseen.
    if (!m_key.isEmpty())
        return m_key;
    ensureSodium();
    const QByteArray path = QFile::encodeName(m_keyPath);
    if (QFileInfo::exists(m_keyPath)) {
        QFile f(m_keyPath);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the key file '%1' cannot be read").arg(m_keyPath));
        const QByteArray k = f.readAll();
        // Any length other than crypto_secretbox_KEYBYTES fails, and the file is left as it is.
        if (k.size() != int(crypto_secretbox_KEYBYTES))
            fail(QStringLiteral("the key file '%1' is damaged").arg(m_keyPath));
        m_key = k;
        return m_key;
    }
    // Without a key file, LoadOnly fails rather than create one, since a fresh key opens nothing
    // already stored.
    if (use == KeyUse::LoadOnly)
        fail(QStringLiteral("the key file '%1' is missing").arg(m_keyPath));
    const QString dir = QFileInfo(m_keyPath).absolutePath();
    // The folder is created when needed and then restricted to its owner (0700) before the key is
    // written into it.
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("the key folder '%1' cannot be created").arg(dir));
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    QByteArray k(int(crypto_secretbox_KEYBYTES), '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    // O_EXCL: never overwrite a key that appeared meanwhile.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // This also fails when a key file appeared after the exists check; a later call then finds
    // that file and loads it.
    if (fd < 0)
        fail(QStringLiteral("the key file '%1' cannot be created").arg(m_keyPath));
    const bool ok = ::write(fd, k.constData(), size_t(k.size())) == k.size();
    ::close(fd);
    // A short or failed write removes the partial file, so the next call creates a whole key
    // instead of failing on a damaged one.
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
    // Layout: the nonce first, then the ciphertext with its tag (the message length plus
    // MACBYTES), hence BoxOverhead plus the message length.
    QByteArray out(BoxOverhead + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // A fresh random nonce on each call, so protecting the same password twice gives different
    // texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
                          nonce, reinterpret_cast<const unsigned char *>(k.constData()));
    // Base64 output is ASCII, so the Latin-1 conversion loses nothing.
    return Mark + QString::fromLatin1(out.toBase64());
}

QString CredentialProtector::unprotect(const QString &stored) const
{
    // Text without the mark is decoded whole, which is how texts written before the mark still
    // open.
    const auto decoded = base64Box(stored.startsWith(Mark) ? stored.mid(Mark.size()) : stored);
    if (!decoded)
        fail(QStringLiteral("the stored password is not valid Base64"));
    const QByteArray &box = *decoded;
    // The Base64 and length checks come before the key is loaded, so malformed text reports its
    // own fault even when no key file exists.
    if (box.size() < BoxOverhead)
        fail(QStringLiteral("the stored password is truncated"));
    const QByteArray k = key(KeyUse::LoadOnly);
    QByteArray plain(box.size() - BoxOverhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    // Opens the bytes after the nonce (ciphertext and tag); a failed tag check means a wrong key
    // or altered text.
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
    // A damaged mark: the mark with at most two characters lost, added or changed, then the box.
    for (int length = Mark.size() - 2; length <= Mark.size() + 2; ++length) {
        // Prefixes of 2 to 6 characters are tried against the mark; "sb$" followed by a box
        // matches at length 3 with distance 1. A text no longer than the prefix is skipped.
        if (stored.size() > length && editDistance(stored.left(length), Mark) <= 2 && holdsBox(stored.mid(length)))
            return true;
    }
    return false;
}

bool CredentialProtector::hasProtectorShape(const QString &stored)
{
    // Unmarked text counts only when the whole of it decodes as Base64 of at least BoxOverhead
    // bytes.
    return isMarked(stored) || holdsBox(stored);
}

} // namespace platform
