#pragma once
// The broker's answers built from its data: the values of one-row answers and the cells of
// row answers, in the layouts the client reads.

#include "tests/support/broker/broker_data.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Nine values per symbol: id, spread, source plus, limit offset, stop offset, commission,
// max lots, min lots, price offset, joined by ",".
QString clientParameterList(const QList<BrokerParam> &params);

// One-row answers.
QStringList variablesAnswer(const BrokerVariables &v);                              // 306
QStringList privilegesAnswer(const BrokerUser &user);                               // 132
QStringList complementAnswer(const BrokerData &data, const BrokerAccount *account); // 224
QStringList summariesAnswer(const BrokerAccount *account);                          // 106

// Row answers, one list of cells per row.
QList<QStringList> symbolRows(const BrokerData &data);                   // 104
QList<QStringList> clientRows(const BrokerData &data, qint32 node);      // 313
QList<QStringList> accountRows(const BrokerData &data, qint32 node);     // 314
QList<QStringList> positionRows(const BrokerData &data, qint32 account); // 102
QList<QStringList> orderRows(const BrokerData &data, qint32 account);    // 111
QList<QStringList> historyRows(const BrokerData &data, qint32 account);  // 121

// One pending order's row, as the order rows and the new-order push carry it.
QString orderRowText(const BrokerOrder &order);

} // namespace testsupport
