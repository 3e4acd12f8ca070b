#pragma once
// The login dialog: adds an account (or changes a listed one) with its user name,
// password, account number and server, and may save it for the next start. It never waits:
// the openers show it top-most and go on. Adding, it stays open for the next account until
// closed; a change of a row closes it, and so does the removal of the row it was opened for,
// unless another row waits for its password: the dialog then asks for that one.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace marvane {

class CClientAPIManager;
class Terminal;

class frmaccount : public QWidget
{
    Q_OBJECT
public:
    explicit frmaccount(Terminal &terminal, QWidget *parent = nullptr);
    ~frmaccount() override;

    QLabel lbmDesc;
    QLabel Label10;
    QLineEdit txtusername;
    QLabel Label11;
    QLineEdit txtpassword;
    QLabel Label12;
    QLineEdit txtaccount;
    QLabel Label13;
    QComboBox CBServer;
    QCheckBox chkAutoLogin;
    QCheckBox chkSave;
    QPushButton cmdLoginAA;
    QPushButton cmdcancel;
    QLabel Image1;

    // False when opened for adding, true when changing an accounts-list row: the row of the
    // session given to editRowOf, or the selected row when EditMode is set alone.
    bool EditMode = false;
    // Opens the change of that session's row: the button acts on it whatever row is selected
    // by then (a refused login elsewhere or a click selects another, as the dialog is not modal).
    // With logInWhenChanged (a login that asked for the password) the changed account logs in
    // whatever "Auto Account Login " says. The two boxes start as the row is saved: "Save Account
    // Info" ticked when the saved-accounts file holds the row's account, "Auto Account Login " as
    // its line there has it; what is saved follows the boxes as the operator leaves them.
    void editRowOf(const std::shared_ptr<CClientAPIManager> &session, bool logInWhenChanged = false);
    // A password asked for while the dialog is open for another row waits its turn: once the
    // dialog's row is answered, cancelled or removed, the dialog asks for the next waiting row.
    // False when the dialog is free to ask for this one now; a row asked for again waits once.
    // A row whose password the dialog was asking for keeps its turn when another row is opened
    // in its place (a double-click) or the dialog turns to adding: it is asked for next.
    bool waitTurn(const std::shared_ptr<CClientAPIManager> &session, bool logIn);
    // Opens the dialog for adding an account.
    void addMode();
    // No row waits any longer, and no password the dialog asks for logs its account in (the
    // rows were all logged out or removed): the dialog closes when it is asking for one.
    void endPasswordQueue();

    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);

    void cmdLoginAA_Click();
    // Unloads the window: a later opening finds empty fields and automatic login disabled.
    void cmdcancel_Click();
    void chkSave_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class LoginDialogProbe;

    void addAccount(const QString &user, const QString &password, const QString &account);
    void changeAccount(const QString &user, const QString &password, const QString &account);
    // The position of the row a change acts on; 0 when there is none (the session is gone).
    int editedRow() const;
    // Closes the dialog when the row it was opened for has left the list.
    void closeWhenRowGone();
    // Whether the dialog is open on a row whose password it asks for.
    bool askingPassword() const;
    // Asks for the password of the first waiting row still listed without one; false when none
    // is left.
    bool askNextWaiting();
    // The row the dialog was asking a password for goes back to the head of the queue, unless
    // it is `next`, the row opened in its place.
    void keepTurnOfAskedRow(const std::shared_ptr<CClientAPIManager> &next);
    // Takes the row out of the queue; whether a login asked for it while it waited.
    bool leaveQueue(const std::shared_ptr<CClientAPIManager> &session);
    // Saves the account when "Save Account Info" is ticked.
    void saveWhenTicked(const QString &user, const QString &password, const QString &account);
    // The key filter of the account field; true when the key is taken away.
    bool txtaccount_KeyPress(int keyAscii);
    void unload();

    Terminal &m_terminal;
    bool m_displayed = true;
    // Set by editRowOf: the session whose row a change acts on. Weak, as the row may be removed
    // while the dialog is open.
    std::optional<std::weak_ptr<CClientAPIManager>> m_edited;
    bool m_logInWhenChanged = false;
    // Set while a change replaces its row, which removes it.
    bool m_changing = false;
    // The accounts list's removals, watched while a row is being changed.
    std::vector<QMetaObject::Connection> m_rowWatch;
    // Rows whose password was asked for while the dialog was busy with another, in the order
    // asked. Weak: a row may be removed while it waits.
    struct WaitingRow
    {
        std::weak_ptr<CClientAPIManager> session;
        bool logIn = false;
    };
    std::deque<WaitingRow> m_waiting;
};

} // namespace marvane
