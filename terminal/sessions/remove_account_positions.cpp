#include "terminal/sessions/remove_account_positions.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"

namespace marvane {

void RemoveAccountPositions(Terminal &terminal, bool skip, qint32 account)
{
    if (skip)
        return;
    ReportModel &trades = terminal.frmTrade().lvwOpenPos;
    for (int row = trades.count(); row >= 1; --row) {
        if (trades.number(row, frmTrade::AccountColumn) == double(account))
            trades.remove(row);
    }

    // The account's net rows, collected first: taking one out can also take out a total row.
    ReportModel &net = terminal.frmNetTrade().lvwNetPos;
    CNetPos &netPos = terminal.NetPos();
    QStringList keys;
    for (int row = net.count(); row >= 1; --row) {
        const QString accountText = net.text(row, frmNetTrade::AccountColumn);
        if (accountText == CNetPos::TotalAccount || accountText.isEmpty())
            continue;
        if (netPos.RowAccount(row) == account)
            keys << net.key(row);
    }
    for (const QString &key : keys) {
        if (const int row = net.position(key))
            netPos.TakeOutAccountRow(row);
    }
}

} // namespace marvane
