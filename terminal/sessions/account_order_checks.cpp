// The accounts window's order routines, which the order panes share: each pane checks its own
// fields and writes its own rows, so the window asks the pane through the trading news.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/key_filter.h"
#include "terminal/shell/whole_numbers.h"

namespace marvane {

using namespace accountslist;

void frmMain::Result(orbiton::CallingResultsEnum result, const QString &rowKey, qint32 account)
{
    m_terminal.news().showEntryOrderResult(result, rowKey, account);
}

int frmMain::ReturnList(const QString &account) const
{
    const double wanted = platform::leadingNumber(account);
    for (int row = 1; row <= lvwClients.count(); ++row) {
        if (double(leadingInt32(lvwClients.text(row, AccountColumn))) == wanted)
            return row;
    }
    return 0;
}

void frmMain::textchanged() { m_terminal.news().checkEntryOrderFields(); }

void frmMain::ValidateData() { m_terminal.news().checkMarketOrderFields(); }

bool frmMain::VisibilityFlag(qint16 paneCode, const QString &symbolName) const
{
    const ReportModel *rows = m_terminal.news().orderPaneAccounts(paneCode);
    return rows && anyAccountSees(*rows, symbolName);
}

bool frmMain::anyAccountSees(const ReportModel &accounts, const QString &symbolName) const
{
    if (!m_clients)
        return false;
    for (int row = 1; row <= accounts.count(); ++row) {
        if (m_clients->Check_Visibility(symbolName, accounts.text(row)))
            return true;
    }
    return false;
}

qint16 frmMain::askycodekeypress(qint16 &keyAscii, const QString &text) const
{
    return filterNumberKey(keyAscii, text);
}

} // namespace marvane
