#include "terminal/sessions/start_up.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "terminal/shell/row_keys.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/sessions/status_text.h"
#include "terminal/sessions/totals_line.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/whole_numbers.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/app/terminal.h"

#include <QFileInfo>

namespace marvane {

namespace {

// The line's account when every field reads; none otherwise.
std::optional<SavedAccount> readSavedLine(const SavedAccountReader &reader, const QString &line,
                                          QString &passwordProblem)
{
    if (!reader.readListed(line))
        return std::nullopt;
    try {
        return reader.read(line, &passwordProblem);
    } catch (const platform::Fault &) {
        return std::nullopt;
    }
}

} // namespace

void Main(Terminal &terminal)
{
    frmMdiNew &window = terminal.mainWindow();
    window.MDIForm_Load();
    window.show();
    // The accounts window holds the server list, which names the saved-accounts file: it must
    // exist before the file is read, even when the restored layout hides its pane.
    terminal.frmMain();
    ResetTradingViews(terminal);
    LoadSavedAccounts(terminal);
    terminal.LabelButtons().setDockFormLabelButtonOn(QColor(77, 181, 210));
    // Navy does not read on the dark panes: a light blue of the same hue stands for it.
    terminal.LabelButtons().setDockFormLabelButtonOff(QColor(150, 170, 255));
    for (const int pane : {shellid::TradePane, shellid::NewPositionPane}) {
        if (DockingPane *found = window.shell().GetPane(pane))
            found->Select();
    }
}

void LoadSavedAccounts(Terminal &terminal)
{
    const QString path = platform::localFilePath(terminal.state().SavedAccountsPath);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QStringList lines;
    try {
        lines = platform::readTextLines(path);
    } catch (const platform::Fault &fault) {
        SayFileProblem(terminal, QStringLiteral("The saved accounts could not be read: %1").arg(fault.message()));
        return;
    }
    frmMain &accounts = terminal.frmMain();
    const CLoginOptions &servers = accounts.loginOptions();
    const SavedAccountReader reader(terminal.StringValues(), terminal.protector());
    QString firstWithoutPassword; // row key
    for (int i = 0; i < lines.size(); ++i) {
        QString passwordProblem;
        const auto saved = readSavedLine(reader, lines[i], passwordProblem);
        if (!saved) {
            terminal.journalLines().Add(QStringLiteral("Saved account on line %1 could not be read").arg(i + 1), 0,
                                      true);
            continue;
        }
        // One account is one row: a line repeating a listed row's user name and account (in
        // another letter case, or its number written with leading zeros) would double every
        // order of the account. The first line is the row; the file stays as it is.
        if (accounts.ListedRow(saved->userName, saved->account) != 0)
            continue;
        if (saved->password.isEmpty()) {
            const auto session = AddWithoutPassword(terminal, saved->userName, saved->account, path,
                                                    passwordProblem);
            if (session && firstWithoutPassword.isEmpty())
                firstWithoutPassword = rowkeys::session(session->key());
            continue;
        }
        accounts.Clients().Add(servers.CurrentServerIP(), servers.CurrentServerPort(), saved->userName,
                               saved->password, saved->autoLogin, saved->account, QString());
        accounts.savedListViw();
    }
    if (!firstWithoutPassword.isEmpty())
        AskForPassword(terminal, firstWithoutPassword, false);
}

void ResetTradingViews(Terminal &terminal)
{
    TerminalState &state = terminal.state();
    state.TotalBalance = state.TotalFltPL = state.TotalCredit = state.TotalEquity = 0;
    state.TotalMarginReq = state.TotalMarginLevel = state.TotalFreeMargin = 0;
    // The totals are the sessions' shares: with the totals, every share is 0.
    for (const auto &session : terminal.frmMain().Clients().Children())
        session->dropShare();
    terminal.frmMain().Clients().Totals().clear();
    terminal.news().tradingViewsEmptied();
    SetStatusText(terminal, shellid::ConnectionStatus, QStringLiteral("Disconnected"));
}

void ClearOrderEntryForms(Terminal &terminal) { terminal.news().orderEntryFormsEmptied(); }

} // namespace marvane
