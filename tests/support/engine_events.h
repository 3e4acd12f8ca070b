#pragma once
// Connects one listener to every event of an accounts engine, for tests and fuzz targets that
// act from inside any event: `onAccount(client, account)` for the events that name an account
// (an alert hit names its node and the node's first account, -1 when it has none),
// `onOther()` for the log and the account count.

#include "trading/model/accounts.h"
#include "trading/model/accounts_transactions.h"

#include <memory>

namespace testsupport {

template <typename OnAccount, typename OnOther>
void listenToEveryEvent(kestro::CAccountsTransactions &e, OnAccount onAccount, OnOther onOther)
{
    using namespace kestro;
    e.UpdateListView.connect([=](qint32 &c, qint32 &a, double &, double &, double &, double &, double &, double &,
                                 double &, qint32 &) { onAccount(c, a); });
    e.NewAccountSummeriesData.connect([=](qint32 &c, qint32 &a, double &, double &, double &, double &, double &,
                                          double &, double &, qint32 &) { onAccount(c, a); });
    e.DeleteFromListView.connect([=](qint32 &c, qint32 &a) { onAccount(c, a); });
    e.SendLiquidateAccount.connect([=](qint32 &c, qint32 &a) { onAccount(c, a); });
    e.SendLiqPosition.connect([=](qint32 &c, qint32 &a, qint32 &, qint32 &, double &, double &, double &,
                                  double &) { onAccount(c, a); });
    e.ChangePosInterest.connect([=](qint32 &c, qint32 &a, qint32 &, double &) { onAccount(c, a); });
    e.ChangeTotInterest.connect([=](qint32 &c, qint32 &a, double &) { onAccount(c, a); });
    e.RaiseHitOrder.connect([=](OrdersTypeEnum &, std::shared_ptr<COrder> &, std::shared_ptr<CAccount> &a, bool &,
                                bool &, qint16 &) { onAccount(a->ClientID(), a->AccountID()); });
    e.RaiseHitAlert.connect([=](std::shared_ptr<CAlert> &, std::shared_ptr<CClient> &node) {
        const auto first = node->Accounts()->Item(1);
        onAccount(node->ClientID(), first ? first->AccountID() : -1);
    });
    e.AddLogEntry.connect([=](QString &, qint16 &) { onOther(); });
    e.ParametersChanged.connect([=](qint32 &) { onOther(); });
}

} // namespace testsupport
