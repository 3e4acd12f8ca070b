// Prices the terminal refuses never reach the screen, over the simulated broker: a pushed price
// that is no finite number or that the figures cannot hold leaves the market watch, Trade, Net
// Trade and the figures at their last accepted prices, with one journal line that names the
// account, the symbol and the value; a load whose symbol list carries one writes none of its
// symbols over the reference session's prices, at any attempt. Money figures the bound cannot
// hold that come without a price (a deposit, an open price, a load's price times its lots, a
// reference rate) never reach the screen either, and leave no later price refused. The totals
// line and Net Trade's total rows are the sums of their rows to the cent whatever prices came and
// went, and at any size.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "tests/support/broker/broker_answers.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/model_numbers.h"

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

    // A money text in whole cents, read digit by digit so that no size loses a cent; an empty
    // cell counts as 0. A text that is no money figure, or one beyond `bound`, fails the test.
    static qint64 cents(QString text, double bound = kestro::MoneyBound)
    {
        text.remove(u',').remove(u'%');
        text = text.trimmed();
        const bool negative = text.startsWith(u'-');
        const QStringList parts = text.mid(negative ? 1 : 0).split(u'.');
        bool ok = parts.size() <= 2 && parts[0].size() <= 17 && (parts.size() == 1 || parts[1].size() <= 2);
        qint64 value = 0;
        for (qsizetype i = 0; ok && i < parts.size(); ++i) {
            const QString digits = i == 0 ? parts[0] : parts[1].leftJustified(2, u'0');
            for (const QChar c : digits) {
                ok = ok && c.isDigit();
                value = value * 10 + c.digitValue();
            }
        }
        if (parts.size() == 1)
            value *= 100;
        if (!ok || double(value) > bound * 100) {
            ADD_FAILURE() << "not a money figure: " << text.toStdString();
            return 0;
        }
        return negative ? -value : value;
    }
    // Every figure the panes show is within the bound, and every sum within the bound times the
    // sessions it sums: the accounts list, Trade, Net Trade with its total rows, the totals line.
    void expectNoFigureBeyondTheBound()
    {
        t->refresh().runBatch();
        const double sums = std::max<qsizetype>(1, clients().Children().size()) * kestro::MoneyBound;
        const auto expectHeld = [](QString text, double bound, const QString &where) {
            bool number = false;
            const double value = text.remove(u',').remove(u'%').toDouble(&number);
            EXPECT_FALSE(number && !(std::abs(value) <= bound)) << where.toStdString();
        };
        const ReportModel &net = t->frmNetTrade().lvwNetPos;
        const ReportModel *const panes[] = {&rows(), &t->frmTrade().lvwOpenPos, &net};
        for (const ReportModel *pane : panes) {
            for (int row = 1; row <= pane->count(); ++row) {
                const bool total = pane == &net && net.text(row, frmNetTrade::Column::AccountColumn) == CNetPos::TotalAccount;
                for (int column = 0; column < pane->columnCount(); ++column)
                    expectHeld(pane->text(row, column), total ? sums : kestro::MoneyBound, rowText(*pane, row));
            }
        }
        for (const QString &part : t->frmTrade().lbmSummaries.text().split(u' ', Qt::SkipEmptyParts))
            expectHeld(part.section(u':', -1), sums, part);
    }
    // The journal line of a drop that names the refusal, "account: Connection dropped: ...".
    bool journalledDrop(const QString &account, const QString &refusal)
    {
        for (const QString &line : journalLines()) {
            if (line.startsWith(account + ": Connection dropped: Message refused (" + refusal))
                return true;
        }
        return false;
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
            Total total{caption, cents(found.captured(1), 1e17)};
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
                        cents(net.text(row, Col::ProfitColumn), 1e17)};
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

// The saved accounts' data of the terminal's broker with more symbols: GBPUSD, EURGBP quoted
// through it, USDJPY and EURJPY quoted over it, and an index of contract size 1.
testsupport::BrokerData widerData()
{
    testsupport::BrokerData data = terminale2e::brokerData();
    const auto add = [&](qint32 id, const char *name, qint32 ref, const char *refCase, const char *bid, const char *ask,
                         const char *factor = "100000") {
        testsupport::SymbolListRow &row = testsupport::addSymbolLike(data, 2, id, QLatin1String(name));
        row.refId = QString::number(ref);
        row.refPriceCase = QLatin1String(refCase);
        row.bid = QLatin1String(bid);
        row.ask = QLatin1String(ask);
        row.factor = QLatin1String(factor);
    };
    add(4, "GBPUSD", 1, "1", "1.25", "1.2503");
    add(5, "EURGBP", 4, "1", "0.85", "0.8503");
    add(6, "USDJPY", 6, "2", "150", "150.03");
    add(7, "EURJPY", 6, "2", "161", "161.03");
    add(8, "INDEX", 1, "1", "5000", "5001", "1");
    return data;
}

// A load whose money figures the bound cannot hold (a deposit; an open price; an index of
// contract size 1 at a price one lot can hold and ten lots cannot) is dropped before any of
// them shows, naming the account and the figure. The first saved session, alice's, is the one
// that would show the prices: the market watch follows bob's loaded session instead, the totals
// are the rows', and once the broker's figures are sound alice's next login is taken whole.
TEST(RefusedPricesEndToEnd, ALoadWhoseMoneyFiguresTheBoundCannotHoldShowsNoneAndTheMarketWatchFollowsALoadedSession)
{
    struct Case
    {
        const char *name;
        std::function<void(testsupport::BrokerData &)> spoil;
        const char *refusal;
    };
    const Case cases[] = {
        {"deposit", [](testsupport::BrokerData &d) { d.accounts[0].deposit = 1e14; },
         "Summaries of account 101 refused: deposit 100000000000000 (the figures cannot hold it)"},
        {"open price", [](testsupport::BrokerData &d) { d.positions[0].price = 1e12; },
         "Position 5001 of account 101 refused: profit -9.99"},
        {"index",
         [](testsupport::BrokerData &d) {
             d.symbols[7].row.bid = d.symbols[7].row.ask = QStringLiteral("2e13");
             d.positions.append({.ticket = 5002, .account = 101, .symbol = 8, .lots = 10, .price = 5000});
         },
         "Position 5002 of account 101 refused: profit 19999999995"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::BrokerData sound = widerData();
        testsupport::BrokerData spoilt = sound;
        c.spoil(spoilt);
        RefusedPrices f(spoilt);
        auto alice = f.login("alice", "ALICE1", 101);
        auto bob = f.loginLoaded("bob", "BOB2", 201);
        ASSERT_TRUE(f.waitFor([&] { return f.journalledDrop("101", c.refusal); }));
        ASSERT_TRUE(f.waitFor([&] { return f.status(alice) == "Disconnected" && f.loggedIn(bob); }));
        f.pushPrices("bob", "2,1.1234,1.1237");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1234"; }));
        f.expectNoFigureBeyondTheBound();
        f.expectTotalsAreTheSums(f.totalsAndSums());

        // Sound figures: alice's next login is taken, and its prices are too.
        f.broker.data() = sound;
        f.passReconnectDelay();
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && alice->dataLoaded(); }));
        f.pushPrices("alice", "2,1.1250,1.1253");
        f.pushPrices("bob", "2,1.1250,1.1253");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1250"; }));
        f.expectNoFigureBeyondTheBound();
        f.expectTotalsAreTheSums(f.totalsAndSums());
        EXPECT_EQ(f.journalLines().filter("Price refused"), QStringList());
    }
}

// A reference rate that would take the figures of the positions it converts past the bound is
// refused and journalled under its own name; the market watch, held by that session, keeps
// following its next prices, those of the converted symbols included.
TEST(RefusedPricesEndToEnd, AReferenceRateTheConvertedFiguresCannotHoldIsRefusedUnderItsOwnName)
{
    testsupport::BrokerData data = widerData();
    data.positions.append({.ticket = 5005, .account = 101, .symbol = 5, .lots = 100, .price = 0.80});
    data.positions.append({.ticket = 5006, .account = 101, .symbol = 7, .lots = 1000, .price = 61});
    RefusedPrices f(data);
    auto alice = f.loginLoaded("alice", "ALICE1", 101); // the reference session
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob); }));
    struct Case
    {
        const char *rate, *price, *convertedKey, *convertedPrices, *convertedBid;
    };
    // 0.05 x 8e8 x 100 lots x 100,000 is 4e14; 100 / 0.0001 x 1000 lots x 100,000 is 1e14.
    const Case cases[] = {{"4,%1,%1", "8e8", "S5", "5,0.8610,0.8613", "0.8610"},
                          {"6,%1,%1", "0.0001", "S7", "7,162.10,162.13", "162.1000"}};
    QStringList refusals;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        const QString rateKey = QStringLiteral("S%1").arg(QString::fromLatin1(c.rate).section(u',', 0, 0));
        const QString rateBid = f.watchBid(rateKey);
        f.pushPrices("alice", QString::fromLatin1(c.rate).arg(c.price) + ",3,2001.25,2001.75");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == "2001.25"; }));
        EXPECT_EQ(f.watchBid(rateKey), rateBid);
        const QString name = rateKey == "S4" ? "GBPUSD" : "USDJPY";
        refusals << QStringLiteral("101: Price refused: %1 %2/%2 (the figures cannot hold it)").arg(name, c.price);
        EXPECT_EQ(f.journalLines(), refusals);
        f.pushPrices("alice", QLatin1String(c.convertedPrices) + ",3,2001.00,2001.50");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == "2001.00"; }));
        EXPECT_EQ(f.watchBid(c.convertedKey), c.convertedBid);
        f.expectNoFigureBeyondTheBound();
        f.expectTotalsAreTheSums(f.totalsAndSums());
    }
    EXPECT_EQ(f.journalLines(), refusals);
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
}

// Client parameters pushed to the session that holds the market watch, whose figures the bound
// cannot hold (a spread or a commission on alice's lot of EURUSD), are refused before any of them
// is applied: the session drops with one journal line that names the account and the parameter,
// nothing past the bound reaches the screen and the market watch follows the next sound prices;
// the session's next login is taken, and so are its prices.
TEST(RefusedPricesEndToEnd, PushedParametersTheFiguresCannotHoldAreRefusedAndBlockNoSoundPrice)
{
    struct Case
    {
        const char *name;
        const char *spread;
        double commission;
        const char *refusal;
    };
    const Case cases[] = {
        {"spread", "1e14", 0, "Client parameters of account 101 refused: EURUSD spread 100000000000000"},
        {"commission", "2", 1e14, "Client parameters of account 101 refused: EURUSD commission 100000000000000"},
    };
    // alice sells: her lot closes at the client ask, which the spread moves.
    testsupport::BrokerData data = terminale2e::brokerData();
    data.positions[0].side = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RefusedPrices f(data);
        auto alice = f.loginLoaded("alice", "ALICE1", 101); // the reference session
        auto bob = f.loginLoaded("bob", "BOB2", 201);
        ASSERT_TRUE(f.waitFor([&] { return f.t->frmTrade().lvwOpenPos.count() == 2; }));
        f.pushPrices("alice", "2,1.1010,1.1013");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1010"; }));

        QList<testsupport::BrokerParam> params = f.broker.data().paramsOf(10);
        for (testsupport::BrokerParam &param : params) {
            if (param.symbol == 2) {
                param.spread = QLatin1String(c.spread);
                param.commission = c.commission;
            }
        }
        ASSERT_EQ(f.broker.push("alice", kestro::CLIENT_PARAMETERS_TOKEN,
                                {"10", testsupport::clientParameterList(params)}),
                  1);
        ASSERT_TRUE(f.waitFor([&] { return f.journalledDrop("101", QLatin1String(c.refusal) + " (the figures cannot hold it)"); }));
        f.pushPrices("bob", "2,1.1020,1.1023");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1020"; }));
        f.expectNoFigureBeyondTheBound();
        f.expectTotalsAreTheSums(f.totalsAndSums());

        // alice logs in again with the broker's own parameters; her prices are taken.
        f.passReconnectDelay();
        ASSERT_TRUE(f.waitFor([&] { return f.broker.loginsOf("alice") == 2 && f.loggedIn(alice) && alice->dataLoaded(); }));
        f.pushPrices("alice", "2,1.1030,1.1033");
        f.pushPrices("bob", "2,1.1030,1.1033");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == "1.1030"; }));
        f.expectNoFigureBeyondTheBound();
        f.expectTotalsAreTheSums(f.totalsAndSums());
        EXPECT_EQ(f.journalLines().filter("Price refused"), QStringList());
        EXPECT_EQ(f.journalLines().filter("Connection dropped").size(), 1);
    }
}

// Two sessions whose own figures each keep their cents sum past what a double carries to the
// cent (2^46, about 7.0e13): the totals line and Net Trade's total row show the exact sum of
// their rows.
TEST(RefusedPricesEndToEnd, TheTotalsAreTheExactSumsOfRowsThatTogetherPassWhatADoubleHoldsToTheCent)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    // Both buy EURUSD: about 6e13 of floating profit each at 1.1.
    data.positions[0].lots = 599999999.617;
    data.positions[0].price = 0.1001;
    data.positions[1] = {.ticket = 6001, .account = 201, .symbol = 2, .lots = 599999999.351, .price = 0.1003};
    RefusedPrices f(data);
    auto alice = f.login("alice", "ALICE1", 101);
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob) && f.t->frmTrade().lvwOpenPos.count() == 2; }));
    for (const char *prices : {"2,1.1000,1.1003", "2,1.1017,1.1020", "2,1.0991,1.0994"}) {
        SCOPED_TRACE(prices);
        for (const char *user : {"alice", "bob"})
            f.pushPrices(user, QLatin1String(prices) + ",3,2001.25,2001.75");
        const QString bid = QString::fromLatin1(prices).section(u',', 1, 1);
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S2") == bid && f.watchBid("S3") == "2001.25"; }));
        f.settle(100);
        const std::vector<RefusedPrices::Total> totals = f.totalsAndSums();
        f.expectTotalsAreTheSums(totals);
        qint64 largest = 0;
        for (const auto &total : totals)
            largest = std::max(largest, std::abs(total.total));
        EXPECT_GT(largest, qint64(100) << 46) << "the sums pass 2^46";
        f.pushPrices("alice", "3,2001.00,2001.50");
        f.pushPrices("bob", "3,2001.00,2001.50");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid("S3") == "2001.00"; }));
    }
    f.expectNoFigureBeyondTheBound();
}

} // namespace
