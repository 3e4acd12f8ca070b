#pragma once
// CRegistryClass: the library's helper over the user's registry (kept in QSettings, see
// registry_key.h). Single sign-on reads its credentials through GetRegKeyValue; the other
// members are the library's interface for other users.
//
// Readers answer "" or their default instead of failing; writers report failure by their
// result, and SaveSetting / GetSetting by a warning on the process's warning output. Those
// warnings name the section and key but never the value, which may be a secret.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orbiton {

class RegistryKey;

class CRegistryClass
{
public:
    // Root keys.
    static constexpr qint32 kClassesRoot = qint32(0x80000000u);
    static constexpr qint32 kCurrentUser = qint32(0x80000001u);
    static constexpr qint32 kLocalMachine = qint32(0x80000002u);
    static constexpr qint32 kUsers = qint32(0x80000003u);
    static constexpr qint32 kCurrentConfig = qint32(0x80000005u);

    QVariant HKEY_CLASSES_ROOT() const { return kClassesRoot; }
    QVariant HKEY_LOCAL_MACHINE() const { return kLocalMachine; }
    QVariant HKEY_CURRENT_USER() const { return kCurrentUser; }
    QVariant HKEY_USERS() const { return kUsers; }
    QVariant HKEY_CURRENT_CONFIG() const { return kCurrentConfig; }

    // The value subkey_name of root\key_name as text, every NUL removed; "" when the key or the
    // value is missing.
    QString GetRegKeyValue(qint32 root, const QString &key_name, const QString &subkey_name) const;
    // Writes value SubKeyRef of KeyRoot\KeyName (created when missing): lType 1 (text) or 3
    // (bytes) the text of KeyVal, 4 a 32-bit number; another lType writes nothing. On failure
    // KeyVal becomes "" and the result is false.
    bool SetKeyValue(qint32 KeyRoot, const QString &KeyName, qint32 lType, const QString &SubKeyRef,
                     QVariant &KeyVal);
    // Deletes a value under the local-machine root, whatever HKeyNode says; true when deleted.
    bool DeleteRegValue(const QString &KeyName, const QString &SubKeyRef);
    // The names of the subkeys of HKeyNode\RootKey\Key (cSubKeys is replaced).
    void EnumerateKeys(const QString &Key, QStringList &cSubKeys);
    // The value names under HKeyNode\RootKey\section\Key (cSubValues is replaced).
    void EnumerateValues(const QString &section, const QString &Key, QStringList &cSubValues);
    // Writes KeyValue as Key of HKeyNode\RootKey\section; nothing when any of the three is empty.
    void SaveSetting(const QString &section, const QString &Key, const QString &KeyValue);
    // Key of HKeyNode\RootKey\section; when missing, DefaultValue, which is then written there.
    QString GetSetting(const QString &section, const QString &Key, const QString &DefaultValue = QString());

    qint32 RegDWORD() const { return 4; }
    qint32 RegSZ() const { return m_regSZ; }
    void setRegSZ(qint32 value) { m_regSZ = value; }
    qint32 HKeyNode() const { return m_hKeyNode; }
    void setHKeyNode(qint32 value) { m_hKeyNode = value; }
    QString RootKey() const { return m_rootKey; }
    void setRootKey(const QString &value) { m_rootKey = value; }

    // Writes the text of vValue and a terminating NUL, as a value of type RegSZ, under an open
    // key; 0 on success, else the registry's error number.
    qint32 SetValueString(RegistryKey &hKey, const QString &sValueName, const QVariant &vValue);
    // Reads a value of an open key into vValue, less its last character (the terminator); a
    // missing value leaves vValue as it was. The result is vValue as text.
    QString QueryValueEx(const RegistryKey &lhKey, const QString &szValueName, QVariant &vValue);
    // Deletes section\key_name (one trailing "\" allowed) with every key below it. A name that
    // names no key below the root ("" or "\") deletes nothing.
    void DeleteRegistryKeyWithAllSubKeys(qint32 section, const QString &key_name);

private:
    friend class RegistryProbe;

    // Deletes every key below root\key; nothing for a name that names no key below the root.
    void DeleteSubKeys(qint32 root, const QString &key);
    // The tree below root\key, one line per key: level blanks, the name, ": ", its default
    // value ("Error" when it has none), CR LF; then that key's own tree at level + 2.
    QString RegistryTreeText(qint32 root, const QString &key, qint16 level);
    QString settingPath(const QString &section) const;

    qint32 m_hKeyNode = kLocalMachine;
    QString m_rootKey = QStringLiteral("Software");
    qint32 m_regSZ = 1;
};

} // namespace orbiton
