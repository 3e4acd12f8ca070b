/*
 * Builds the log line from a close result: numbers pass through numberText, the server time and
 * the tag through oneLine, and the ten values are joined in argument order.
 */
#include "client_api/facade/close_result_line.h"

#include "platform/numbers.h"

#include <QStringList>

namespace orbiton {

namespace {

// Each CR and each LF becomes its own blank, so "a\r\nb" turns into "a  b".
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QString closeResultLine(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder, qint32 OrderID,
                        kestro::OperationTypeEnum BuySell, double Lots, qint32 SymbolID, const QString &ServerTime,
                        qint32 OpenTicket, const QString &TransTag)
{
    using platform::numberText;
    // The enums and the qint16 are cast to int before numberText turns them into text.
    const QStringList values = {numberText(int(Result)), numberText(AtPrice),     numberText(int(PosOrOrder)),
                                numberText(OrderID),     numberText(int(BuySell)), numberText(Lots),
                                numberText(SymbolID),    oneLine(ServerTime),      numberText(OpenTicket),
                                oneLine(TransTag)};
    return values.join(QStringLiteral(" , "));
}

} // namespace orbiton
