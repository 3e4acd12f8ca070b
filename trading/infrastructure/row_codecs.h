#pragma once
// Row strings and comma lists carried inside protocol parameters: open positions, pending
// orders, order-status changes and account-history entries as rows of cells joined by
// "R,@", and the client-parameter and closed-position lists as comma lists.
//
// Builders take loosely typed values (QVariant: invalid is Empty, fromValue(nullptr) is Null)
// because the server side fills them from record fields. A builder refuses a cell that holds
// "R,@", and the list builder a value that holds ",", with a platform::Fault (InvalidArgument)
// naming the cell: such a cell would shift every later one. Splitters fill their output in cell
// order; when a cell is missing or does not read, a platform::Fault is raised and the outputs
// already filled keep their new values:
//   Subscript     the row has fewer cells than the splitter reads (an empty row has none),
//                 or a comma list is not made of whole groups;
//   TypeMismatch  a cell read strictly is not a number (empty text included);
//   Overflow      a cell read strictly does not fit its whole-number type.
// Cells beyond the last one read are ignored.

#include "trading/infrastructure/trading_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kestro {

inline constexpr QLatin1String RowCellDelimiter{"R,@"};

// The cells of a row; empty text has no cells.
QStringList splitRowCells(const QString &row);

// ---- Position row: 16 cells --------------------------------------------------------------

// Builder arguments, in the builder's order (which is not the cell order).
struct PosRowArgs
{
    QVariant client;
    QVariant account;      // Null raises a fault
    QVariant ticket;
    QString time;
    QVariant lots;
    QVariant price;
    QVariant symbolId;
    QVariant stopLoss;     // only a marker is written: "M" when set
    QVariant takeProfit;   // likewise
    QVariant side;         // OperationTypeEnum code; Null raises a fault
    QVariant checked;
    QVariant originalLots;
    QVariant symbolName;
    QVariant openInterest;
    QVariant method;
    QVariant note;
};

// A split position row, in cell order.
struct PosRow
{
    qint32 client = 0;          // strict
    qint32 account = 0;         // strict
    qint32 ticket = 0;          // strict
    QString time;
    OperationTypeEnum side = OperationTypeEnum(0); // from the side text; 0 when unknown
    double lots = 0;            // leading number
    qint32 symbolId = 0;        // strict
    double price = 0;           // leading number
    QString stopLossMarker;
    QString takeProfitMarker;
    qint16 checked = 0;         // strict
    double originalLots = 0;    // leading number
    QString symbolName;
    double openInterest = 0;    // leading number
    QString method;
    QString note;
};

QString posRowString(const PosRowArgs &args);
void splitPosRow(const QString &row, PosRow &out);

// ---- Pending-order row: 12 cells, all read as untrimmed text ------------------------------

struct OrderRowArgs
{
    QVariant ticket;
    QString time;
    QVariant side;            // written as its text
    QVariant lots;
    QVariant symbolId;
    QVariant price;
    QVariant kind;            // "LO" for a limit order, anything else stop-loss/take-profit
    QVariant positionTicket;
    QVariant stopLoss;
    QVariant takeProfit;
    QVariant status;
    QVariant note;
};

struct OrderRow
{
    QString ticket, time, side, lots, symbolId, price, kind, positionTicket, stopLoss,
        takeProfit, status, note;
};

QString orderRowString(const OrderRowArgs &args);
void splitOrderRow(const QString &row, OrderRow &out);

// ---- Order-audit row: 16 cells, all read as untrimmed text --------------------------------

struct OrderAuditRowArgs
{
    qint32 client = 0;
    qint32 account = 0;
    OrdersTypeEnum orderType = MarketDataType;
    qint32 orderId = 0;
    qint32 status = 0;        // MarketOrderStatusEnum code
    QVariant ioId;            // position ticket; Null or empty gives 0
    QVariant cpIoId;          // Null or empty gives 0
    QVariant newBuy;
    QVariant newSell;
    QVariant amount;
    QVariant symbolId;
    QVariant oldBuy;
    QVariant oldSell;
    OperationTypeEnum side = BuyType;
    QString comment;
};

struct OrderAuditRow
{
    QString client, account, orderType, orderId, status, ioId, cpIoId, time, newBuy, newSell,
        amount, symbolId, oldBuy, oldSell, side, comment;
};

// `now` is the local time of the change, written "dd/mm/yyyy hh:nn:ss".
QString orderAuditRowString(const OrderAuditRowArgs &args, const QDateTime &now);
void splitOrderAuditRow(const QString &row, OrderAuditRow &out);

// ---- Account-history row: 18 cells written, 17 read (trimmed) -----------------------------

struct HistoryRowArgs
{
    QVariant ticket;
    QString time;
    QVariant type;            // AccountHistoryTypeEnum code
    QVariant symbolId;
    QVariant lots;
    QVariant side;
    QString openTime;
    QVariant openPrice;
    QVariant closePrice;
    QVariant accTransAmount;
    QVariant comm;
    QVariant interest;
    QVariant checked;
    QVariant refPrice;
    QVariant profit;
    QString symbolName;
    QString method;
    QString note;             // cell 18: written, never read back
};

struct HistoryRow
{
    QString ticket, time, type, symbolId, lots, side, openTime, openPrice, closePrice,
        accTransAmount, comm, interest, checked, refPrice, profit, symbolName;
    QString note;             // receives cell 17, the method
};

QString historyRowString(const HistoryRowArgs &args);
void splitHistoryRow(const QString &row, HistoryRow &out);

// ---- Client-parameter list: nine values per symbol ----------------------------------------

// Parallel arrays, one element per symbol (0-based here; the system numbers them from 1).
struct ClientParameterArrays
{
    QList<qint32> symbolId;     // strict
    QList<QVariant> spread;     // the text as sent
    QList<qint16> sourcePlus;   // strict
    QList<double> limitOffset;  // strict
    QList<double> stopOffset;   // strict
    QList<double> commission;   // strict
    QList<double> maxLots;      // strict
    QList<double> minLots;      // leading number
    QList<qint16> priceOffset;  // leading number, rounded

    qsizetype size() const { return symbolId.size(); }
};

// Reads the list into `out` and returns the number of symbols. Blank text returns 0 and
// leaves `out` as it was. A list that is not whole groups of nine raises Subscript after
// storing what it could.
qint32 splitClientParameters(const QString &list, ClientParameterArrays &out);
// The server's shorter seven-value list (no source plus, no price offset) for every symbol
// of `params.symbolId`; another array shorter than that raises Subscript.
QString parametersString(const ClientParameterArrays &params);

// ---- Closed-position list: ten values per closed position ---------------------------------

struct ClosedPositionArrays
{
    QStringList openTicket, closeTicket, closeLots, closePrice, closeRefPrice, closeTime,
        closeComm, closeInt, closeProfit, openTime;
};

// Empty text returns 0 and leaves `out` untouched; otherwise the arrays are re-created.
qint16 splitClosesPos(const QString &list, ClosedPositionArrays &out);

} // namespace kestro
