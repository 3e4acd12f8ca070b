#include "terminal/sessions/frm_account.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/row_keys.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/screen_helpers.h"
#include "terminal/sessions/server_file_edits.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/whole_numbers.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace marvane {

namespace {

constexpr int MaxAccountLength = 20;

// The refusal of an account another row lists, with the texts as typed.
void showAlreadyListed(const QString &user, const QString &account)
{
    ShowMessage(QStringLiteral("Account ") + account + QStringLiteral(" for client ") + user +
                    QStringLiteral(" already exists"),
                DefaultMessageTitle);
}

int keyAsciiOf(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = key.text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

} // namespace

frmaccount::frmaccount(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lbmDesc(QStringLiteral("Enter your username and password"), this)
    , Label10(QStringLiteral("Username"), this)
    , txtusername(this)
    , Label11(QStringLiteral("Password"), this)
    , txtpassword(this)
    , Label12(QStringLiteral("Account ID"), this)
    , txtaccount(this)
    , Label13(QStringLiteral("Server"), this)
    , CBServer(this)
    , chkAutoLogin(QStringLiteral("Auto Account Login "), this)
    , chkSave(QStringLiteral("Save Account Info"), this)
    , cmdLoginAA(QStringLiteral("Add new account"), this)
    , cmdcancel(QStringLiteral("Cancel"), this)
    , Image1(this)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmaccount"));
    setWindowTitle(QStringLiteral("Add Account Screen"));
    setWindowFlag(Qt::Window);
    // The password is never shown in clear.
    txtpassword.setEchoMode(QLineEdit::Password);
    CBServer.setEditable(true);
    // A typed server stays typed text: as a list entry it would have no place in the server list.
    CBServer.setInsertPolicy(QComboBox::NoInsert);
    chkAutoLogin.setEnabled(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(&lbmDesc, 0, 0, 1, 2);
    grid->addWidget(&Label10, 1, 0);
    grid->addWidget(&txtusername, 1, 1);
    grid->addWidget(&Label11, 2, 0);
    grid->addWidget(&txtpassword, 2, 1);
    grid->addWidget(&Label12, 3, 0);
    grid->addWidget(&txtaccount, 3, 1);
    grid->addWidget(&Label13, 4, 0);
    grid->addWidget(&CBServer, 4, 1);
    grid->addWidget(&chkAutoLogin, 5, 0, 1, 2);
    grid->addWidget(&chkSave, 6, 0, 1, 2);
    grid->addWidget(&cmdLoginAA, 7, 0);
    grid->addWidget(&cmdcancel, 7, 1);
    grid->setColumnMinimumWidth(1, 220);
    connect(&cmdLoginAA, &QPushButton::clicked, this, &frmaccount::cmdLoginAA_Click);
    connect(&cmdcancel, &QPushButton::clicked, this, &frmaccount::cmdcancel_Click);
    connect(&chkSave, &QCheckBox::toggled, this, [this] { chkSave_Click(); });
    for (QWidget *w : std::initializer_list<QWidget *>{&txtusername, &txtpassword, &txtaccount, &CBServer,
                                                       &chkAutoLogin, &chkSave, &cmdLoginAA, &cmdcancel})
        w->installEventFilter(this);
    if (QLineEdit *typed = CBServer.lineEdit())
        typed->installEventFilter(this);
}

frmaccount::~frmaccount() = default;

void frmaccount::setDisplayed(bool value)
{
    // The accounts list's pane and view check follow; the "Trade Panel" check is left as it is.
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::AccountsPane, value, false);
}

void frmaccount::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Load: the server box from the server list, the window in the middle of the screen.
    m_displayed = true;
    m_terminal.frmMain().FillServers();
    CenterFormOnScreen(*this);
}

bool frmaccount::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Asking for a row's password, the cursor stays in Password, however the window came
        // to be activated: a password typed into the user name would show in clear.
        QLineEdit &first = askingPassword() ? txtpassword : txtusername;
        if (first.isVisible() && first.isEnabled())
            first.setFocus();
        // Every activation refills the server box: a typed server not yet saved is replaced.
        m_terminal.frmMain().FillServers();
    }
    return QWidget::event(event);
}

void frmaccount::closeEvent(QCloseEvent *event)
{
    unload();
    // The dialog stays open for the next row waiting for its password.
    if (askNextWaiting()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmaccount::unload()
{
    // What a new load of the window would show.
    txtusername.clear();
    txtpassword.clear();
    txtaccount.clear();
    chkSave.setChecked(false);
    chkAutoLogin.setChecked(false);
    chkAutoLogin.setEnabled(false);
    cmdLoginAA.setEnabled(true);
    EditMode = false;
    m_edited.reset();
    m_logInWhenChanged = false;
    for (const QMetaObject::Connection &watch : m_rowWatch)
        disconnect(watch);
    m_rowWatch.clear();
}

void frmaccount::editRowOf(const std::shared_ptr<CClientAPIManager> &session, bool logInWhenChanged)
{
    keepTurnOfAskedRow(session);
    // A waiting row opened out of turn is asked for now, with the login asked for it.
    const bool loginWaited = leaveQueue(session);
    EditMode = true;
    m_edited = session;
    m_logInWhenChanged = logInWhenChanged || loginWaited;
    // A change removes the row's saved line and saves the account again as the boxes say: they
    // start as the row is saved, so that a password put right keeps the row in the saved list.
    const auto saved = session ? SavedLineOfRow(m_terminal, rowkeys::session(session->key())) : std::nullopt;
    chkSave.setChecked(saved.has_value());
    chkSave_Click();
    chkAutoLogin.setChecked(saved && saved->autoLogin);
    // The row removed while the dialog is open for it ends the dialog: its button would change
    // nothing. A removal comes one row at a time, or in a bulk load as a reset.
    if (m_rowWatch.empty()) {
        const ReportModel &rows = m_terminal.frmMain().lvwClients;
        m_rowWatch.push_back(connect(&rows, &QAbstractItemModel::rowsRemoved, this, [this] { closeWhenRowGone(); }));
        m_rowWatch.push_back(connect(&rows, &QAbstractItemModel::modelReset, this, [this] { closeWhenRowGone(); }));
    }
}

bool frmaccount::waitTurn(const std::shared_ptr<CClientAPIManager> &session, bool logIn)
{
    const auto edited = m_edited ? m_edited->lock() : nullptr;
    if (!session || !isVisible() || !EditMode || !edited)
        return false;
    if (edited == session) {
        m_logInWhenChanged = m_logInWhenChanged || logIn;
        return true;
    }
    for (WaitingRow &waiting : m_waiting) {
        if (waiting.session.lock() == session) {
            waiting.logIn = waiting.logIn || logIn;
            return true;
        }
    }
    m_waiting.push_back({session, logIn});
    return true;
}

void frmaccount::addMode()
{
    keepTurnOfAskedRow(nullptr);
    EditMode = false;
    m_edited.reset();
    m_logInWhenChanged = false;
}

void frmaccount::endPasswordQueue()
{
    m_waiting.clear();
    m_logInWhenChanged = false;
    // A row's password asked for is not answered any more: the dialog closes, as Esc closes it.
    if (askingPassword())
        close();
}

bool frmaccount::askingPassword() const
{
    const auto asked = m_edited ? m_edited->lock() : nullptr;
    return isVisible() && EditMode && asked && asked->pass.isEmpty();
}

void frmaccount::keepTurnOfAskedRow(const std::shared_ptr<CClientAPIManager> &next)
{
    const auto asked = m_edited ? m_edited->lock() : nullptr;
    if (!isVisible() || !EditMode || !asked || asked == next || !asked->pass.isEmpty())
        return;
    m_waiting.push_front({asked, m_logInWhenChanged});
}

bool frmaccount::leaveQueue(const std::shared_ptr<CClientAPIManager> &session)
{
    bool logIn = false;
    std::erase_if(m_waiting, [&](const WaitingRow &waiting) {
        const bool same = waiting.session.lock() == session;
        logIn = logIn || (same && waiting.logIn);
        return same;
    });
    return logIn;
}

bool frmaccount::askNextWaiting()
{
    const CClientAPIManagers &clients = m_terminal.frmMain().Clients();
    while (!m_waiting.empty()) {
        const WaitingRow next = m_waiting.front();
        m_waiting.pop_front();
        // Gone, or given its password meanwhile (a change replaces the session): nothing to ask.
        const auto session = next.session.lock();
        if (!session || !session->pass.isEmpty())
            continue;
        const QString rowKey = rowkeys::session(session->key());
        if (clients.Item(rowKey) != session)
            continue;
        AskForPassword(m_terminal, rowKey, next.logIn);
        if (m_edited)
            return true;
    }
    return false;
}

void frmaccount::closeWhenRowGone()
{
    if (!m_changing && EditMode && m_edited && editedRow() == 0)
        close();
}

int frmaccount::editedRow() const
{
    const frmMain &accounts = m_terminal.frmMain();
    if (!m_edited)
        return accounts.lvwClients.position(accounts.SelectedRowKey());
    // Found by the session's handle: its key moves when an earlier row is removed.
    const auto session = m_edited->lock();
    return session ? accounts.lvwClients.handlePosition(session->key()) : 0;
}

void frmaccount::cmdcancel_Click() { close(); }

void frmaccount::chkSave_Click()
{
    if (chkSave.isChecked()) {
        chkAutoLogin.setEnabled(true);
    } else {
        chkAutoLogin.setChecked(false);
        chkAutoLogin.setEnabled(false);
    }
}

bool frmaccount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && box != CBServer.lineEdit())
            SelectAllText(*box);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int keyAscii = keyAsciiOf(static_cast<const QKeyEvent &>(*event));
    if (watched == &txtaccount)
        return txtaccount_KeyPress(keyAscii);
    if (keyAscii == 27) {
        cmdcancel_Click();
        return true;
    }
    return false;
}

bool frmaccount::txtaccount_KeyPress(int keyAscii)
{
    if (keyAscii == 0)
        return false; // a key without a character (arrows, Delete) passes
    if (txtaccount.text().size() > MaxAccountLength) {
        cmdLoginAA.setEnabled(false);
        return false;
    }
    cmdLoginAA.setEnabled(true);
    if (keyAscii == '.' && txtaccount.text().contains(QLatin1Char('.')))
        return true;
    if (keyAscii == 13) {
        cmdLoginAA_Click();
        return true;
    }
    if (keyAscii == 27) {
        cmdcancel_Click();
        return true;
    }
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    return !(digit || keyAscii == '.' || keyAscii == 8);
}

void frmaccount::cmdLoginAA_Click()
{
    frmMain &accounts = m_terminal.frmMain();
    const int position = CBServer.currentIndex() >= 0 && CBServer.itemText(CBServer.currentIndex()) ==
                                                             CBServer.currentText()
                             ? CBServer.currentIndex()
                             : -1;
    if (!accounts.loginOptions().SetData(CBServer.currentText(), position))
        return;
    const QString user = txtusername.text();
    const QString password = txtpassword.text();
    const QString account = txtaccount.text();
    if (user.isEmpty() || password.isEmpty() || account.isEmpty() || CBServer.currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Please fill all account information"), DefaultMessageTitle);
        return;
    }
    if (!platform::isNumeric(account)) {
        ShowMessage(QStringLiteral("Please enter a valid  account ID"), DefaultMessageTitle);
        return;
    }
    if (EditMode)
        changeAccount(user, password, account);
    else
        addAccount(user, password, account);
}

void frmaccount::saveWhenTicked(const QString &user, const QString &password, const QString &account)
{
    if (chkSave.isChecked())
        m_terminal.frmMain().loginOptions().saveAccount(user, password, leadingInt32(account),
                                                        chkAutoLogin.isChecked());
}

void frmaccount::addAccount(const QString &user, const QString &password, const QString &account)
{
    frmMain &accounts = m_terminal.frmMain();
    if (accounts.ListedRow(user, leadingInt32(account)) != 0) {
        showAlreadyListed(user, account);
        return;
    }
    saveWhenTicked(user, password, account);
    CLoginOptions &servers = accounts.loginOptions();
    CClientAPIManagers &clients = accounts.Clients();
    const auto session = clients.Add(servers.CurrentServerIP(), servers.CurrentServerPort(), user, password, false,
                                     leadingInt32(account), QString());
    accounts.savedListViw();
    if (session && chkAutoLogin.isChecked()) {
        clients.Progress().started(session.get());
        session->ClientAPIF().Login();
    }
    txtusername.clear();
    txtpassword.clear();
    txtaccount.clear();
}

void frmaccount::changeAccount(const QString &user, const QString &password, const QString &account)
{
    frmMain &accounts = m_terminal.frmMain();
    ReportModel &rows = accounts.lvwClients;
    const int selected = editedRow();
    if (selected == 0)
        return;
    const QString rowKey = rows.key(selected);
    const qint32 number = leadingInt32(account);
    const QString tag = user.trimmed().toUpper() + QString::number(number);
    rows.setTag(selected, tag);
    // The changed row counts once, by its tag: its own user name and account are no duplicate
    // of it (a password put right, or given where none could be read). Another row with them is.
    int count = accounts.ListedRow(user, number, selected) != 0 ? 1 : 0;
    for (int row = 1; row <= rows.count(); ++row) {
        if (rows.tag(row) == tag)
            ++count;
    }
    if (count >= 2) {
        showAlreadyListed(user, account);
        rows.setTag(selected, QString());
        return;
    }
    CClientAPIManagers &clients = accounts.Clients();
    const auto old = clients.Item(rowKey);
    const bool wasLoggedOn = old && old->ClientAPIF().LogedOn();
    {
        // The row goes on purpose here: its removal does not end the dialog halfway.
        const QScopedValueRollback<bool> changing(m_changing, true);
        accounts.LogoutClient(rowKey);
        RemoveSavedAccountLine(m_terminal, rowKey);
        clients.Remove(rowKey);
    }
    // The later sessions moved down one key: the new session takes the next key at the end
    // and is logged in by its own key, never by the old row's.
    CLoginOptions &servers = accounts.loginOptions();
    const auto session = clients.Add(servers.CurrentServerIP(), servers.CurrentServerPort(), user, password, false,
                                     number, QString());
    if (session && wasLoggedOn)
        accounts.LoginClient(rowkeys::session(session->key()));
    saveWhenTicked(user, password, account);
    // A password asked for by a login logs the account in, as the operator asked.
    if (session && (chkAutoLogin.isChecked() || m_logInWhenChanged) && !wasLoggedOn) {
        clients.Progress().started(session.get());
        session->ClientAPIF().Login();
    }
    // The change is made: the dialog, still tied to the row, would replace the account just
    // entered with the next one typed into it.
    close();
}

} // namespace marvane
