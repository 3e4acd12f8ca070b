/*
 * Lists accounts whose password cannot be used, and reopens the account dialog so the operator can
 * type it. AddWithoutPassword adds the account to the session collection with an empty password;
 * only when a decryption problem is given does it journal the problem and mark the account's row
 * with a note. AskForPassword finds the row by its key, brings the list up to date and selects the
 * row, then fills the dialog from that row's columns. A row is found by rowkeys::session of the
 * session's key; position gives 0 when no row has that key.
 */
#include "terminal/sessions/password_requests.h"

#include "terminal/app/terminal.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/row_keys.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/refresh_scheduler.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/window_top_most.h"

#include <QDir>

namespace marvane {

using namespace accountslist;

// This one text both fills the Notes cell and, through frmMain::NoteColour, picks its colour.
const QString PasswordNotDecryptedNote = QStringLiteral("Password could not be decrypted");

CClientAPIManagers::Session AddWithoutPassword(Terminal &terminal, const QString &userName, qint32 account,
                                               const QString &file, const QString &problem)
{
    frmMain &accounts = terminal.frmMain();
    const CLoginOptions &servers = accounts.loginOptions();
    // Lists the account on the server the login options name as current, with an empty password.
    const auto session = accounts.Clients().Add(servers.CurrentServerIP(), servers.CurrentServerPort(), userName,
                                                QString(), false, account, QString());
    // An empty stored password, with no decryption problem, needs neither a journal line nor a
    // note.
    if (problem.isEmpty())
        return session;
    // The journal line is written before the session is checked, so an account the collection
    // refused still gets one.
    terminal.journalLines().Add(QStringLiteral("The password of account %1 in %2 could not be decrypted (%3): "
                                             "enter it again")
                                  .arg(QString::number(account), QDir::toNativeSeparators(file), problem),
                              account, true);
    if (!session)
        return session;
    ReportModel &rows = accounts.lvwClients;
    // position gives 0 when the session has no row yet, and the note is then skipped.
    if (const int row = rows.position(rowkeys::session(session->key()))) {
        rows.setText(row, NotesColumn, PasswordNotDecryptedNote);
        rows.setTextColor(row, NotesColumn, frmMain::NoteColour(PasswordNotDecryptedNote));
    }
    return session;
}

void AskForPassword(Terminal &terminal, const QString &rowKey, bool logIn)
{
    frmMain &accounts = terminal.frmMain();
    const ReportModel &rows = accounts.lvwClients;
    const int row = rows.position(rowKey);
    // No row with that key: there is nothing for the dialog to edit.
    if (row == 0)
        return;
    frmaccount &dialog = terminal.frmaccount();
    const auto session = accounts.Clients().Item(rowKey);
    // A true answer means this row is waiting its turn, so the dialog is not touched now.
    if (dialog.waitTurn(session, logIn))
        return;
    // The row the dialog changes is shown selected: the list's pending rows are announced
    // first, so the view can select a row added just now.
    if (!terminal.refresh().announcing())
        terminal.refresh().runBatch();
    accounts.SelectRow(rowKey);
    dialog.editRowOf(session, logIn);
    SetWindowTopMost(dialog, true);
    dialog.txtusername.setText(rows.text(row, UserColumn));
    // Only the password box starts empty; the user and account boxes take the row's saved text.
    dialog.txtpassword.clear();
    dialog.txtaccount.setText(rows.text(row, AccountColumn));
    dialog.show();
    // Focus goes to the password box after show, since it is the one box left to fill.
    dialog.txtpassword.setFocus();
}

} // namespace marvane
