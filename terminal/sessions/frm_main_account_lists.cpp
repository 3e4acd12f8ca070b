// The accounts window's list files (savelvinfo.buf, saveconnected.buf, Load and Save list As)
// and its operations on rows: login, logout, removal.

#include "terminal/sessions/frm_main.h"

#include "platform/credential_protector.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "terminal/shell/row_keys.h"
#include "terminal/sessions/account_list_file.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/login_options.h"
#include "terminal/app/pane_edits.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/remove_account_positions.h"
#include "terminal/sessions/server_file_edits.h"
#include "terminal/sessions/start_up.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/whole_numbers.h"

#include <QAction>
#include <QDir>

namespace marvane {

namespace {

using namespace accountslist;

const QString Connected = QStringLiteral("Connected");
const QString Disconnected = QStringLiteral("Disconnected");
const QString ListFilter = QStringLiteral("Text Files (*.buf);;All Files (*)");

bool sameText(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Appends the line unless a field is empty or the list already holds an equal line (passwords
// compared unprotected). A list that cannot be written, or a key that cannot protect the
// password, is said; nothing is written in clear.
void appendUnlessListed(Terminal &terminal, const QString &path, const QString &user, const QString &password,
                        const QString &account)
{
    if (user.isEmpty() || password.isEmpty() || account.isEmpty())
        return;
    const platform::CredentialProtector &protector = terminal.protector();
    for (const QString &line : readAccountList(path).value_or(QStringList())) {
        const auto fields = parseAccountListLine(line);
        if (fields && fields->userName == user && fields->account == account &&
            passwordOfField(protector, fields->passwordField).password == password)
            return;
    }
    try {
        appendAccountListLine(path,
                              user + QLatin1Char(',') + protector.protect(password) + QLatin1Char(',') + account);
    } catch (const platform::Fault &fault) {
        SayFileProblem(terminal, path, fault);
    }
}

} // namespace

void frmMain::SelectRow(const QString &rowKey)
{
    if (const int row = lvwClients.position(rowKey))
        lvwClientsView.selectPosition(row);
}

QString frmMain::SelectedRowKey() const
{
    const int selected = lvwClientsView.selectedPosition();
    return selected == 0 ? QString() : lvwClients.key(selected);
}

void frmMain::mnuload_Click()
{
    Save = true;
    const QString chosen = m_terminal.services().files->openFileName(this, QStringLiteral("Load File"),
                                                                     QDir::homePath(), ListFilter);
    loadedFile = chosen;
    if (chosen.isEmpty())
        return;
    try {
        for (const QString &path : {m_listFile, m_connectedFile})
            platform::writeTextLines(path, {}, platform::FileAccess::OwnerOnly);
        Clients().Clear();
        copyAccountList(m_terminal.protector(), chosen, m_listFile);
    } catch (const platform::Fault &fault) {
        SayFileProblem(m_terminal, QString(), fault);
        return;
    }
    LoadAccounts();
}

void frmMain::LoadAccounts()
{
    class frmaccount &dialog = m_terminal.frmaccount();
    QString firstWithoutPassword;
    for (const QString &line : readAccountList(m_listFile).value_or(QStringList())) {
        // A short line is skipped: the login completion itself writes two-field lines.
        const auto fields = parseAccountListLine(line);
        if (!fields)
            continue;
        const StoredPassword stored = passwordOfField(m_terminal.protector(), fields->passwordField);
        if (stored.password.isEmpty()) {
            const auto session = AddWithoutPassword(m_terminal, fields->userName, leadingInt32(fields->account),
                                                    loadedFile, stored.problem);
            if (session && firstWithoutPassword.isEmpty())
                firstWithoutPassword = rowkeys::session(session->key());
            continue;
        }
        dialog.txtusername.setText(fields->userName);
        dialog.txtpassword.setText(stored.password);
        dialog.txtaccount.setText(fields->account);
        cmdfunlogin();
    }
    // Every other row of the list logs in: this one does once its password is given.
    if (!firstWithoutPassword.isEmpty())
        AskForPassword(m_terminal, firstWithoutPassword, /*logIn*/ true);
}

void frmMain::cmdfunlogin()
{
    const class frmaccount &dialog = m_terminal.frmaccount();
    const QString user = dialog.txtusername.text();
    const qint32 account = leadingInt32(dialog.txtaccount.text());
    // One account is never listed twice: two sessions would double every order.
    if (ListedRow(user, account) != 0)
        return;
    Clients().Add(m_loginOptions->CurrentServerIP(), m_loginOptions->CurrentServerPort(), user,
                  dialog.txtpassword.text(), true, account, QString());
}

int frmMain::ListedRow(const QString &userName, qint32 account, int except) const
{
    for (const int row : lvwClients.accountRows(account)) {
        if (row != except && sameText(lvwClients.text(row, UserColumn), userName))
            return row;
    }
    return 0;
}

void frmMain::savedListViw()
{
    const class frmaccount &dialog = m_terminal.frmaccount();
    const QString account = dialog.txtaccount.text();
    appendUnlessListed(m_terminal, m_listFile, dialog.txtusername.text(),
                       dialog.txtpassword.text().toUpper(),
                       account.isEmpty() ? account : platform::numberText(platform::leadingNumber(account)));
}

void frmMain::saveConnected()
{
    const class frmaccount &dialog = m_terminal.frmaccount();
    appendUnlessListed(m_terminal, m_connectedFile, dialog.txtusername.text(), dialog.txtpassword.text(),
                       dialog.txtaccount.text());
}

void frmMain::mnusaveas_Click()
{
    if (lvwClients.count() == 0) {
        ShowMessage(QStringLiteral("There is no data in the list"), DefaultMessageTitle);
        return;
    }
    // The operator names the target: the list of logged-in accounts never overwrites a file
    // silently.
    const QString target = m_terminal.services().files->saveFileName(this, QStringLiteral("Save List As"),
                                                                     QDir::homePath(), ListFilter);
    if (target.isEmpty())
        return;
    try {
        copyAccountList(m_terminal.protector(), m_connectedFile, target);
    } catch (const platform::Fault &fault) {
        SayFileProblem(m_terminal, target, fault);
    }
}

void frmMain::LoginClient(const QString &rowKey)
{
    const int row = lvwClients.position(rowKey);
    const auto session = Clients().Item(rowKey);
    // An account listed without its password (one that could not be decrypted) never logs in
    // with an empty one: the operator is asked for it.
    if (row != 0 && session && session->pass.isEmpty()) {
        AskForPassword(m_terminal, rowKey, /*logIn*/ true);
        return;
    }
    if (row != 0 && session && lvwClients.text(row, StatusColumn) == Disconnected) {
        Clients().Progress().started(session.get());
        session->ClientAPIF().Login();
        lvwClients.setText(row, StatusColumn, QStringLiteral("Connecting"));
        m_terminal.state().ReferenceSession = GetFirstLoggedOnSession(m_terminal);
    } else if (QAction *login = FindMenuControl(m_terminal, shellid::AccountsPopup, 100018)) {
        login->setEnabled(false);
    }
    // The login may have raised events that moved the row.
    if (const int now = lvwClients.position(rowKey)) {
        lvwClients.setTextColor(now, StatusColumn, StatusColour(lvwClients.text(now, StatusColumn)));
        lvwClients.setTextColor(now, NotesColumn, NoteColour(lvwClients.text(now, NotesColumn)));
    }
}

void frmMain::LogoutClient(const QString &rowKey)
{
    const int row = lvwClients.position(rowKey);
    if (row == 0)
        return;
    const qint32 account = leadingInt32(lvwClients.text(row, AccountColumn));
    // Held until the end: what the disconnect raises may remove the session.
    const auto session = Clients().Item(rowKey);
    // Another row logged on to the account (another user of it, say) goes on trading it: its
    // positions, orders and order-pane rows stay.
    const bool stillTraded = Clients().AccountLoggedOnElsewhere(account, session.get());
    if (!stillTraded) {
        m_terminal.news().accountOrdersDropped(account);
        RemoveAccountPositions(m_terminal, false, account);
    }
    if (session) {
        Clients().Progress().ended(session.get());
        session->ClientAPIF().Disconnect();
        // The API reports the lost connection a loop turn later, and not at all for a session
        // that never connected: the logout itself takes the share out and marks the row.
        session->takeShareOut();
    }
    PlaySound(m_terminal, QStringLiteral("\\sounds\\Disconnect.wav"));
    if (const int now = lvwClients.position(rowKey)) {
        // Only while the row is still the session's: one removed on the way gave its key on.
        if (session && Clients().Item(rowKey) == session && !session->ClientAPIF().LogedOn())
            lvwClients.setText(now, StatusColumn, Disconnected);
        lvwClients.setTextColor(now, StatusColumn, StatusColour(lvwClients.text(now, StatusColumn)));
        for (int column = NotesColumn; column <= LastFigure; ++column)
            lvwClients.setText(now, column, QString());
    }
    // While another session trades the account, its rows in the order panes stay.
    if (!stillTraded)
        m_terminal.news().accountTradingEnded(account);
    const auto reference = m_terminal.state().ReferenceSession.lock();
    if (reference && session && reference->m_lAccount == session->m_lAccount)
        m_terminal.state().ReferenceSession = GetFirstLoggedOnSession(m_terminal);
}

void frmMain::MnuDisconnecte_Click()
{
    if (lvwClients.count() == 0)
        return;
    const int selected = lvwClientsView.selectedPosition();
    if (selected == 0)
        return;
    const QString loggedOut = lvwClients.key(selected);
    LogoutClient(loggedOut);
    // The logged-out row counts as disconnected whatever it reads until its report comes.
    bool anyConnected = false;
    for (int row = 1; row <= lvwClients.count() && !anyConnected; ++row)
        anyConnected = lvwClients.key(row) != loggedOut && lvwClients.text(row, StatusColumn) == Connected;
    if (!anyConnected) {
        ResetTradingViews(m_terminal);
        ClearOrderEntryForms(m_terminal);
        m_terminal.state().TerminalSymbols.reset();
    } else {
        m_terminal.news().symbolsWithdrawn();
    }
}

void frmMain::mnuRemove_Click()
{
    const int selected = lvwClientsView.selectedPosition();
    if (lvwClients.count() == 0 || selected == 0)
        return;
    const QString key = lvwClients.key(selected);
    // The logout drops the account's pending orders, unless another row still trades it.
    MnuDisconnecte_Click();
    RemoveSavedAccountLine(m_terminal, key);
    Clients().Remove(key);
    m_terminal.news().accountRemoved();
    if (lvwClients.count() > 0)
        m_terminal.news().symbolsWithdrawn();
    else
        ClearOrderEntryForms(m_terminal);
}

void frmMain::mnuclear_Click()
{
    try {
        m_terminal.mainWindow().mnuremove_all();
    } catch (const platform::Fault &) {
    }
}

} // namespace marvane
