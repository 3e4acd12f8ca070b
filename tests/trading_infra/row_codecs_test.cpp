/*
 * Tests for the codecs that turn trade records into rows and rows back into records. Builders join
 * cell texts with "R,@". Splitters read cells either as text or as strictly checked numbers. A row
 * with too few cells raises a Subscript fault, a strict cell that is not a number raises
 * TypeMismatch, and a number too large for its field raises Overflow. The CGenerals wrappers write
 * into caller-owned outputs in cell order, so outputs set before a fault keep their new values.
 * Comma-separated lists are read in fixed-size groups (nine values for client parameters, ten for
 * closed positions), and a clock is injected so the audit timestamps can be checked.
 */
#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/row_codecs.h"

#include "platform/fault.h"
#include "tests/support/manual_clock.h"

#include "tests/trading_infra/fault_of.h"

#include <gtest/gtest.h>


using namespace kestro;
using platform::Fault;
using platform::FaultKind;

namespace {

// A QVariant holding nullptr, distinct from an invalid QVariant(). Some cells write it as empty
// text, while an account or side cell faults on it.
const QVariant Null = QVariant::fromValue(nullptr);

// Places separators only between cells: {"a", "", "c"} gives "aR,@R,@c".
QString cells(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list << QString::fromLatin1(t);
    return list.join(QStringLiteral("R,@"));
}

PosRowArgs samplePosition()
{
    // Used in several tests. The nonzero stopLoss is written as the marker "M" and the zero
    // takeProfit as an empty cell, side -1 is written "Sell", and the padded symbol id " 3 " is
    // written trimmed as "3".
    return {.client = 7, .account = QStringLiteral("12"), .ticket = 345,
            .time = QStringLiteral("25/12/2008 14:30:05"), .lots = 1.5, .price = 1.2345,
            .symbolId = QStringLiteral(" 3 "), .stopLoss = 1.2, .takeProfit = 0, .side = -1,
            .checked = 0, .originalLots = 1.5, .symbolName = QStringLiteral("EURUSD"),
            .openInterest = 0, .method = QVariant(), .note = QStringLiteral("hedge")};
}

} // namespace

TEST(RowCells, JoinedWithoutOuterDelimiters)
{
    EXPECT_EQ(splitRowCells(cells({"a", "", "c"})), (QStringList{"a", "", "c"}));
    EXPECT_EQ(cells({"a", "b", "c"}).count(QStringLiteral("R,@")), 2);
    // An empty string gives no cells at all, but a lone separator gives two empty cells.
    EXPECT_TRUE(splitRowCells(QString()).isEmpty());
    EXPECT_EQ(splitRowCells(QStringLiteral("R,@")), (QStringList{"", ""}));
}

TEST(PositionRow, BuilderWritesCellOrderAndSplitsBack)
{
    const QString row = posRowString(samplePosition());
    // The written cell order differs from the field order: side text, lots, symbol id, then price.
    EXPECT_EQ(row, cells({"7", "12", "345", "25/12/2008 14:30:05", "Sell", "1.5", "3", "1.2345", "M", "",
                          "0", "1.5", "EURUSD", "0", "", "hedge"}));

    PosRow p;
    splitPosRow(row, p);
    EXPECT_EQ(p.client, 7);
    EXPECT_EQ(p.account, 12);
    EXPECT_EQ(p.ticket, 345);
    EXPECT_EQ(p.time, "25/12/2008 14:30:05");
    EXPECT_EQ(p.side, SellType);
    EXPECT_DOUBLE_EQ(p.lots, 1.5);
    EXPECT_EQ(p.symbolId, 3);
    EXPECT_DOUBLE_EQ(p.price, 1.2345);
    EXPECT_EQ(p.stopLossMarker, "M");
    EXPECT_EQ(p.takeProfitMarker, "");
    EXPECT_EQ(p.checked, 0);
    EXPECT_DOUBLE_EQ(p.originalLots, 1.5);
    EXPECT_EQ(p.symbolName, "EURUSD");
    EXPECT_EQ(p.method, "");
    EXPECT_EQ(p.note, "hedge");
}

// Surrounding spaces in a strictly read cell such as the ticket still parse, so " 345 " reads as
// 345.
TEST(PositionRow, ServerRowWithPaddedTicket)
{
    PosRow p;
    splitPosRow(cells({"7", "12", " 345 ", "01/02/2009 10:05:07", "Sell", "1.5", "3", "1.2345", "M", "", "0",
                       "1.5", "GOLD", "0", "", ""}),
                p);
    EXPECT_EQ(p.client, 7);
    EXPECT_EQ(p.account, 12);
    EXPECT_EQ(p.ticket, 345);
    EXPECT_EQ(p.side, SellType);
    EXPECT_DOUBLE_EQ(p.lots, 1.5);
    EXPECT_EQ(p.symbolId, 3);
    EXPECT_DOUBLE_EQ(p.price, 1.2345);
    EXPECT_EQ(p.stopLossMarker, "M");
    EXPECT_EQ(p.takeProfitMarker, "");
    EXPECT_EQ(p.checked, 0);
}

TEST(PositionRow, SideTextAndCode)
{
    PosRowArgs args = samplePosition();
    args.side = 2; // a buy stop is written as a plain buy
    PosRow p;
    splitPosRow(posRowString(args), p);
    EXPECT_EQ(p.side, BuyType);

    // A side given as text is converted to a number first, so "1.5" becomes 2 and is written as a
    // plain buy.
    args.side = QStringLiteral("1.5"); // rounds halves to even: 2
    EXPECT_TRUE(posRowString(args).contains(QStringLiteral("R,@BuyR,@")));

    QStringList c = splitRowCells(posRowString(samplePosition()));
    c[4] = QStringLiteral("Buy Stop");
    splitPosRow(c.join(QStringLiteral("R,@")), p);
    EXPECT_EQ(p.side, BuyStopType);
    // Side text is matched case-sensitively: "buy stop" matches nothing and reads as 0.
    c[4] = QStringLiteral("buy stop");
    splitPosRow(c.join(QStringLiteral("R,@")), p);
    EXPECT_EQ(p.side, OperationTypeEnum(0));
}

TEST(PositionRow, LenientCellsNeverFail)
{
    QStringList c = splitRowCells(posRowString(samplePosition()));
    // Lots, price and open interest are read leniently: non-numbers and empty text give 0. An
    // exponent beyond the double range still gives a huge value instead of a fault.
    c[5] = QStringLiteral("lots?");  // lots
    c[7] = QString();                // price
    c[13] = QStringLiteral("1e400"); // open interest
    PosRow p;
    splitPosRow(c.join(QStringLiteral("R,@")), p);
    EXPECT_EQ(p.lots, 0);
    EXPECT_EQ(p.price, 0);
    EXPECT_GT(p.openInterest, 1e300);
}

TEST(PositionRow, BadRowsRaiseTheDocumentedFault)
{
    const QStringList good = splitRowCells(posRowString(samplePosition()));
    // Each case cuts the good 16-cell row down to keep cells, then optionally replaces one cell.
    struct Case
    {
        const char *name;
        qsizetype cell; // 0-based cell to replace, -1 for none
        QString text;
        qsizetype keep; // cells kept
        FaultKind kind;
    };
    const Case cases[] = {
        {"empty row", -1, {}, 0, FaultKind::Subscript},
        {"fifteen cells", -1, {}, 15, FaultKind::Subscript},
        {"client not a number", 0, "x7", 16, FaultKind::TypeMismatch},
        {"empty account", 1, "", 16, FaultKind::TypeMismatch},
        {"ticket out of range", 2, "3000000000", 16, FaultKind::Overflow},
        {"symbol id empty", 6, "", 16, FaultKind::TypeMismatch},
        {"checked beyond 16 bits", 10, "40000", 16, FaultKind::Overflow},
    };
    for (const Case &c : cases) {
        QStringList cellsOfRow = good.mid(0, c.keep);
        if (c.cell >= 0)
            cellsOfRow[c.cell] = c.text;
        PosRow p;
        EXPECT_EQ(faultOf([&] { splitPosRow(cellsOfRow.join(QStringLiteral("R,@")), p); }), c.kind) << c.name;
    }

    PosRow p;
    // A seventeenth cell is ignored rather than faulting.
    QStringList extra = good;
    extra << QStringLiteral("ignored");
    splitPosRow(extra.join(QStringLiteral("R,@")), p);
    EXPECT_EQ(p.note, "hedge");
}

TEST(PositionRow, OutputsBeforeTheFaultKeepTheirNewValues)
{
    QStringList c = splitRowCells(posRowString(samplePosition()));
    // Cell 6 is the first strictly read cell after lots, so the fault comes midway through the
    // row.
    c[6] = QStringLiteral("GOLD"); // symbol id read strictly
    qint32 client = -1, account = -1, ticket = -1, symbol = -1;
    QString time = "old", sl = "old", tp = "old", name = "old", method = "old", note = "old";
    OperationTypeEnum side = BuyStopType;
    double lots = -1, price = -1, original = -1, interest = -1;
    qint16 checked = -1;
    CGenerals g;
    EXPECT_THROW(g.SplitPosRow(c.join(QStringLiteral("R,@")), client, account, ticket, time, side, lots, symbol,
                               price, sl, tp, checked, original, name, interest, method, note),
                 Fault);
    // Outputs for cells 0 to 5 were already written when cell 6 faulted; symbol, price and every
    // later output keep their old values.
    EXPECT_EQ(client, 7);
    EXPECT_EQ(ticket, 345);
    EXPECT_EQ(side, SellType);
    EXPECT_DOUBLE_EQ(lots, 1.5);
    EXPECT_EQ(symbol, -1);
    EXPECT_EQ(price, -1);
    EXPECT_EQ(sl, "old");
    EXPECT_EQ(note, "old");
}

TEST(PositionRow, NullAccountOrSideCannotBeWritten)
{
    PosRowArgs args = samplePosition();
    args.account = Null;
    EXPECT_THROW(posRowString(args), Fault);
    args = samplePosition();
    args.side = Null;
    EXPECT_THROW(posRowString(args), Fault);
    args = samplePosition();
    // A Null client or symbol id becomes an empty cell, unlike a Null account or side.
    args.client = Null; // number text of Null is empty text
    args.symbolId = Null;
    EXPECT_TRUE(posRowString(args).startsWith(QStringLiteral("R,@12R,@")));
}

TEST(OrderRow, BuilderAndSplitterKeepCellsAsText)
{
    // Order rows keep the side as a number: -2 is written "-2", not a word. Lots 2.0 is written
    // "2", the padded symbol id is trimmed, and both Null and an invalid QVariant become empty
    // cells. The note keeps its spaces on both write and read.
    const OrderRowArgs args{.ticket = 88, .time = QStringLiteral("25/12/2008 14:30"), .side = -2, .lots = 2.0,
                            .symbolId = QStringLiteral(" 5 "), .price = QStringLiteral("1.25"),
                            .kind = QStringLiteral("LO"), .positionTicket = Null, .stopLoss = 1.2,
                            .takeProfit = QVariant(), .status = 1, .note = QStringLiteral(" spaced ")};
    const QString row = orderRowString(args);
    EXPECT_EQ(row, cells({"88", "25/12/2008 14:30", "-2", "2", "5", "1.25", "LO", "", "1.2", "", "1", " spaced "}));

    OrderRow o;
    splitOrderRow(row, o);
    EXPECT_EQ(o.ticket, "88");
    EXPECT_EQ(o.side, "-2");
    EXPECT_EQ(o.symbolId, "5");
    EXPECT_EQ(o.kind, "LO");
    EXPECT_EQ(o.positionTicket, "");
    EXPECT_EQ(o.stopLoss, "1.2");
    EXPECT_EQ(o.note, " spaced ");

    // An order row needs all twelve cells.
    QStringList eleven = splitRowCells(row).mid(0, 11);
    EXPECT_EQ(faultOf([&] { splitOrderRow(eleven.join(QStringLiteral("R,@")), o); }), FaultKind::Subscript);
}

TEST(OrderAuditRow, StampsTheLocalTimeWithLiteralSeparators)
{
    // The manual clock fixes "now" at 1 February 2009 10:05:07; the row shows it as day/month/year
    // with slashes and colons.
    auto clock = std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2009, 2, 1), QTime(10, 5, 7)));
    CGenerals g(clock);
    const QString row = g.OrdersAuditRowString(7, 12, LimitOrdersType, 901, NewAccepted, Null, QStringLiteral(" 44 "),
                                               QStringLiteral(" 1.2345 "), 1.2343, 2, 3, QVariant(), Null,
                                               SellType, QStringLiteral(" why "));
    // The time is inserted as cell 7, after cpIoId. A Null ioId is written "0", while a Null or
    // invalid old price becomes an empty cell. Padded numbers are trimmed, SellType is written
    // "-1", and the comment keeps its spaces.
    EXPECT_EQ(row, cells({"7", "12", "2", "901", "20", "0", "44", "01/02/2009 10:05:07", "1.2345", "1.2343", "2", "3",
                          "", "", "-1", " why "}));

    OrderAuditRow a;
    splitOrderAuditRow(row, a);
    EXPECT_EQ(a.orderType, "2");
    EXPECT_EQ(a.ioId, "0");
    EXPECT_EQ(a.time, "01/02/2009 10:05:07");
    EXPECT_EQ(a.newBuy, "1.2345");
    EXPECT_EQ(a.side, "-1");
    EXPECT_EQ(a.comment, " why ");
}

TEST(OrderAuditRow, FifteenCellsFillFifteenOutputsThenFault)
{
    // The free builder takes the timestamp directly instead of reading a clock.
    const QString row = orderAuditRowString({.client = 1, .account = 2, .orderType = SlTpType, .orderId = 3,
                                             .status = 1, .ioId = 4, .cpIoId = 5, .newBuy = 6, .newSell = 7,
                                             .amount = 8, .symbolId = 9, .oldBuy = 10, .oldSell = 11,
                                             .side = BuyType, .comment = QStringLiteral("c")},
                                            QDateTime(QDate(2008, 12, 25), QTime(23, 59, 59)));
    const QString fifteen = splitRowCells(row).mid(0, 15).join(QStringLiteral("R,@"));
    QString v[16];
    for (QString &s : v)
        s = QStringLiteral("old");
    CGenerals g;
    EXPECT_THROW(g.SplitOrderAuditRow(fifteen, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                      v[11], v[12], v[13], v[14], v[15]),
                 Fault);
    // With fifteen cells, outputs 0 to 14 are filled before the fault. v[14] is the side cell
    // (BuyType written "1"), and v[15] keeps "old".
    EXPECT_EQ(v[7], "25/12/2008 23:59:59");
    EXPECT_EQ(v[14], "1");
    EXPECT_EQ(v[15], "old");
}

TEST(HistoryRow, EighteenCellsWrittenSeventeenReadTrimmed)
{
    const HistoryRowArgs args{.ticket = 5, .time = QStringLiteral(" t "), .type = 2, .symbolId = 3, .lots = 1.5,
                              .side = -1, .openTime = QStringLiteral("o"), .openPrice = 1.1, .closePrice = 1.2,
                              .accTransAmount = QVariant(), .comm = 0, .interest = QStringLiteral("2.50"),
                              .checked = 1, .refPrice = 1, .profit = Null, .symbolName = QStringLiteral("GOLD"),
                              .method = QStringLiteral(" manual "), .note = QStringLiteral("never read")};
    const QString row = historyRowString(args);
    // The interest text "2.50" goes through a number and is written "2.5".
    EXPECT_EQ(row, cells({"5", " t ", "2", "3", "1.5", "-1", "o", "1.1", "1.2", "", "0", "2.5", "1", "1", "", "GOLD",
                          " manual ", "never read"}));
    HistoryRow h;
    splitHistoryRow(row, h);
    EXPECT_EQ(h.time, "t");
    EXPECT_EQ(h.interest, "2.5");
    EXPECT_EQ(h.symbolName, "GOLD");
    // The reader takes only seventeen cells and trims them. Its note output gets the method cell,
    // and the eighteenth cell is never read.
    EXPECT_EQ(h.note, "manual"); // the method cell

    const QString seventeen = splitRowCells(row).mid(0, 17).join(QStringLiteral("R,@"));
    EXPECT_NO_THROW(splitHistoryRow(seventeen, h));
    const QString sixteen = splitRowCells(row).mid(0, 16).join(QStringLiteral("R,@"));
    EXPECT_EQ(faultOf([&] { splitHistoryRow(sixteen, h); }), FaultKind::Subscript);
}

TEST(ClientParameters, ReadsGroupsOfNine)
{
    ClientParameterArrays a;
    // Each group of nine is symbol id, spread, source plus, limit offset, stop offset, commission,
    // max lots, min lots and price offset. The spread stays text and may be empty. Min lots
    // "0.01x" reads as 0.01, and the price offset 2.5 rounds to even, giving 2. The return value
    // is the group count.
    EXPECT_EQ(splitClientParameters(QStringLiteral("4,,1,5,6,0.5,100,0.1,2.5,9,3,0,1,2,3,50,0.01x,-3"), a), 2);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.symbolId, (QList<qint32>{4, 9}));
    EXPECT_EQ(a.spread[0].toString(), "");
    EXPECT_EQ(a.spread[1].toString(), "3");
    EXPECT_EQ(a.sourcePlus, (QList<qint16>{1, 0}));
    EXPECT_EQ(a.limitOffset, (QList<double>{5, 1}));
    EXPECT_EQ(a.commission, (QList<double>{0.5, 3}));
    EXPECT_EQ(a.minLots, (QList<double>{0.1, 0.01}));
    EXPECT_EQ(a.priceOffset, (QList<qint16>{2, -3})); // 2.5 rounds to even
}

TEST(ClientParameters, EmptyAndBrokenLists)
{
    ClientParameterArrays kept;
    kept.symbolId = {1, 2, 3};
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        ClientParameterArrays a = kept;
        // Blank or all-space text returns 0 and leaves the arrays as they were.
        EXPECT_EQ(splitClientParameters(blank, a), 0);
        EXPECT_EQ(a.symbolId, kept.symbolId);
    }

    ClientParameterArrays a = kept;
    EXPECT_EQ(faultOf([&] { splitClientParameters(QStringLiteral("1,2,3,4"), a); }), FaultKind::Subscript);
    EXPECT_EQ(a.symbolId, kept.symbolId) << "nothing resized when no group fits";

    a = {};
    EXPECT_EQ(faultOf([&] { splitClientParameters(QStringLiteral("4,2,1,5,6,0,100,0.1,0,8"), a); }),
              FaultKind::Subscript);
    // With ten values only the first group ends up stored before the fault.
    EXPECT_EQ(a.symbolId, (QList<qint32>{4})) << "the first group is stored";

    a = {};
    EXPECT_EQ(faultOf([&] { splitClientParameters(QStringLiteral("4,2,1,5,6,0,100,0.1,0,8,2,1,5,6"), a); }),
              FaultKind::Subscript);
    // With fourteen values the arrays hold two entries. The second entry is filled as far as the
    // stop offset, and its commission is left at 0.
    EXPECT_EQ(a.symbolId, (QList<qint32>{4, 8}));
    EXPECT_EQ(a.stopOffset, (QList<double>{6, 6}));
    EXPECT_EQ(a.commission, (QList<double>{0, 0}));

    a = {};
    // The source plus value is read strictly, so "one" faults.
    EXPECT_EQ(faultOf([&] { splitClientParameters(QStringLiteral("4,2,one,5,6,0,100,0.1,0"), a); }),
              FaultKind::TypeMismatch);
}

TEST(ClientParameters, CallerArraysKeepStoredValuesOnFault)
{
    QList<qint32> ids{99};
    QList<QVariant> spread;
    QList<qint16> source, offset;
    QList<double> limit, stop, comm, maxLots, minLots;
    CGenerals g;
    EXPECT_THROW(g.SplitClientParameters(QStringLiteral("4,2,1,5,6,0,100,0.1,0,8"), ids, spread, source, limit,
                                         stop, comm, maxLots, minLots, offset),
                 Fault);
    // The caller's {99} was replaced by the stored first group before the fault.
    EXPECT_EQ(ids, (QList<qint32>{4}));
    EXPECT_EQ(offset, (QList<qint16>{0}));
}

TEST(ClientParameters, ServerListHasSevenValuesPerSymbol)
{
    CGenerals g;
    EXPECT_EQ(g.ParametersString({4}, {2}, {5}, {6}, {0}, {100}, {0.1}), "4,2,5,6,0,100,0.1");
    // Seven values per symbol, one list per field; a Null spread is written as an empty value.
    EXPECT_EQ(g.ParametersString({4, 5}, {Null, QStringLiteral("x")}, {5, 1}, {6, 1}, {0, 1}, {100, 1}, {0.1, 1}),
              "4,,5,6,0,100,0.1,5,x,1,1,1,1,1");
    EXPECT_EQ(g.ParametersString({}, {}, {}, {}, {}, {}, {}), "");
    // Lists of different lengths (two ids, one spread) fault instead of being padded.
    EXPECT_THROW(g.ParametersString({4, 5}, {2}, {5}, {6}, {0}, {100}, {0.1}), Fault);
}

TEST(ClosedPositions, ReadsGroupsOfTen)
{
    QStringList values;
    for (int i = 1; i <= 20; ++i)
        values << QString::number(i);
    ClosedPositionArrays c;
    c.openTicket = {"old", "old", "old"};
    // Each group of ten is kept as text. The open ticket is the first value, the close profit the
    // ninth and the open time the tenth, and the three old entries are replaced by two.
    EXPECT_EQ(splitClosesPos(values.join(u','), c), 2);
    EXPECT_EQ(c.openTicket, (QStringList{"1", "11"}));
    EXPECT_EQ(c.closeProfit, (QStringList{"9", "19"}));
    EXPECT_EQ(c.openTime, (QStringList{"10", "20"}));

    // Empty text returns 0 and leaves the previous arrays untouched.
    EXPECT_EQ(splitClosesPos(QString(), c), 0);
    EXPECT_EQ(c.openTicket, (QStringList{"1", "11"}));

    EXPECT_EQ(faultOf([&] { splitClosesPos(QStringLiteral("1,2,3,4"), c); }), FaultKind::Subscript);
    values << QStringLiteral("21");
    // A count that is not a whole number of groups of ten, whether 4 or 21 values, faults.
    EXPECT_EQ(faultOf([&] { splitClosesPos(values.join(u','), c); }), FaultKind::Subscript);
}
