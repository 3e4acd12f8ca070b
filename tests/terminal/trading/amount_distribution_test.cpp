// The accounts window's Distribute: which checked rows take part, the share each gets, and the
// pane's mode afterwards.

#include "terminal/panes/frm_limit_order.h"
#include "terminal/shell/amount_distribution.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::openMessages;

// One row of the share table: lotDecimals is text, read by lotDecimalsOf, and shares lists one
// expected share per entry of figures, in the same order.
struct ShareCase
{
    const char *name;
    double amount;
    int type;
    std::vector<AccountFigures> figures;
    QString lotDecimals;
    std::vector<double> shares;
};

TEST(DistributionShares, RoundHalfEvenToTheLotDecimals)
{
    const std::vector<AccountFigures> three(3, AccountFigures{100, 100});
    const std::vector<AccountFigures> two(2, AccountFigures{100, 100});
    const ShareCase cases[] = {
        {"10 over three", 10, EqualParts, three, "1", {3.3, 3.3, 3.3}},
        {"1 over two", 1, EqualParts, two, "1", {0.5, 0.5}},
        {"0.5 over two, half to even", 0.5, EqualParts, two, "1", {0.2, 0.2}},
        {"0.7 over two", 0.7, EqualParts, two, "1", {0.4, 0.4}},
        {"equity ratio", 5, EquityRatio, {{1000, 0}, {3000, 0}}, "2", {1.25, 3.75}},
        {"equity 0 takes part", 5, EquityRatio, {{0, 0}, {3000, 0}}, "2", {0, 5}},
        {"margin ratio", 6, MarginRatio, {{0, 100}, {0, 200}}, "1", {2, 4}},
        {"whole numbers", 5, EqualParts, two, "0", {2, 2}},
        {"2.5 counts as 2 decimals", 1, EqualParts, three, "2.5", {0.33, 0.33, 0.33}},
        {"negative decimals count as 0", 7, EqualParts, two, "-3", {4, 4}},
    };
    for (const ShareCase &c : cases) {
        // lotDecimalsOf reads "2.5" as 2 decimals and "-3" as 0, as the last two cases expect.
        const auto shares = distributionShares(c.amount, c.type, c.figures, lotDecimalsOf(c.lotDecimals));
        ASSERT_TRUE(shares) << c.name;
        EXPECT_EQ(*shares, c.shares) << c.name;
    }
    // No type, or a type number outside the known ones, gives no shares at all rather than an
    // empty list.
    EXPECT_FALSE(distributionShares(5, NoDistributionType, two, 1));
    EXPECT_FALSE(distributionShares(5, 7, two, 1));
    // A ratio whose total is not positive has no shares.
    EXPECT_FALSE(distributionShares(5, EquityRatio, {{0, 5}, {0, 5}}, 1));
    // Equal parts need no total, so they pass even with no accounts. The margin ratio adds the
    // second figure (free margin), which is 0 here.
    EXPECT_FALSE(ratioTotalPositive(MarginRatio, {{100, 0}, {100, 0}}));
    EXPECT_TRUE(ratioTotalPositive(EqualParts, {}));
}

TEST(DistributionShares, NegativeFreeMarginTakesNoPartUnderTheMarginRatio)
{
    // Negative equity shuts a row out under any type. Negative free margin shuts it out only under
    // the margin ratio, and zero figures never do.
    EXPECT_EQ(distributionExclusion({-1, 100}, EqualParts), Exclusion::NoBalance);
    EXPECT_EQ(distributionExclusion({0, -1}, EqualParts), Exclusion::None);
    EXPECT_EQ(distributionExclusion({0, -1}, EquityRatio), Exclusion::None);
    EXPECT_EQ(distributionExclusion({100, -1}, MarginRatio), Exclusion::NoBalance);
}

// symbol() looks up the terminal symbol keyed "1". figures() sets the equity and free margin that
// the fake API reports for an account on its first session.
struct DistributeFixture : testsupport::TradingFixture
{
    std::optional<orbiton::COSymbol> symbol() { return t->state().TerminalSymbols->Item("1"); }
    void figures(qint32 account, double equity, double freeMargin)
    {
        auto &session = *clients().SessionsOf(account).front();
        fakeOf(session).summaries[account] = testsupport::FakeClientApi::Summary{equity, 0, 0, equity, 0, 0, freeMargin};
    }
};

TEST(Distribute, WritesSharesAndTurnsThePaneToOrderMode)
{
    // Rows 71 to 73 come in checked and 74 unchecked. 10 over three at one decimal gives 3.3 for
    // each checked row.
    DistributeFixture f;
    f.t->state().LotDecimals = "1";
    f.connectWithRows({71, 72, 73});
    f.connectWithRows({74}, false);
    // Old amounts go from every row, also from one that takes no part; the results stay.
    f.rows().setText(2, 1, "9");
    f.rows().setText(4, 1, "2");
    f.rows().setText(4, 2, "Success");
    f.t->frmMain().Distribute(10, EqualParts, f.symbol());
    EXPECT_EQ(f.column(1), (QStringList{"3.3", "3.3", "3.3", ""}));
    EXPECT_EQ(f.column(2), (QStringList{"", "", "", "Success"}));
    EXPECT_TRUE(f.pane().inOrderMode());
    EXPECT_TRUE(f.pane().cmdbuy.isEnabled());
    EXPECT_TRUE(f.pane().cmdsell.isEnabled());
    EXPECT_TRUE(openMessages().isEmpty());
}

TEST(Distribute, RowsThatCannotTakePartAreUncheckedWithTheReason)
{
    // 5 over the equities of the rows left, 1000 and 3000, at two decimals gives 1.25 and 3.75.
    // Row 72 is unchecked for its negative equity and row 74 because its session cannot see the
    // symbol.
    DistributeFixture f;
    f.t->state().LotDecimals = "2";
    f.connectWithRows({71, 72, 73, 74});
    f.figures(71, 1000, 50);
    f.figures(72, -5, 50);  // negative equity
    f.figures(73, 3000, 50);
    // 74 does not see the symbol: its session lists another one.
    testsupport::TradingFixture::fakeOf(*f.clients().SessionsOf(74).front()).logedOn = false;
    f.rows().setChecked(4, true);

    f.t->frmMain().Distribute(5, EquityRatio, f.symbol());

    EXPECT_EQ(f.checks(), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(f.column(1), (QStringList{"1.25", "", "3.75", ""}));
    EXPECT_EQ(f.column(2), (QStringList{"", "No Balance", "", "EURUSD is not visible to this account"}));
}

// The free margins 900 and -300 total 600, which would split 6 lots as 6·900/600 = 9 and -3. Row
// 72 is shut out first, so 71 alone takes the 6.
TEST(Distribute, NoAccountGetsMoreThanTheWholeAmountUnderTheMarginRatio)
{
    DistributeFixture f;
    f.connectWithRows({71, 72});
    f.figures(71, 1000, 900);
    f.figures(72, 1000, -300); // would have shared 6 lots as 9 and -3
    f.t->frmMain().Distribute(6, MarginRatio, f.symbol());
    EXPECT_EQ(f.column(1), (QStringList{"6", ""}));
    EXPECT_EQ(f.column(2), (QStringList{"", "No Balance"}));
    EXPECT_EQ(f.checks(), (QList<bool>{true, false}));
}

// Both rows have negative equity, so none is left: the message shows, the pane leaves order mode,
// "all clients" is unchecked, and the No Balance reasons stay in the rows.
TEST(Distribute, NoneLeftReturnsToDistributeModeAndKeepsTheReasons)
{
    DistributeFixture f;
    f.connectWithRows({71, 72});
    f.figures(71, -1, 0);
    f.figures(72, -1, 0);
    f.pane().chkAllClients.setChecked(true);
    f.rows().setChecked(1, true);
    f.rows().setChecked(2, true);
    f.pane().setOrderMode();

    f.t->frmMain().Distribute(5, EqualParts, f.symbol());

    EXPECT_EQ(openMessages(), QStringList{"No account selected"});
    EXPECT_FALSE(f.pane().inOrderMode());
    EXPECT_FALSE(f.pane().chkAllClients.isChecked());
    EXPECT_EQ(f.column(2), (QStringList{"No Balance", "No Balance"}));
}

TEST(Distribute, MessagesAndWhatEachLeaves)
{
    struct Case
    {
        const char *name;
        double amount;
        int type;
        double equity, freeMargin;
        QString message;
        bool orderMode;
        QStringList amounts;
    };
    // An amount of 0 stops before any row is touched. A missing or unknown type clears the amounts
    // and still leaves the pane in order mode, with a message only when no type is chosen. A total
    // that is not positive clears the amounts and keeps distribute mode. In every case the checks
    // stay on.
    const Case cases[] = {
        {"amount 0 touches nothing", 0, EqualParts, 100, 100, "Please fill the required fields", false, {"old", "old"}},
        {"no type chosen", 4, NoDistributionType, 100, 100, "Please select distribution type", true, {"", ""}},
        {"no type chosen, no equity", 4, NoDistributionType, 0, 0, "Please select distribution type", true, {"", ""}},
        {"unknown type", 4, 5, 100, 100, "", true, {"", ""}},
        {"unknown type, no equity", 4, 5, 0, 0, "", true, {"", ""}},
        {"free margins sum to 0", 4, MarginRatio, 100, 0, NotPositiveTotalMessage, false, {"", ""}},
        {"equities sum to 0", 4, EquityRatio, 0, 100, NotPositiveTotalMessage, false, {"", ""}},
    };
    for (const Case &c : cases) {
        DistributeFixture f;
        f.connectWithRows({71, 72});
        f.figures(71, c.equity, c.freeMargin);
        f.figures(72, c.equity, c.freeMargin);
        f.rows().setText(1, 1, "old");
        f.rows().setText(2, 1, "old");
        f.t->frmMain().Distribute(c.amount, qint16(c.type), f.symbol());
        EXPECT_EQ(openMessages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        EXPECT_EQ(f.pane().inOrderMode(), c.orderMode) << c.name;
        EXPECT_EQ(f.column(1), c.amounts) << c.name;
        EXPECT_EQ(f.checks(), (QList<bool>{true, true})) << c.name;
    }
}

// The limit-order label shows the price only while an account is connected and the price is
// positive, and shows "0" otherwise.
TEST(Distribute, HighestPriceShowsAPositivePriceWhileAnAccountIsConnected)
{
    testsupport::TradingFixture f;
    frmMain &w = f.t->frmMain();
    QLabel &label = f.t->frmlimitorder().lblpricecondition;
    w.highestpricefunction(1.5);
    EXPECT_EQ(label.text(), "0"); // no account
    f.connect(71);
    w.highestpricefunction(1.5);
    EXPECT_EQ(label.text(), "1.5");
    w.highestpricefunction(-2);
    EXPECT_EQ(label.text(), "0");
    // An account whose status column reads "Invalid account ID" counts as not connected here.
    f.accounts().setText(1, 4, "Invalid account ID");
    w.highestpricefunction(1.5);
    EXPECT_EQ(label.text(), "0");
}

} // namespace
