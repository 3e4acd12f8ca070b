#pragma once
// The accounts window's list files (savelvinfo.buf, saveconnected.buf and any list the operator
// loads or saves): one account a line, "user,password,account", CR LF, no header. Every password
// field written is the credential protector's marked text (which holds no ","). A field that
// opens with the user's key gives its password; one of the protector's shape (marked, the mark
// damaged, or Base64 of at least a nonce and a tag as written before the mark) that does not open
// cannot be decrypted and is never taken as a password; any other field is the password itself,
// so lists written in clear still load. The files are owner-only from creation.

#include "terminal/sessions/stored_password.h"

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

// The password of a stored field: unprotected, or the field itself when it is in clear; none for
// an empty field or one of the protector's shape that does not unprotect (the problem says why).
// Reading never creates a key.
StoredPassword passwordOfField(const platform::CredentialProtector &protector, const QString &field);
// The field to store for a field read from a list: kept when of the protector's shape (whether
// or not this key opens it) or empty, else protected anew; a Fault (Crypto) when the key cannot be
// had.
QString protectedField(const platform::CredentialProtector &protector, const QString &field);

// Appends one line, creating the file owner-only when missing.
void appendAccountListLine(const QString &path, const QString &line);
// Replaces `target` with the lines of `source`, owner-only, their password fields protected on
// the way; a Fault naming the file when either file fails or the key cannot be had, in which
// case `target` is untouched.
void copyAccountList(const platform::CredentialProtector &protector, const QString &source, const QString &target);

} // namespace marvane
