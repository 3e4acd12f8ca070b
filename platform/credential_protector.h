#pragma once
// Protects passwords kept in files: libsodium secretbox under a per-user key, stored as Base64.
// The key lives in $XDG_CONFIG_HOME/marvane/key (else ~/.config/marvane/key), created 0600 on
// first use and never overwritten.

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

    // Base64 of nonce + ciphertext. A Fault (Crypto) when the key cannot be had.
    QString protect(const QString &plain) const;
    // A Fault (Crypto) for a wrong key, a tampered or truncated text, or an unreadable key.
    QString unprotect(const QString &stored) const;

private:
    QByteArray key() const; // loads or creates the key on first use
    QString m_keyPath;
    mutable QByteArray m_key;
};

} // namespace platform
