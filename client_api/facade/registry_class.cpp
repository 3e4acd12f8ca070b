/*
 * CRegistryClass works the registry through RegistryKey objects, each opened or created for one
 * call and dropped at its end, so no key stays open between calls. Settings live at
 * m_hKeyNode\m_rootKey\section, built by settingPath. SetValueString writes text with a NUL
 * appended, and GetSetting and QueryValueEx drop the last character again through
 * withoutTerminator. Readers give "" or a default where a key or value is missing, while writers
 * answer success as a bool or an error number.
 */
#include "client_api/facade/registry_class.h"

#include "client_api/facade/registry_key.h"

#include <QtDebug>

namespace orbiton {

namespace {

// The registry's error numbers that this layer reports.
constexpr qint32 kAccessDenied = 5;
constexpr qint32 kInvalidHandle = 6;
constexpr qint32 kInvalidParameter = 87;

// Only one trailing "\" goes: "a\b\\" becomes "a\b\", which groupOf later reads as "a/b".
QString stripOneBackslash(const QString &key)
{
    return key.endsWith(QLatin1Char('\\')) ? key.chopped(1) : key;
}

// An empty parent gives the name alone, so an empty m_rootKey makes the section itself the setting
// path.
QString childPath(const QString &key, const QString &name)
{
    return key.isEmpty() ? name : key + QLatin1Char('\\') + name;
}

// A buffer read with its terminator, less the terminator.
QString withoutTerminator(const QString &text)
{
    // The last character goes whatever it is, so a value not written by SetValueString loses a
    // real character.
    return text.isEmpty() ? text : text.chopped(1);
}

// Settings values may be secrets: the warning names the section and key only.
void warnSetting(const QString &operation, const QString &error, const QString &section, const QString &key,
                 qint32 result)
{
    const QStringList lines = {QStringLiteral("CRegistryClass.%1:  ").arg(operation), error,
                               QStringLiteral("Section = ") + section, QStringLiteral("Key = ") + key,
                               QStringLiteral("lResult = ") + QString::number(result)};
    qWarning().noquote() << lines.join(QLatin1Char('\n'));
}

// A one-byte text as the registry's bytes.
QVariant bytesOf(const QString &text)
{
    // One byte per character: characters outside Latin-1 do not keep their value.
    return QVariant(text.toLatin1());
}

} // namespace

QString CRegistryClass::settingPath(const QString &section) const
{
    return childPath(m_rootKey, section);
}

QString CRegistryClass::GetRegKeyValue(qint32 root, const QString &key_name, const QString &subkey_name) const
{
    const auto key = RegistryKey::open(root, key_name);
    if (!key)
        return {};
    // A missing value is an invalid QVariant, whose text is "".
    return RegistryKey::dataText(key->value(subkey_name)).remove(QChar(u'\0'));
}

bool CRegistryClass::SetKeyValue(qint32 KeyRoot, const QString &KeyName, qint32 lType, const QString &SubKeyRef,
                                 QVariant &KeyVal)
{
    auto key = RegistryKey::open(KeyRoot, KeyName);
    // A key that cannot be opened is created, with every missing level above it.
    if (!key)
        key = RegistryKey::create(KeyRoot, KeyName);
    // Starts true once a key is open, so an lType other than 1, 3 or 4 writes nothing yet answers
    // true.
    bool written = key != nullptr;
    if (key) {
        switch (lType) {
        case 1:
            written = key->setValue(SubKeyRef, KeyVal.toString());
            break;
        case 3:
            written = key->setValue(SubKeyRef, bytesOf(KeyVal.toString()));
            break;
        case 4: {
            // Stored low byte first: 0x01020304 is written as the bytes 04 03 02 01; only the low
            // 32 bits of the number count.
            const quint32 n = quint32(KeyVal.toLongLong());
            QByteArray bytes;
            for (int i = 0; i < 4; ++i)
                bytes.append(char((n >> (8 * i)) & 0xFF));
            written = key->setValue(SubKeyRef, bytes);
            break;
        }
        default:
            break;
        }
    }
    if (!written)
        KeyVal = QString();
    return written;
}

bool CRegistryClass::DeleteRegValue(const QString &KeyName, const QString &SubKeyRef)
{
    const auto key = RegistryKey::open(kLocalMachine, KeyName);
    return key && key->removeValue(SubKeyRef);
}

void CRegistryClass::EnumerateKeys(const QString &Key, QStringList &cSubKeys)
{
    cSubKeys.clear();
    const auto key = RegistryKey::open(m_hKeyNode, settingPath(Key));
    if (!key)
        return;
    for (const QString &name : key->subKeyNames()) {
        // Names are trimmed and blank ones skipped; ["A", "b", "a", "c"] gives ["A", "b"], since
        // "a" repeats "A" and stops the loop.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        // A second name of the same key (letter case ignored) ends the enumeration.
        if (cSubKeys.contains(trimmed, Qt::CaseInsensitive))
            return;
        cSubKeys << trimmed;
    }
}

void CRegistryClass::EnumerateValues(const QString &section, const QString &Key, QStringList &cSubValues)
{
    cSubValues.clear();
    const auto key = RegistryKey::open(m_hKeyNode, childPath(settingPath(section), Key));
    if (!key)
        return;
    for (const QString &name : key->valueNames()) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (cSubValues.contains(trimmed, Qt::CaseInsensitive))
            return;
        cSubValues << trimmed;
    }
}

void CRegistryClass::SaveSetting(const QString &section, const QString &Key, const QString &KeyValue)
{
    // An empty DefaultValue in GetSetting therefore writes nothing, and a later read gives the
    // default again.
    if (section.isEmpty() || Key.isEmpty() || KeyValue.isEmpty())
        return;
    const auto key = RegistryKey::create(m_hKeyNode, settingPath(section));
    if (!key) {
        // An unknown root gets kInvalidHandle; a known one fails only when its store is read-only
        // or cannot be synced, reported as kAccessDenied.
        const qint32 result = RegistryKey::rootName(m_hKeyNode).isEmpty() ? kInvalidHandle : kAccessDenied;
        warnSetting(QStringLiteral("SaveSetting"), QStringLiteral("RegCreateKey failed"), section, Key, result);
        return;
    }
    // Its result is not checked, so an m_regSZ outside 1, 2, 3 and 7 writes nothing and warns of
    // nothing.
    SetValueString(*key, Key, KeyValue);
}

QString CRegistryClass::GetSetting(const QString &section, const QString &Key, const QString &DefaultValue)
{
    const auto key = RegistryKey::open(m_hKeyNode, settingPath(section));
    // A missing key and a missing value are handled alike: the default is answered and, when not
    // empty, saved.
    if (!key || !key->hasValue(Key)) {
        SaveSetting(section, Key, DefaultValue);
        return DefaultValue;
    }
    return withoutTerminator(RegistryKey::dataText(key->value(Key)));
}

qint32 CRegistryClass::SetValueString(RegistryKey &hKey, const QString &sValueName, const QVariant &vValue)
{
    // The NUL is part of the stored data; readers that strip it depend on it being last.
    const QString data = vValue.toString() + QChar(u'\0');
    bool written = false;
    switch (m_regSZ) {
    case 1: // text
    case 2: // text with variables
    case 7: // text list
        written = hKey.setValue(sValueName, data);
        break;
    case 3:
        // Latin-1 bytes of the text, NUL included.
        written = hKey.setValue(sValueName, bytesOf(data));
        break;
    default:
        return kInvalidParameter;
    }
    return written ? 0 : kAccessDenied;
}

QString CRegistryClass::QueryValueEx(const RegistryKey &lhKey, const QString &szValueName, QVariant &vValue)
{
    const QVariant data = lhKey.value(szValueName);
    // An invalid value leaves vValue untouched, so the caller's prior value is the answer.
    if (data.isValid()) {
        vValue = withoutTerminator(RegistryKey::dataText(data));
    }
    return vValue.toString();
}

void CRegistryClass::DeleteRegistryKeyWithAllSubKeys(qint32 section, const QString &key_name)
{
    const QString key = stripOneBackslash(key_name);
    // A name without a key in it would take the whole root with it.
    if (RegistryKey::groupOf(key).isEmpty())
        return;
    // Children go first, then the key itself is removed from its parent.
    DeleteSubKeys(section, key);
    // For "a\b", cut is 1: parent "a", name "b". Without a "\", cut is -1: the parent is the root
    // (empty path) and mid(0) is the whole key.
    const qsizetype cut = key.lastIndexOf(QLatin1Char('\\'));
    const auto parent = RegistryKey::open(section, cut < 0 ? QString() : key.left(cut));
    if (parent)
        parent->removeSubKey(key.mid(cut + 1));
}

void CRegistryClass::DeleteSubKeys(qint32 root, const QString &key)
{
    if (RegistryKey::groupOf(key).isEmpty())
        return;
    const auto open = RegistryKey::open(root, key);
    if (!open)
        return;
    for (const QString &name : open->subKeyNames()) {
        // Depth first: each child's own subkeys are deleted before the child is removed.
        DeleteSubKeys(root, childPath(key, name));
        open->removeSubKey(name);
    }
}

QString CRegistryClass::RegistryTreeText(qint32 root, const QString &key, qint16 level)
{
    const QString path = stripOneBackslash(key);
    const auto open = RegistryKey::open(root, path);
    if (!open)
        return {};
    QString text;
    for (const QString &name : open->subKeyNames()) {
        // The empty name reads the key's default value.
        const QVariant value = RegistryKey::open(root, childPath(path, name))->value(QString());
        const QString shown =
            value.isValid() ? RegistryKey::dataText(value).remove(QChar(u'\0')) : QStringLiteral("Error");
        text += QString(level, QLatin1Char(' ')) + name + QStringLiteral(": ") + shown + QStringLiteral("\r\n");
        // Each level down indents two more blanks: level 0 gives "a: x", its child "  b: y".
        text += RegistryTreeText(root, childPath(path, name), qint16(level + 2));
    }
    return text;
}

} // namespace orbiton
