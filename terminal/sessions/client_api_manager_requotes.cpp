// The session's handlers of requote countdowns, re-routes, the server's clock and its
// disconnect message.

#include "platform/fault.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/frm_price_changed.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/server_file_edits.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/shell_ids.h"

namespace marvane {

void CClientAPIManager::OrderTimer(qint32 OrderID, qint32 AccountID, OperationTypeEnum BuySell, double Lots,
                                   const COSymbol &Symbol, double OldPrice, double NewPrice,
                                   qint32 OpenTicket, qint16 CurrentTimer, qint16 AllTimer)
{
    PriceChanged().SetData(*this, OrderID, AccountID, BuySell, Lots, Symbol, OldPrice, NewPrice, OpenTicket,
                           CurrentTimer, AllTimer);
    m_terminal.news().marketOrderAnswered();
}

void CClientAPIManager::ServerRouted(const QString &OldIP, const QString &NewIP)
{
    bool written = false;
    try {
        written = ReplaceInServerFile(OldIP, NewIP);
    } catch (const platform::Fault &fault) {
        // An unreadable or unwritable server list stays as it is; the session itself moves on
        // regardless.
        SayFileProblem(m_terminal, QString(), fault);
        return;
    }
    if (!written)
        journal(QStringLiteral("Re-routing to ") + NewIP + QStringLiteral(" refused: not a valid server address"));
}

void CClientAPIManager::ServerTime(const QString &STime)
{
    const QString shown = FormatServerDateTime(m_terminal, STime);
    if (shown.isEmpty())
        return; // an unreadable time leaves the pane as it was
    if (CStatusBar *bar = m_terminal.mainWindow().shell().statusBar())
        bar->setPaneText(shellid::ServerTimeStatus, shown);
}

void CClientAPIManager::SessionDisconnected()
{
    ShowMessage(QStringLiteral("account ") + QString::number(m_lAccount) + QStringLiteral(" Session disconnected"),
                QStringLiteral("Session Disconnected"));
    if (const int row = ClientListItem()) {
        ReportModel &accounts = m_terminal.frmMain().lvwClients;
        accounts.setTextColor(row, StatusColumn, frmMain::StatusColour(accounts.text(row, StatusColumn)));
    }
    // The share leaves the totals, whether this message or the loss of the connection comes first.
    takeShareOut();
    PlaySound(m_terminal, QStringLiteral("\\sounds\\Disconnect.wav"));
}

} // namespace marvane
