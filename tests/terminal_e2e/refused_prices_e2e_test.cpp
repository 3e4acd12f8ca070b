// Prices the terminal refuses never reach the screen, over the simulated broker: a pushed price
// that is no finite number or that the figures cannot hold leaves the market watch, Trade, Net
// Trade and the figures at their last accepted prices, with one journal line that names the
// account, the symbol and the value; a load whose symbol list carries one writes none of its
// symbols over the reference session's prices, at any attempt. The totals line and Net Trade's
// total rows are the sums of their rows whatever prices came and went.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QRegularExpression>

#include <cmath>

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
        // A pane's rows in any order: a session's load may end after the test has seen both
        // logged in, and its last answers put its rows anew at the end.
        for (const ReportModel *pane : panes) {
            QStringList paneRows;
            for (int row = 1; row <= pane->count(); ++row)
                paneRows << rowText(*pane, row);
            paneRows.sort();
            shown << paneRows;
        }
        shown << rowText(rows(), rows().position(rowkeys::session(session->key())));
        return shown;
    }
    void pushPrices(const QString &user, const QString &prices)
    {
        ASSERT_EQ(broker.push(user, kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01," + prices}), 1);
    }

    // A money text in whole cents; an empty cell counts as 0. A text that is no money figure
    // the sum could hold fails the test.
    static qint64 cents(QString text)
    {
        text.remove(u',').remove(u'%');
        bool ok = text.trimmed().isEmpty();
        const double value = ok ? 0 : text.toDouble(&ok);
        if (!ok || !(std::abs(value) < 1e13)) {
            ADD_FAILURE() << "not a money figure: " << text.toStdString();
            return 0;
        }
        return std::llround(value * 100);
    }
    // The totals line and Net Trade's total rows against the sums of the rows they total, in
    // cents, after the batch has run. The rows show the margin level as the API's account
    // summaries give it, the totals add the level of its summaries event, which it rounds to four
    // decimals of the ratio: those may differ by a cent a row.
    struct Total
    {
        QString caption;
        qint64 total = 0, sum = 0, slack = 0;
    };
    std::vector<Total> totalsAndSums()
    {
        t->refresh().runBatch();
        std::vector<Total> out;
        // The accounts rows' figures, by the line's captions.
        const std::pair<const char *, int> columns[] = {{"Balance", 5},     {"Flt P/L", 6},     {"Credit", 7},
                                                        {"Equity", 8},      {"Used Margin", 9}, {"Margin Level", 10},
                                                        {"Free Margin", 11}};
        const QString line = t->frmTrade().lbmSummaries.text();
        for (const auto &[caption, column] : columns) {
            const QRegularExpression figure(QStringLiteral("%1:(\\S+)").arg(QRegularExpression::escape(caption)));
            const QRegularExpressionMatch found = figure.match(line);
            EXPECT_TRUE(found.hasMatch()) << caption << " in " << line.toStdString();
            Total total{caption, cents(found.captured(1))};
            for (int row = 1; row <= rows().count(); ++row)
                total.sum += cents(rows().text(row, column));
            if (column == 10)
                total.slack = rows().count();
            out.push_back(total);
        }
        // Net Trade: each total row against its symbol's and side's account rows.
        const ReportModel &net = t->frmNetTrade().lvwNetPos;
        using Col = frmNetTrade::Column;
        for (int row = 1; row <= net.count(); ++row) {
            if (net.text(row, Col::AccountColumn) != CNetPos::TotalAccount)
                continue;
            Total total{"Net " + net.text(row, Col::SymbolColumn) + " " + net.text(row, Col::SideColumn),
                        cents(net.text(row, Col::ProfitColumn))};
            for (int other = 1; other <= net.count(); ++other) {
                if (other != row && net.text(other, Col::SymbolColumn) == net.text(row, Col::SymbolColumn) &&
                    net.text(other, Col::SideColumn) == net.text(row, Col::SideColumn))
                    total.sum += cents(net.text(other, Col::ProfitColumn));
            }
            out.push_back(total);
        }
        return out;
    }
    static void expectTotalsAreTheSums(const std::vector<Total> &totals)
    {
        EXPECT_FALSE(totals.empty());
        for (const Total &total : totals)
            EXPECT_LE(std::abs(total.total - total.sum), total.slack)
                << total.caption.toStdString() << ": " << total.total << " against " << total.sum;
    }
};

TEST(RefusedPricesEndToEnd, APushedPriceTheTerminalRefusesLeavesEveryPaneAtItsLastAcceptedPrice)
{
    RefusedPrices f;
    auto alice = f.loginLoaded("alice", "ALICE1", 101); // the reference session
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

TEST(RefusedPricesEndToEnd, TheTotalsAreTheSumsOfTheRowsAfterARefusedPriceANormalOneAndALogin)
{
    RefusedPrices f;
    auto alice = f.login("alice", "ALICE1", 101);
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob) && f.t->frmTrade().lvwOpenPos.count() == 2; }));
    const auto goldBid = [](const CClientAPIManagers::Session &session) {
        const auto gold = terminale2e::apiObjectOf(*session).SymbolByID(3);
        return gold ? gold->Bid() : 0;
    };
    // Both sessions hold EURUSD; each price goes to both with a GOLD price, which shows that the
    // text has been handled.
    struct Step
    {
        const char *eurusd;
        double gold;
        bool refused;
    };
    const Step steps[] = {
        {"1.1010,1.1013", 1995.01, false},
        // Each lot and each account could hold 1e303 at the contract size of 100,000 on its own.
        {"1e303,1e303", 1995.02, true},
        {"1.1020,1.1023", 1995.03, false},
        {"-1e308,-1e308", 1995.04, true},
        {"1.1030,1.1033", 1995.05, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.eurusd);
        for (const char *user : {"alice", "bob"})
            f.pushPrices(user, QStringLiteral("2,%1,3,%2,%2").arg(step.eurusd).arg(step.gold));
        ASSERT_TRUE(f.waitFor([&] { return goldBid(alice) == step.gold && goldBid(bob) == step.gold; }));
        f.expectTotalsAreTheSums(f.totalsAndSums());
        const QString value = QString::fromLatin1(step.eurusd).section(u',', 0, 0);
        for (const char *account : {"101", "201"}) {
            const bool journalled = f.journalLines().filter(QStringLiteral("%1: Price refused: EURUSD %2 ").arg(account, value)).size() == 1;
            EXPECT_EQ(journalled, step.refused) << account;
        }
    }

    // bob's connection drops and comes back; the totals follow at every step.
    ASSERT_EQ(f.broker.close("bob"), 1);
    ASSERT_TRUE(f.waitFor([&] { return f.status(bob) == "Disconnected"; }));
    f.expectTotalsAreTheSums(f.totalsAndSums());
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(bob) && f.broker.loginsOf("bob") == 2; }));
    f.expectTotalsAreTheSums(f.totalsAndSums());
    for (const char *user : {"alice", "bob"})
        f.pushPrices(user, "2,1.1040,1.1043,3,1995.06,1995.06");
    ASSERT_TRUE(f.waitFor([&] { return goldBid(alice) == 1995.06 && goldBid(bob) == 1995.06; }));
    f.expectTotalsAreTheSums(f.totalsAndSums());
}

} // namespace
