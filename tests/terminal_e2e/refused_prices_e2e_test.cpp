// Prices the terminal refuses never reach the screen, over the simulated broker: a pushed price
// that is no finite number or that the figures cannot hold leaves the market watch, Trade, Net
// Trade and the figures at their last accepted prices, with one journal line that names the
// account, the symbol and the value; a load whose symbol list carries one writes none of its
// symbols over the reference session's prices, at any attempt.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

struct RefusedPrices : TerminalBrokerFixture
{
    using TerminalBrokerFixture::TerminalBrokerFixture;

    // "account: message" of the journal's refusals, drops and faults, oldest first.
    QStringList journalLines()
    {
        const ReportModel &journal = t->frmJournal().lvwJournal;
        QStringList lines;
        for (int row = journal.count(); row >= 1; --row) {
            const QString text = journal.text(row, 2);
            if (text.contains("Price refused") || text.startsWith("Connection dropped") || text.contains("Overflow") ||
                text.contains("not a number"))
                lines << journal.text(row, 1) + ": " + text;
        }
        return lines;
    }
    static QString rowText(const ReportModel &model, int row)
    {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.text(row, column);
        return texts.join(u'|');
    }
    QString watchBid(const QString &symbolKey)
    {
        const ReportModel &watch = t->frmMW().lvmw;
        const int row = watch.position(symbolKey);
        return row == 0 ? QString() : watch.text(row, 1);
    }
    // What the panes show of the prices: the market watch, Trade and Net Trade rows and the
    // session's row with its figures, after the batch has run.
    QStringList screen(const CClientAPIManagers::Session &session)
    {
        t->refresh().runBatch();
        QStringList shown;
        const ReportModel *const panes[] = {&t->frmMW().lvmw, &t->frmTrade().lvwOpenPos, &t->frmNetTrade().lvwNetPos};
        for (const ReportModel *pane : panes) {
            for (int row = 1; row <= pane->count(); ++row)
                shown << rowText(*pane, row);
        }
        shown << rowText(rows(), rows().position(rowkeys::session(session->key())));
        return shown;
    }
    void pushPrices(const QString &user, const QString &prices)
    {
        ASSERT_EQ(broker.push(user, kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01," + prices}), 1);
    }
};

TEST(RefusedPricesEndToEnd, APushedPriceTheTerminalRefusesLeavesEveryPaneAtItsLastAcceptedPrice)
{
    RefusedPrices f;
    auto alice = f.login("alice", "ALICE1", 101);
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob) && f.t->frmTrade().lvwOpenPos.count() == 2; }));
    f.pushPrices("alice", "2,1.1010,1.1013,3,2001.00,2001.50");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1010"; }));
    const QStringList accepted = f.screen(alice);

    // Each refused EURUSD price comes with a GOLD price, which the panes take.
    struct Case
    {
        const char *price, *reason;
    };
    const Case cases[] = {{"NaN", "not a finite number"},         {"inf", "not a finite number"},
                          {"-inf", "not a finite number"},        {"1e308", "the figures cannot hold it"},
                          {"-1e308", "the figures cannot hold it"}, {"1e304", "the figures cannot hold it"}};
    // One journal line per symbol and reason, whatever the value: it shows the latest value,
    // counts the refusals and stands where the newest line goes.
    struct Line
    {
        QString reason, price;
        int count = 0;
    };
    QList<Line> lines; // oldest first
    const auto refused = [&lines](const QString &price, const QString &reason) {
        Line line{reason, price, 1};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].reason == reason)
                line.count += lines.takeAt(i).count;
        }
        lines << line;
    };
    const auto expected = [&lines] {
        QStringList texts;
        for (const Line &line : lines)
            texts << QStringLiteral("101: Price refused: EURUSD %1 (%2)").arg(line.price, line.reason) +
                         (line.count > 1 ? QStringLiteral(" (%1 times)").arg(line.count) : QString());
        return texts;
    };
    int step = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        const QString gold = QStringLiteral("1995.%1").arg(++step, 2, 10, QLatin1Char('0'));
        f.pushPrices("alice", QStringLiteral("2,%1,%1,3,%2,%2").arg(c.price, gold));
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == gold; }));
        // GOLD aside, the panes show what they showed.
        f.pushPrices("alice", "3,2001.00,2001.50");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == "2001.00"; }));
        EXPECT_EQ(f.screen(alice), accepted);
        refused(c.price, c.reason);
        EXPECT_EQ(f.journalLines(), expected());
    }

    // A value refused before, for a reason refused before as well: the reason's line counts it.
    f.pushPrices("alice", "2,NaN,NaN,3,1995.99,1996.49");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == "1995.99"; }));
    refused("NaN", "not a finite number");
    EXPECT_EQ(f.journalLines(), expected());
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
    EXPECT_TRUE(f.loggedIn(alice));
}

TEST(RefusedPricesEndToEnd, ALoadWhoseSymbolsCarryARefusedPriceWritesNoneOfThemAtAnyAttempt)
{
    for (const QString price : {"NaN", "-1e308"}) {
        SCOPED_TRACE(price.toStdString());
        RefusedPrices f;
        // alice, the reference session, with a live price.
        auto alice = f.login("alice", "ALICE1", 101);
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
        f.pushPrices("alice", "2,1.2345,1.2348");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.2345"; }));
        const QStringList accepted = f.screen(alice);

        // bob's loads get a symbol list with that price.
        for (testsupport::BrokerSymbol &symbol : f.broker.data().symbols) {
            if (symbol.id == 2)
                symbol.row.bid = price;
        }
        auto bob = f.login("bob", "BOB2", 201);
        const QString reason = price == "NaN" ? "not a finite number" : "the figures cannot hold it";
        const QStringList dropped = {"201: Connection dropped: Message refused (Price refused: EURUSD " + price + " (" +
                                     reason + "))"};
        for (int attempt = 1; attempt <= 2; ++attempt) {
            ASSERT_TRUE(f.waitFor([&] { return f.broker.loginsOf("bob") == attempt && f.status(bob) == "Disconnected"; }));
            f.settle();
            EXPECT_EQ(f.screen(alice), accepted) << "attempt " << attempt;
            EXPECT_EQ(f.journalLines(), dropped);
            f.passReconnectDelay();
        }
    }
}

} // namespace
