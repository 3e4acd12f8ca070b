#pragma once
// A symbols manager and an accounts manager as a login leaves them before the positions come:
// the symbol list read, one client with its parameters, and its account selected with the
// parameters of its selection loaded.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "trading/model/accounts_transactions.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace benchsupport {

inline void loginBeforePositions(orbiton::CSymbolsManager &symbols, orbiton::CAccountsManager &accounts,
                                 orbiton::CDataClient &dc, const std::shared_ptr<orbiton::CSecurity> &security,
                                 const QList<QStringList> &symbolRows, const QString &params, qint32 clientId,
                                 qint32 accountId, double deposit)
{
    symbols.setGWPricesStep(3);
    symbols.SymbolsRecieved(false, symbolRows, qint32(symbolRows.size()), qint16(symbolRows[0].size()));
    accounts.SetRefs(symbols, dc, security);
    QStringList client(13);
    client[0] = QString::number(clientId);
    client[1] = params;
    client[5] = QStringLiteral("0");
    client[10] = QStringLiteral("1");
    client[12] = QStringLiteral("1");
    accounts.ClientsRecieved(false, {client}, 1, 13);
    const QVariant zero(0);
    accounts.setSelectedAccount(accounts.AccountsTransactions()->AddNewAccount(
        clientId, accountId, 1, 0, zero, zero, zero, deposit, zero, zero, zero, zero, false, true, true));
    accounts.CompDataResultReceived(1, clientId, accountId, 0, QString(), false, false, params);
}

} // namespace benchsupport
