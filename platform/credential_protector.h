#pragma once
// Protects passwords kept in files: libsodium secretbox under a per-user key, stored as the mark
// "$sb$" followed by Base64. Texts written before the mark (Base64 alone) still unprotect.
// The key lives in $XDG_CONFIG_HOME/marvane/key (else ~/.config/marvane/key), created 0600 by the
// first protect and never overwritten: a key that is there but damaged stays as it is, and
// unprotecting never makes a key (a new key opens nothing stored under the old one).

#include <QByteArray>
#include <QString>

namespace platform {

class CredentialProtector
{
public:
    // Uses the default key file.
    CredentialProtector();
    explicit CredentialProtector(const QString &keyPath);

    static QString defaultKeyPath();
    QString keyPath() const { return m_keyPath; }

    // The mark, then Base64 of nonce + ciphertext. A Fault (Crypto) when the key cannot be had.
    QString protect(const QString &plain) const;
    // Opens a text of protect, with or without its mark. A Fault (Crypto) for a wrong key, a
    // tampered or truncated text, or a missing, unreadable or damaged key; each message names
    // what is wrong.
    QString unprotect(const QString &stored) const;
    // Whether protect wrote the text: it begins with the mark, or with the mark at most two
    // characters lost, added or changed ("sb$", "$xx$") and Base64 of at least a nonce and a tag
    // after it. Such a text that does not unprotect was damaged or is another key's: it is never a
    // password itself.
    static bool isMarked(const QString &stored);
    // Marked, or Base64 of at least a nonce and a tag (54 characters or more), as written before
    // the mark: the shape of protector text, whether or not it opens with this user's key.
    static bool hasProtectorShape(const QString &stored);

private:
    enum class KeyUse { LoadOnly, LoadOrCreate };
    QByteArray key(KeyUse use) const; // loaded (or created) on first use
    QString m_keyPath;
    mutable QByteArray m_key;
};

} // namespace platform
