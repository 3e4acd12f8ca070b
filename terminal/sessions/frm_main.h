#pragma once
// The accounts window: the content of the "Accounts List" pane. One row per account session
// with its connection state, notes and figures; login, logout and removal of accounts, the
// account-list files, and the spreading of an order amount over the checked accounts.

#include "client_api/facade/api_results.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <optional>

namespace marvane {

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

    explicit frmMain(Terminal &terminal, QWidget *parent = nullptr);
    ~frmMain() override;

    // --- public fields
    CClientAPIManagers &Clients(); // created on first use
    CLoginOptions &loginOptions() { return *m_loginOptions; }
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
    // Writes the text into the status bar's free-text pane.
    void setMessage(const QString &text);

    void addToListView(const QString &userName, qint32 account, bool connected, const QString &summary,
                       const QString &note, qint16 key);
    void savedListViw();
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
    void ValidateData();
    bool VisibilityFlag(qint16 paneCode, const QString &symbolName) const;
    void Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol);
    // The key to pass on: keyAscii for digits, Backspace and a first "."; 0 otherwise. A second
    // "." also clears keyAscii.
    qint16 askycodekeypress(qint16 &keyAscii, const QString &text) const;
    void clearammountfromlistview();
    void textchanged();

private:
    Terminal &m_terminal;
    std::unique_ptr<CClientAPIManagers> m_clients;
    std::unique_ptr<CLoginOptions> m_loginOptions;
    bool m_displayed = true;
    QLabel labelinfo1;
    QLabel labelinfo2;
    ReportView lvwClientsView;
    QLineEdit txteditLo;
};

} // namespace marvane
