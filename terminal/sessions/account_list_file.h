#pragma once
// The accounts window's list files (savelvinfo.buf, saveconnected.buf and any list the operator
// loads or saves): one account a line, "user,password,account", CR LF, no header. Every password
// field written is the credential protector's Base64 text (which holds no ","); a field that
// does not unprotect is taken as the password itself, so lists written in clear still load.
// The files are owner-only from creation.

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class CredentialProtector;
}

namespace marvane {

// The two list files in the data folder.
QString accountListPath();      // savelvinfo.buf
QString connectedListPath();    // saveconnected.buf

struct AccountListLine
{
    QString userName;
    QString passwordField; // as stored
    QString account;
};

// The non-empty lines of the file; none when it cannot be read (a missing file among them).
std::optional<QStringList> readAccountList(const QString &path);
// None for a line with fewer than three fields; fields after the third are ignored.
std::optional<AccountListLine> parseAccountListLine(const QString &line);

// The password of a stored field: unprotected, or the field itself when it does not unprotect.
QString passwordOfField(const platform::CredentialProtector &protector, const QString &field);
// The field to store for a field read from a list: kept when already protected, else protected.
QString protectedField(const platform::CredentialProtector &protector, const QString &field);

// Appends one line, creating the file owner-only when missing.
void appendAccountListLine(const QString &path, const QString &line);
// Replaces `target` with the lines of `source`, owner-only, their password fields protected on
// the way; false when either file fails.
bool copyAccountList(const platform::CredentialProtector &protector, const QString &source, const QString &target);

} // namespace marvane
