// The main window's command dispatch: every command of the menus, toolbars, ribbon, context
// menus, status bar and key bindings runs its handler here.

#include "platform/numbers.h"
#include "terminal/app/dockable.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/m_general.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/whole_numbers.h"
#include "terminal/shell/window_top_most.h"

#include <QAction>
#include <QSettings>

namespace marvane {

namespace {

// Commands without a name in the shell's list.
enum Command : int {
    // These ids are matched in the dispatch alongside the shell's named ids. AddAccountFromPopup
    // shares the handler of shellid::AddAccount.
    RemoveAccount = 100020,
    HideAccounts = 100012,
    ClosePosition = 100031,
    RemoveAll = 100034,
    NewPositionFromTrade = 100035,
    ClearJournal = 100046,
    AddAccountFromPopup = 100057,
    CancelOrder = 100059,
    EditOrder = 100060,
    NewEntryOrderFromTrade = 100064,
    StopLossTakeProfit = 100065,
};

// Open-position and pending-order cells.
constexpr int TradeAccount = 1;
// These are cell columns of the report rows. The ticket or order number is read from the row's
// text without a column.
constexpr int TradeAmount = 4;
constexpr int TradeSymbol = 5;
constexpr int PendingAccount = 1;
constexpr int PendingType = 2;

// The match is exact and case-sensitive, so any other spelling counts as a pending order that may
// be cancelled or edited.
bool isMarketOrder(const QString &type) { return type == QLatin1String("Buy") || type == QLatin1String("Sell"); }

// Selects the entry with exactly that text; false, and nothing changes, when the box has none.
bool selectListed(QComboBox &box, const QString &text)
{
    // The check before SelectComboItem makes a symbol missing from the box leave the current
    // choice as it was. For example, a position in a symbol that no connected account lists
    // returns false.
    if (box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return false;
    SelectComboItem(box, text);
    return true;
}

} // namespace

QString frmMdiNew::helpAddress()
{
    // A missing key gives an invalid value, whose toString is empty, so the help page then gets an
    // empty address.
    const QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
    return settings.value(QStringLiteral("Help/Address")).toString();
}

// Maps a command id to its handler, and unlisted ids do nothing. frmMain handles the account-file
// and connection commands itself. Logout All and Remove All only open the frmSure question, whose
// Yes later calls mnuLogout_all or mnuremove_all.
void frmMdiNew::CommandBars_Execute(int id)
{
    frmMain &accounts = m_terminal.frmMain();
    // A pane missing from the shell is skipped rather than dereferenced.
    const auto selectPane = [this](int paneId) {
        if (DockingPane *pane = m_shell.GetPane(paneId))
            pane->Select();
    };
    switch (id) {
    case shellid::SaveAs: accounts.mnusaveas_Click(); break;
    case shellid::Exit: {
        // cancel starts at 0 and is never read back, because the unload ends the program.
        int cancel = 0;
        MDIForm_Unload(cancel);
        break;
    }
    case shellid::HelpTopics: mnuHelp_Click(); break;
    case shellid::About: accounts.MnuAbout_Click(); break;
    case shellid::ShowAccounts: mnuShowmainaccounts_Click(); break;
    case HideAccounts: mnuhideaccount_Click(); break;
    case shellid::ShowNewPosition: mnuhideorder_Click(); break;
    case shellid::Login: accounts.MnuConnecte_Click(); break;
    case shellid::Logout: accounts.MnuDisconnecte_Click(); break;
    case RemoveAccount: accounts.mnuRemove_Click(); break;
    case shellid::ResetInterface:
        // With no dockable, the reset does nothing.
        if (CDockable *panes = m_shell.dockable())
            panes->ResetInterface();
        break;
    case shellid::AddAccount:
    case AddAccountFromPopup: mnuLogin_Click(); break;
    case ClosePosition: mnuclose_order(); break;
    case shellid::LoginAll: mnuLogin_all(); break;
    // This returns at once; the logout itself runs only if the question window's Yes is pressed.
    case shellid::LogoutAll: m_terminal.frmSure().GeneralQuestionMsg(QStringLiteral("Logout All")); break;
    case RemoveAll: m_terminal.frmSure().GeneralQuestionMsg(QStringLiteral("Remove All")); break;
    case NewPositionFromTrade:
        // The New Position pane is selected first, and then the selected position's symbol is put
        // in its symbol box.
        selectPane(shellid::NewPositionPane);
        mnushow_order1_Click();
        break;
    case shellid::ShowEntryOrder: mnuhidelimitorder_Click(); break;
    case shellid::ShowJournal: mnushow_Journal(); break;
    case shellid::ShowTrade: mnushow_Trade(); break;
    case ClearJournal: mnuclear_Journal(); break;
    case shellid::RefreshAccounts: mnuRefresh_Accounts(); break;
    case shellid::ShowClosePosition: mnushow_close(); break;
    case CancelOrder: mnucancelor_click(); break;
    case EditOrder: mnueditor_click(); break;
    case shellid::ShowNetTrade: mnushowNetTrade_click(); break;
    case shellid::ShowPending: ShowPending_Click(); break;
    case shellid::ShowMarketWatch: ShowMW_Click(); break;
    case NewEntryOrderFromTrade:
        // Only with a position to take the symbol from.
        if (m_terminal.frmTrade().view().selectedPosition() == 0)
            break;
        // The entry-order form's cancel handler runs before its symbol is chosen.
        selectPane(shellid::EntryOrderPane);
        m_terminal.frmlimitorder().cmdcancel_Click();
        mnushow_limit2_Click();
        break;
    case StopLossTakeProfit: mnushow_ManagePos_Click(); break;
    case shellid::ExitSystem: close(); break; // the unload runs from the close
    case shellid::TradePanel: mnuShowAll_Click(); break;
    // The simple bars and the ribbon are each chosen by a separate command, not toggled by one.
    case shellid::SimpleInterface: m_shell.SwitchToSimpleInterface(); break;
    case shellid::ProInterface: m_shell.CreateRibbonBar(); break;
    default: break;
    }
}

// --- view toggles

namespace {

// The negation of the check of the command's own action; a command without an action shows.
bool negatedAction(const MDockableGeneral &shell, int command)
{
    // Example: ShowJournal checked gives false, so the journal hides; unchecked, or with no
    // action, gives true, so it shows.
    const QAction *action = shell.GetAction(command);
    return !(action && action->isChecked());
}

} // namespace

// Each of these toggles makes the pane's shown state the opposite of its own command's check mark.
void frmMdiNew::mnuShowmainaccounts_Click()
{
    m_terminal.frmMain().setDisplayed(negatedAction(m_shell, shellid::ShowAccounts));
}
void frmMdiNew::mnushow_Journal() { m_terminal.Journal().setDisplayed(negatedAction(m_shell, shellid::ShowJournal)); }
void frmMdiNew::mnushow_Trade() { m_terminal.OpenPos().setDisplayed(negatedAction(m_shell, shellid::ShowTrade)); }
void frmMdiNew::mnushowNetTrade_click()
{
    m_terminal.NetPos().setDisplayed(negatedAction(m_shell, shellid::ShowNetTrade));
}
void frmMdiNew::ShowPending_Click()
{
    m_terminal.PendingOrds().setDisplayed(negatedAction(m_shell, shellid::ShowPending));
}
void frmMdiNew::ShowMW_Click() { m_terminal.frmMW().setDisplayed(negatedAction(m_shell, shellid::ShowMarketWatch)); }

void frmMdiNew::mnuhideaccount_Click()
{
    // Read from the View menu's control; without one there is nothing to toggle.
    if (const QAction *control = FindMenuControl(m_terminal, shellid::ViewMenu, HideAccounts))
        m_terminal.frmMain().setDisplayed(!control->isChecked());
}

void frmMdiNew::mnushow_close()
{
    if (const QAction *control = FindMenuControl(m_terminal, shellid::ViewMenu, shellid::ShowClosePosition))
        m_terminal.frmClosePos().setDisplayed(!control->isChecked());
}

// These two read the form's own Displayed state rather than any check mark.
void frmMdiNew::mnuhideorder_Click() { m_terminal.frmorder().setDisplayed(!m_terminal.frmorder().Displayed()); }
void frmMdiNew::mnuhidelimitorder_Click()
{
    m_terminal.frmlimitorder().setDisplayed(!m_terminal.frmlimitorder().Displayed());
}

void frmMdiNew::mnuShowAll_Click()
{
    // One value is used for all five panes: TradePanel checked hides them all, otherwise all show,
    // whatever each showed before.
    const bool value = negatedAction(m_shell, shellid::TradePanel);
    m_terminal.frmMain().setDisplayed(value);
    m_terminal.Journal().setDisplayed(value);
    m_terminal.PendingOrds().setDisplayed(value);
    m_terminal.OpenPos().setDisplayed(value);
    m_terminal.NetPos().setDisplayed(value);
}

// --- accounts

void frmMdiNew::mnuLogin_Click()
{
    frmaccount &dialog = m_terminal.frmaccount();
    // The account dialog is put in add mode and then kept above other windows and raised.
    dialog.addMode();
    SetWindowTopMost(dialog, true);
    dialog.raise();
}

void frmMdiNew::mnuLogin_all()
{
    if (DockingPane *pane = m_shell.GetPane(shellid::NewPositionPane))
        pane->Select();
    frmMain &accounts = m_terminal.frmMain();
    const ReportModel &rows = accounts.lvwClients;
    // Rows are numbered from 1 to count, and each row's key goes to LoginClient. An empty list
    // logs nobody in but still enables CloseSymbols.
    for (int row = 1; row <= rows.count(); ++row)
        accounts.LoginClient(rows.key(row));
    m_terminal.frmClosePos().CloseSymbols.setEnabled(true);
}

void frmMdiNew::mnuLogout_all()
{
    frmMain &accounts = m_terminal.frmMain();
    // The rows left without passwords stay so: none of them logs in behind the logout.
    m_terminal.frmaccount().endPasswordQueue();
    const ReportModel &rows = accounts.lvwClients;
    for (int row = 1; row <= rows.count(); ++row)
        accounts.LogoutClient(rows.key(row));
    // Each service runs only when wired; an unwired one is skipped.
    if (commandServices.resetTradingViews)
        commandServices.resetTradingViews();
    if (commandServices.clearOrderEntryForms)
        commandServices.clearOrderEntryForms();
    // The terminal's symbol list is reset only after every row has been logged out.
    m_terminal.state().TerminalSymbols.reset();
}

void frmMdiNew::mnuremove_all()
{
    // Sessions are logged out first, so each ends before its saved line and row go.
    mnuLogout_all();
    frmMain &accounts = m_terminal.frmMain();
    ReportModel &rows = accounts.lvwClients;
    // Saved lines are removed while the rows can still give their keys, so rows.clear() must come
    // after this loop.
    for (int row = 1; row <= rows.count(); ++row)
        RemoveSavedAccountLine(m_terminal, rows.key(row));
    // The sessions go with their rows: a logged-out session left in the collection would still
    // count toward the limit and be found first for its account once the account came back.
    accounts.Clients().Clear();
    rows.clear();
    if (commandServices.resetTradingViews)
        commandServices.resetTradingViews();
}

// --- the Trade pane's context menu

void frmMdiNew::mnuclose_order()
{
    const ReportModel &rows = m_terminal.frmTrade().lvwOpenPos;
    const int row = m_terminal.frmTrade().view().selectedPosition();
    // A row of 0 means no selection; nothing happens then, or when no close procedure is wired.
    if (row == 0 || !commandServices.closeManagedPosition)
        return;
    // The ticket, amount and account are each read from the leading number of their cell.
    commandServices.closeManagedPosition(leadingInt32(rows.text(row)),
                                         platform::leadingNumber(rows.text(row, TradeAmount)),
                                         leadingInt32(rows.text(row, TradeAccount)));
}

void frmMdiNew::mnushow_order1_Click()
{
    const int row = m_terminal.frmTrade().view().selectedPosition();
    // With no selected position, nothing changes, and a symbol absent from the box leaves the box
    // as it was.
    if (row != 0)
        selectListed(m_terminal.frmorder().cbsymbols, m_terminal.frmTrade().lvwOpenPos.text(row, TradeSymbol));
}

void frmMdiNew::mnushow_limit2_Click()
{
    const int row = m_terminal.frmTrade().view().selectedPosition();
    if (row != 0)
        selectListed(m_terminal.frmlimitorder().cblimitordersymbols,
                     m_terminal.frmTrade().lvwOpenPos.text(row, TradeSymbol));
}

void frmMdiNew::mnushow_ManagePos_Click()
{
    const int row = m_terminal.frmTrade().view().selectedPosition();
    if (row == 0)
        return;
    const QString symbol = m_terminal.frmTrade().lvwOpenPos.text(row, TradeSymbol);
    // Example: if the position's symbol is listed in the entry-order box, it is selected and the
    // stop-loss/take-profit set-up runs; if it is not listed, a message names the symbol and no
    // set-up runs.
    if (selectListed(m_terminal.frmlimitorder().cblimitordersymbols, symbol))
        EditLimitInterface();
    else
        ShowMessage(symbol + QStringLiteral(" is not visibile for any of the connected accounts"), DefaultMessageTitle);
}

void frmMdiNew::EditLimitInterface()
{
    // This does nothing while the set-up procedure is unwired.
    if (commandServices.stopLossTakeProfitSetUp)
        commandServices.stopLossTakeProfitSetUp();
}

// --- the Pending Order pane's context menu

void frmMdiNew::mnucancelor_click()
{
    const ReportModel &rows = m_terminal.frmPending().lvwPending;
    const int row = m_terminal.frmPending().view().selectedPosition();
    if (row == 0)
        return;
    const QString type = rows.text(row, PendingType);
    // A market type is refused with a message and nothing else changes.
    if (isMarketOrder(type)) {
        ShowMessage(QStringLiteral("You can not cancel market orders"), DefaultMessageTitle);
        return;
    }
    m_terminal.frmlimitorder().cmdcancel_Click();
    TerminalState &state = m_terminal.state();
    // Account, number and type are stored before the question shows, so whatever handles the
    // answer finds the order that was asked about.
    state.CancelOrderAccount = leadingInt32(rows.text(row, PendingAccount));
    state.CancelOrderNumber = leadingInt32(rows.text(row));
    state.CancelOrderType = type;
    m_terminal.QuestionBox().Show(QStringLiteral("Are you sure you want to cancel order number ")
                                      + platform::numberText(qint64(state.CancelOrderNumber)) + QLatin1Char('?'),
                                  3, 0, 0, 0, 0, 0);
}

void frmMdiNew::mnueditor_click()
{
    const ReportModel &rows = m_terminal.frmPending().lvwPending;
    const int row = m_terminal.frmPending().view().selectedPosition();
    if (row == 0)
        return;
    // The same checks as for cancel; the entry-order form is then cleared and put in edit mode.
    if (isMarketOrder(rows.text(row, PendingType))) {
        ShowMessage(QStringLiteral("You can not edit market orders"), DefaultMessageTitle);
        return;
    }
    m_terminal.frmlimitorder().cmdcancel_Click();
    m_terminal.frmlimitorder().EdirMode();
}

// --- the journal and help

void frmMdiNew::mnuclear_Journal() { m_terminal.frmJournal().lvwJournal.clear(); }

void frmMdiNew::mnuHelp_Click()
{
    // Only web addresses open; the opener refuses and logs anything else, an empty one too.
    WebBrowse(helpAddress());
    // Both steps always run: the browser page whenever the address opens, and the bundled help's
    // Introduction topic.
    m_terminal.HtmlHelp().ShowTopic(QStringLiteral("Introduction.html"));
}

} // namespace marvane
