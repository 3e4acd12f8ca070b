#pragma once
// A key of the user's registry, kept in QSettings (native format): one store per root key,
// named after the root ("HKEY_CURRENT_USER", ...), key paths written with "\" between their
// parts. The local-machine root is a per-user store of its own name, since a store for the
// whole machine would need root rights.
//
// Inside a store a key is a group. Its default value and its mark of existence share the
// reserved entry "@" (an empty entry marks a key without a default value), so a key stays
// when its last value or subkey goes. Value data are text (which may end in a NUL, as a string
// writer that counts its terminator leaves it) or bytes; a 32-bit number is kept as its four
// bytes, lowest first, which is all a reader of this registry sees of it.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

namespace orbiton {

class RegistryKey
{
public:
    // The store name of a root key; empty for a value that names no root.
    static QString rootName(qint32 root);
    // root\path; none when the root is unknown or the key is missing.
    static std::unique_ptr<RegistryKey> open(qint32 root, const QString &path);
    // root\path, created with every key above it when missing; none when the root is unknown
    // or the store cannot be written.
    static std::unique_ptr<RegistryKey> create(qint32 root, const QString &path);
    // The path's parts joined by "/", without empty parts ("Software\A\" -> "Software/A").
    static QString groupOf(const QString &path);

    ~RegistryKey();
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    qint32 root() const { return m_root; }
    // The key's path below its root, with "/" between the parts.
    QString group() const { return m_group; }
    bool writable() const;

    // The name "" is the key's default value. An invalid variant when the value is missing.
    QVariant value(const QString &name) const;
    bool hasValue(const QString &name) const;
    // False when the store cannot be written.
    bool setValue(const QString &name, const QVariant &data);
    // False when there was no such value.
    bool removeValue(const QString &name);
    QStringList valueNames() const;
    QStringList subKeyNames() const;
    // Removes the subkey with everything below it; false when there was none.
    bool removeSubKey(const QString &name);

    // The data of a value as the registry's text: bytes one character each.
    static QString dataText(const QVariant &data);

private:
    RegistryKey(qint32 root, const QString &group, std::unique_ptr<QSettings> store);
    static std::unique_ptr<QSettings> storeOf(qint32 root);
    static bool exists(QSettings &store, const QString &group);
    QString entry(const QString &name) const;

    qint32 m_root;
    QString m_group;
    std::unique_ptr<QSettings> m_store;
};

} // namespace orbiton
