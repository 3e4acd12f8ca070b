#pragma once
// The accounts window: the content of the "Accounts List" pane. One row per account session
// with its connection state, notes and figures; login, logout and removal of accounts, the
// account-list files, and the spreading of an order amount over the checked accounts.

#include "client_api/facade/api_enums.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "platform/timer.h"
#include "terminal/shell/report_view.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <optional>

namespace marvane {

// The enabled states of the accounts popup's six items.
struct AccountsPopup
{
    bool login = false;
    bool logout = false;
    bool remove = false;
    bool loginAll = false;
    bool logoutAll = false;
    bool removeAll = false;
    friend bool operator==(const AccountsPopup &, const AccountsPopup &) = default;
};

class CClientAPIManager;
class CClientAPIManagers;
class CLoginOptions;
class Terminal;

class frmMain : public QWidget
{
    Q_OBJECT
public:
    // The accounts list's columns and their widths in percent (the last value belongs to no
    // column).
    static const QStringList ListCaptions;
    static const QString ListColumnWidths;

    // The colour rules of the Connection Status column (green only for "Connected") and of
    // the Notes column (green only for exactly "Invalid account"), wherever this window
    // colours them.
    static QColor StatusColour(const QString &status);
    static QColor NoteColour(const QString &note);

    explicit frmMain(Terminal &terminal, QWidget *parent = nullptr);
    ~frmMain() override;

    // --- public fields
    CClientAPIManagers &Clients(); // created on first use
    // None after the unload step.
    CLoginOptions &loginOptions() { return *m_loginOptions; }
    bool hasLoginOptions() const { return m_loginOptions != nullptr; }
    ReportModel lvwClients;
    bool SoundTime = false;
    bool loadedfromfile = false;
    bool Save = false;
    QString loadedFile;
    bool boolclear = false;
    bool RefreshPrice = false;
    bool m_oresizeBoolean = false;

    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);
    // Whether some row reads "Connected" with empty Notes; kept as the cells are written.
    bool hasConnectedRowWithoutNote() const { return lvwClients.countedRows() > 0; }
    // Writes the text into the status bar's free-text pane.
    void setMessage(const QString &text);
    void Message(const QString &text) { setMessage(text); }

    // Writes the session's seven figures into its row and marks the row "Connected".
    void refreshsummery_Click(const QString &ClientKey);
    // The same for a session, whose row is found by its handle (the session number).
    void refreshSummary(CClientAPIManager &session);

    // --- the list's mouse handlers and the popup they show
    void lvwClients_MouseDown(Qt::MouseButton button);
    void lvwClients_MouseUp();
    void lvwClients_DblClick();
    // The popup's items for a mouse-up now; none when no popup shows.
    std::optional<AccountsPopup> popupItems() const;

    // --- members nothing in the terminal calls
    QString mainClientListItem() const { return QString(); }
    void loadmainsymbols();
    void txteditLo_KeyPress(int keyAscii);
    void txteditLo_LostFocus();
    void showClosePositions();
    void endProgram();
    void enableAccountDialogWhenEmpty();
    void checkViewItem();

    // The form's unload: drops the server list and ends the program at once.
    void Form_Unload();

    void addToListView(const QString &userName, qint32 account, bool connected, const QString &summary,
                       const QString &note, qint16 key);
    // The row at that position made anew, in place, as addToListView makes one with that key;
    // false (nothing changes) when another row has the key.
    bool renumberListRow(int row, qint16 key, const QString &userName, qint32 account, bool connected,
                         const QString &summary, const QString &note);
    // Marks the row with that key as the list's selected row; nothing when there is none.
    void SelectRow(const QString &rowKey);
    // The key of the list's selected row; empty when none is selected.
    QString SelectedRowKey() const;

    // --- the account-list files and the operations on the rows
    void mnuload_Click();
    void LoadAccounts();
    void cmdfunlogin();
    void savedListViw();
    void saveConnected();
    void FillServers();
    void LoginClient(const QString &rowKey);
    void LogoutClient(const QString &rowKey);
    void MnuConnecte_Click();
    void MnuDisconnecte_Click();
    void mnuRemove_Click();
    void MnuAbout_Click();
    void mnusaveas_Click();
    void mnuclear_Click();
    void Result(orbiton::CallingResultsEnum result, const QString &rowKey, qint32 account);
    // The position of the row whose Account cell is that number; 0 when there is none.
    int ReturnList(const QString &account) const;
    // The first row other than `except` that lists that account for that user name; 0 when none
    // does. One account is one row: the account is its number ("71", "071" and "71.0" are one
    // account) and the user name is compared without regard to letter case or blanks around it.
    int ListedRow(const QString &userName, qint32 account, int except = 0) const;
    void ValidateData();
    // Whether any account of the market-order pane (1) or the entry-order pane (2) sees the symbol.
    bool VisibilityFlag(qint16 paneCode, const QString &symbolName) const;
    // Whether a logged-on session of any account of the rows (column 0: the account) lists the
    // symbol; false while no session was ever made.
    bool anyAccountSees(const ReportModel &accounts, const QString &symbolName) const;
    void Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol);
    // The key to pass on: keyAscii for digits, Backspace and a first "."; 0 otherwise. A second
    // "." also clears keyAscii.
    qint16 askycodekeypress(qint16 &keyAscii, const QString &text) const;
    void clearammountfromlistview();
    // Writes the price (0 unless it is positive and an account is connected without a note)
    // into the entry-order pane's condition label.
    void highestpricefunction(double price);
    void textchanged();

signals:
    // The main window shows its context menu 100017 with these item states.
    void accountsPopup(const AccountsPopup &items);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class AccountsWindowProbe;

    void Form_Load();
    void Form_Resize();
    void txteditLoCommit();
    // The row's account number (its Account figure).
    qint32 rowAccount(int row) const;
    void writeSummary(int row, CClientAPIManager *session);
    void writeListRow(int row, const QString &userName, qint32 account, bool connected, const QString &summary,
                      const QString &note);

    Terminal &m_terminal;
    std::unique_ptr<CClientAPIManagers> m_clients;
    std::unique_ptr<CLoginOptions> m_loginOptions;
    bool m_displayed = true;
    QLabel labelinfo1;
    QLabel labelinfo2;
    ReportView lvwClientsView;
    QLineEdit txteditLo;
    std::unique_ptr<platform::ITimer> m_oTimer;
    platform::Event<>::ScopedConnection m_tickConnection;
    bool m_rightClick = false;
    QString m_editedRowKey; // the row of txteditLo; nothing sets it
    QString m_columnWidths;
    QString m_listFile;
    QString m_connectedFile;
};

} // namespace marvane
