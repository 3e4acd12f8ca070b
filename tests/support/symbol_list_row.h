#pragma once
// One row of the server's symbol list, built from named fields: the 35 text cells that the
// answer to the symbol request carries for one symbol, in wire order. Tests and the simulated
// broker fill in the fields they care about and send or hand on cells().
//
//   SymbolListRow r;            // EURUSD, id 2, in use, pip location -4
//   r.id = "7"; r.name = "GBPUSD"; r.refId = "2";
//   QList<QStringList> rows = {r.cells()};
//
// Every field holds the text exactly as the server would send it, so a test can also put
// malformed text into any cell. Columns that nobody reads stay empty.

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace testsupport {

struct SymbolListRow
{
    static constexpr int kColumns = 35;

    QString id = QStringLiteral("2");                 // column 1
    QString name = QStringLiteral("EURUSD");          // 2
    QString symbolType = QStringLiteral("1");         // 3: 1 symbol, 2 group
    QString pipLocation = QStringLiteral("-4");       // 4
    QString refId = QStringLiteral("0");              // 5: id of the profit-conversion symbol
    QString isUsed = QStringLiteral("1");             // 6: also the display flag; "1" means yes
    QString ask = QStringLiteral("1.2002");           // 7
    QString bid = QStringLiteral("1.2");              // 8
    QString lastQuoteTime = QStringLiteral("10:00:00"); // 9
    QString high = QStringLiteral("1.21");            // 10
    QString low = QStringLiteral("1.19");             // 11
    QString factor = QStringLiteral("100000");        // 12: contract size
    QString priceCase = QStringLiteral("1");          // 13
    QString refPriceCase = QStringLiteral("1");       // 14
    QString tickPips = QStringLiteral("1");           // 15
    QString requotable = QStringLiteral("0");         // 23
    QString spreadType = QStringLiteral("1");         // 27: 1 from bid, 2 from average
    QString hasPriv = QStringLiteral("1");            // 28
    QString expDate;                                  // 31
    QString dayOpen = QStringLiteral("0");            // 32
    QString dayClose = QStringLiteral("0");           // 33
    QString last = QStringLiteral("0");               // 34
    QString enableDelivery = QStringLiteral("0");     // 35: delivery only for exactly "1"

    // The 35 cells, column 1 first.
    QStringList cells() const
    {
        QStringList c(kColumns);
        const auto put = [&c](int column, const QString &text) { c[column - 1] = text; };
        put(1, id);
        put(2, name);
        put(3, symbolType);
        put(4, pipLocation);
        put(5, refId);
        put(6, isUsed);
        put(7, ask);
        put(8, bid);
        put(9, lastQuoteTime);
        put(10, high);
        put(11, low);
        put(12, factor);
        put(13, priceCase);
        put(14, refPriceCase);
        put(15, tickPips);
        put(23, requotable);
        put(27, spreadType);
        put(28, hasPriv);
        put(31, expDate);
        put(32, dayOpen);
        put(33, dayClose);
        put(34, last);
        put(35, enableDelivery);
        return c;
    }
};

// A whole symbol answer: one row of cells per symbol, in the given order.
inline QList<QStringList> symbolListRows(std::initializer_list<SymbolListRow> rows)
{
    QList<QStringList> out;
    out.reserve(qsizetype(rows.size()));
    for (const SymbolListRow &r : rows)
        out << r.cells();
    return out;
}

} // namespace testsupport
