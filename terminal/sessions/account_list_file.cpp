/*
 * Reads, parses, appends and copies the accounts window's list files of comma-separated user,
 * password field and account. Reading accepts protected or clear password fields, while copying
 * protects each clear field anew before writing the target owner-only.
 */
#include "terminal/sessions/account_list_file.h"

#include "platform/credential_protector.h"
#include "platform/fault.h"
#include "platform/files.h"

#include <QFileInfo>

namespace marvane {

QString accountListPath() { return platform::dataFolder() + QStringLiteral("/savelvinfo.buf"); }
QString connectedListPath() { return platform::dataFolder() + QStringLiteral("/saveconnected.buf"); }

std::optional<QStringList> readAccountList(const QString &path)
{
    // An empty path, or one that is not a regular file, gives none without any read being tried.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    try {
        QStringList lines = platform::readTextLines(path);
        // Blank lines are dropped, so callers see only account lines.
        lines.removeIf([](const QString &line) { return line.isEmpty(); });
        return lines;
    } catch (const platform::Fault &) {
        // A read failure comes back as none rather than as a Fault.
        return std::nullopt;
    }
}

std::optional<AccountListLine> parseAccountListLine(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 3)
        return std::nullopt;
    // For example, "u1,pw,1042,x" gives user u1, password field pw and account 1042, and "x" is
    // ignored.
    return AccountListLine{fields[0], fields[1], fields[2]};
}

StoredPassword passwordOfField(const platform::CredentialProtector &protector, const QString &field)
{
    // A list written in clear holds the password as typed, unless it has the shape of protector
    // text: such a field that does not open is another key's or damaged, never a password.
    return readStoredPassword(protector, field, [](const QString &clear) -> std::optional<QString> {
        if (platform::CredentialProtector::hasProtectorShape(clear))
            return std::nullopt;
        return clear;
    });
}

QString protectedField(const platform::CredentialProtector &protector, const QString &field)
{
    // Empty and already-protected fields pass through unchanged, so a copy never protects a field
    // twice.
    if (field.isEmpty() || platform::CredentialProtector::hasProtectorShape(field))
        return field;
    return protector.protect(passwordOfField(protector, field).password);
}

void appendAccountListLine(const QString &path, const QString &line)
{
    platform::appendTextLine(path, line, platform::FileAccess::OwnerOnly);
}

void copyAccountList(const platform::CredentialProtector &protector, const QString &source, const QString &target)
{
    QStringList lines = platform::readTextLines(source);
    for (QString &line : lines) {
        QStringList fields = line.split(QLatin1Char(','));
        // Lines with fewer than three fields are written back as they were.
        if (fields.size() < 3)
            continue;
        fields[1] = protectedField(protector, fields[1]);
        line = fields.join(QLatin1Char(','));
    }
    platform::writeTextLines(target, lines, platform::FileAccess::OwnerOnly);
}

} // namespace marvane
