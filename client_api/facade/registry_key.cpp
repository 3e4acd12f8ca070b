/*
 * Registry keys are mapped onto QSettings in native format and user scope, one store per known
 * root, opened afresh by each open or create. A backslash path becomes a slash-separated group,
 * and a key exists when its group holds the "@" entry, which also carries the key's default value.
 * Values are entries of the group, subkeys are its child groups, and every write syncs the store
 * before answering.
 */
#include "client_api/facade/registry_key.h"

#include <QSettings>

namespace orbiton {

namespace {

// Marks a key's existence and holds its default value; valueNames lists it as "" only when it
// holds a valid value.
const QString kDefaultEntry = QStringLiteral("@");

QString joined(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

QString RegistryKey::rootName(qint32 root)
{
    // Unknown roots give "", which storeOf turns into no store, so open and create fail for them.
    switch (quint32(root)) {
    case 0x80000000u: return QStringLiteral("HKEY_CLASSES_ROOT");
    case 0x80000001u: return QStringLiteral("HKEY_CURRENT_USER");
    case 0x80000002u: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case 0x80000003u: return QStringLiteral("HKEY_USERS");
    case 0x80000005u: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: return {};
    }
}

QString RegistryKey::groupOf(const QString &path)
{
    // "a\\b\" becomes "a/b"; empty parts are dropped, so "" and "\" name the root.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

std::unique_ptr<QSettings> RegistryKey::storeOf(qint32 root)
{
    const QString name = rootName(root);
    if (name.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marvane"),
                                       name);
}

bool RegistryKey::exists(QSettings &store, const QString &group)
{
    // The root (empty group) always exists; any other key needs its "@" entry.
    return group.isEmpty() || store.contains(joined(group, kDefaultEntry));
}

std::unique_ptr<RegistryKey> RegistryKey::open(qint32 root, const QString &path)
{
    auto store = storeOf(root);
    const QString group = groupOf(path);
    if (!store || !exists(*store, group))
        return nullptr;
    return std::unique_ptr<RegistryKey>(new RegistryKey(root, group, std::move(store)));
}

std::unique_ptr<RegistryKey> RegistryKey::create(qint32 root, const QString &path)
{
    auto store = storeOf(root);
    if (!store || !store->isWritable())
        return nullptr;
    const QString group = groupOf(path);
    QString prefix;
    // For "a/b/c" the levels "a", "a/b" and "a/b/c" are checked in turn, and each lacking its "@"
    // entry gets one with an empty value.
    for (const QString &part : group.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix = joined(prefix, part);
        if (!exists(*store, prefix))
            store->setValue(joined(prefix, kDefaultEntry), QVariant());
    }
    store->sync();
    // A store that cannot be synced makes creation fail, even if some levels were set.
    if (store->status() != QSettings::NoError)
        return nullptr;
    return std::unique_ptr<RegistryKey>(new RegistryKey(root, group, std::move(store)));
}

RegistryKey::RegistryKey(qint32 root, const QString &group, std::unique_ptr<QSettings> store)
    : m_root(root), m_group(group), m_store(std::move(store))
{
}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::writable() const
{
    return m_store->isWritable();
}

QString RegistryKey::entry(const QString &name) const
{
    // An empty name stands for the default value, kept in "@".
    return joined(m_group, name.isEmpty() ? kDefaultEntry : name);
}

QVariant RegistryKey::value(const QString &name) const
{
    return m_store->value(entry(name));
}

bool RegistryKey::hasValue(const QString &name) const
{
    // An entry holding an invalid QVariant counts as absent.
    return value(name).isValid();
}

bool RegistryKey::setValue(const QString &name, const QVariant &data)
{
    if (!writable())
        return false;
    // Texts pass as the registry's one-byte text.
    if (data.typeId() == QMetaType::QString)
        m_store->setValue(entry(name), QString::fromLatin1(data.toString().toLatin1()));
    else
        m_store->setValue(entry(name), data);
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

bool RegistryKey::removeValue(const QString &name)
{
    // Missing values and read-only stores answer false; after removal the answer is true without
    // checking the sync's status.
    if (!hasValue(name) || !writable())
        return false;
    if (name.isEmpty())
        m_store->setValue(entry(name), QVariant()); // the key itself stays
    else
        m_store->remove(entry(name));
    m_store->sync();
    return true;
}

QStringList RegistryKey::valueNames() const
{
    QStringList names;
    m_store->beginGroup(m_group);
    for (const QString &key : m_store->childKeys()) {
        if (key != kDefaultEntry)
            names << key;
        else if (m_store->value(key).isValid())
            names << QString();
    }
    m_store->endGroup();
    return names;
}

QStringList RegistryKey::subKeyNames() const
{
    m_store->beginGroup(m_group);
    // Child groups are the subkeys; group paths are read relative to m_group.
    const QStringList names = m_store->childGroups();
    m_store->endGroup();
    return names;
}

bool RegistryKey::removeSubKey(const QString &name)
{
    // An empty name is refused, so a key never removes its own group.
    const QString group = joined(m_group, groupOf(name));
    if (name.isEmpty() || !exists(*m_store, group) || !writable())
        return false;
    m_store->remove(group);
    m_store->sync();
    return true;
}

QString RegistryKey::dataText(const QVariant &data)
{
    // Bytes are decoded one byte per character; other types give their own text.
    if (data.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(data.toByteArray());
    return data.toString();
}

} // namespace orbiton
