#pragma once
// The API log's line for one close-order result: the ten values in event order joined by
// " , ". The texts of the server (its time and the caller's tag) are written with every CR and
// LF as a blank, so a text cannot start lines of its own in the log.

#include "client_api/facade/api_enums.h"
#include "trading/infrastructure/trading_enums.h"

#include <QString>

namespace orbiton {

QString closeResultLine(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder, qint32 OrderID,
                        kestro::OperationTypeEnum BuySell, double Lots, qint32 SymbolID, const QString &ServerTime,
                        qint32 OpenTicket, const QString &TransTag);

} // namespace orbiton
