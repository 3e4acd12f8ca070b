#pragma once
// Accounts whose stored password cannot be decrypted (the credential key missing, damaged or
// another user's; the stored text damaged) or is empty. Such a password is never sent: the
// account is listed without one and the operator is asked to enter the password again; for one
// that cannot be decrypted, its row says why and the journal names the file.

#include "terminal/sessions/client_api_managers.h"

#include <QString>

namespace marvane {

class Terminal;

// The note of the account's row.
extern const QString PasswordNotDecryptedNote;

// The account listed on the current server without a password and without logging in; with a
// `problem` (why the password cannot be decrypted), its row noted and the journal entry naming
// `file` and the problem. None when the collection refuses it.
CClientAPIManagers::Session AddWithoutPassword(Terminal &terminal, const QString &userName, qint32 account,
                                               const QString &file, const QString &problem);
// The login dialog opened to change the row, its password box empty, its two boxes as the row
// is saved. With `logIn` (a login asked for it) the entered password logs the account in. While
// the dialog is open for another row, this row waits its turn (frmaccount::waitTurn).
void AskForPassword(Terminal &terminal, const QString &rowKey, bool logIn);

} // namespace marvane
