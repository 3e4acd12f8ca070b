#pragma once
// Row keys of the terminal's lists: a kind letter and decimal numbers without blanks.

#include <QString>

namespace marvane::rowkeys {

// Accounts list and session collection: "C" & session number.
inline QString session(qint32 sessionKey) { return QStringLiteral("C") + QString::number(sessionKey); }
// Market-order pane: "C" & account number.
inline QString marketOrderAccount(qint32 account) { return QStringLiteral("C") + QString::number(account); }
// Entry-order pane: "C" & account number, one row an account as in the market-order pane.
inline QString entryOrderAccount(qint32 account) { return marketOrderAccount(account); }
// Market watch: "S" & symbol id.
inline QString marketWatch(qint32 symbolId) { return QStringLiteral("S") + QString::number(symbolId); }
// Open positions: "T" & ticket.
inline QString openPosition(qint32 ticket) { return QStringLiteral("T") + QString::number(ticket); }
// Pending orders: "P" & order number.
inline QString pendingOrder(qint32 orderId) { return QStringLiteral("P") + QString::number(orderId); }
// Net positions: "To" & symbol id & side, and & account for an account's row.
inline QString netTotal(qint32 symbolId, qint32 side)
{
    return QStringLiteral("To") + QString::number(symbolId) + QString::number(side);
}
inline QString netAccount(qint32 symbolId, qint32 side, qint32 account)
{
    return netTotal(symbolId, side) + QString::number(account);
}

} // namespace marvane::rowkeys
