// A cell cannot shift the row or list it is joined into: text holding the delimiter is refused
// by every builder, naming the cell, and nothing is built.

#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/response.h"
#include "trading/infrastructure/row_codecs.h"

#include "tests/trading_infra/test_helpers.h"

#include <functional>

using namespace kestro;

// Every builder fails only if it returns, so each case is run inside try and a returned string is
// reported as built; the cells used all contain "R,@", or a comma for the parameter list.
TEST(CellDelimiter, CellsHoldingTheirDelimiterAreRefused)
{
    // Only symbolName carries the delimiter, so a refusal from posRowString can only be caused by
    // that cell.
    PosRowArgs position;
    position.client = 7;
    position.account = 12;
    position.ticket = 345;
    position.lots = 1;
    position.price = 1.2;
    position.symbolId = 3;
    position.side = 1;
    position.symbolName = QStringLiteral("EURR,@99");
    OrderAuditRowArgs audit;
    audit.comment = QStringLiteral("cR,@x");
    OrderRowArgs order;
    order.note = QStringLiteral("R,@");
    HistoryRowArgs history;
    history.note = QStringLiteral("aR,@b");
    CResponse response;
    // Each case pairs a label, the exact cell text the fault message must quote, and a builder
    // that runs only when the loop calls it, so its throw lands in the loop's try.
    const struct
    {
        const char *what;
        QString cell;
        std::function<QString()> build;
    } cases[] = {
        {"a symbol in a position row", "EURR,@99", [&] { return posRowString(position); }},
        {"a comment in an audit row", "cR,@x", [&] { return orderAuditRowString(audit, QDateTime()); }},
        {"a note in an order row", "R,@", [&] { return orderRowString(order); }},
        {"a note in a history row", "aR,@b", [&] { return historyRowString(history); }},
        {"a spread in a parameter list", "2,5",
         [] { return CGenerals().ParametersString({4}, {QStringLiteral("2,5")}, {5}, {6}, {0}, {100}, {0.1}); }},
        {"a cell of a result row", "xR,@y",
         [&] {
             // Reaching the return means AddCell accepted the cell, which the loop then reports as
             // a build.
             response.AddCell(QStringLiteral("xR,@y"));
             return QString::number(response.Results());
         }},
    };
    for (const auto &c : cases) {
        try {
            const QString built = c.build();
            ADD_FAILURE() << c.what << " was built: " << built.toStdString();
        } catch (const platform::Fault &f) {
            // The kind and the quoted cell are both checked, so a refusal for some other reason,
            // or one that hides which cell was at fault, still fails.
            EXPECT_EQ(f.kind(), platform::FaultKind::InvalidArgument) << c.what;
            EXPECT_TRUE(f.message().contains(c.cell)) << c.what << ": " << f.message().toStdString();
        }
    }
    // This runs after the loop because response is the object the last case used;
    // InvalidProcedureCall here shows AddRow had no cell to make a row from.
    EXPECT_FAULT(response.AddRow(), platform::FaultKind::InvalidProcedureCall); // the refused cell left no row
}
