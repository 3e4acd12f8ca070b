// The entry-order pane's spreading of the amount over its checked accounts.

#include "tests/terminal/panes/entry_order_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

// One row of the distribution table: the accounts to list, which of them to tick, what to type
// into the pane's boxes, and the cells and alerts expected after the distribute command.
struct Case
{
    const char *name;
    // Each Account is its number, optionally followed by an equity, a free margin and whether the
    // account sees the symbol; the cases below use the later fields only where the chosen figure
    // needs them.
    std::vector<Account> accounts;
    std::vector<qint32> checked;
    const char *amount;
    // The index put into the distribution box: 0 splits equally, 1 by free margin, 2 by equity,
    // and -1 leaves nothing chosen.
    int type;
    // Copied into the state's LotDecimals, the number of decimals each share is rounded to.
    const char *decimals;
    // Per account, in the order of `accounts`: "amount|result|checked".
    QStringList rows;
    // Alerts collected by takeMessages during the run, in the order they were shown.
    QStringList messages;
};

TEST(EntryDistribution, Table)
{
    const Case cases[] = {
        {"equal parts, no correction", {{11}, {12}, {13}}, {11, 12, 13}, "1", 0, "1",
         {"0.3||1", "0.3||1", "0.3||1"}, {}},
        {"equity ratio", {{11, 1000}, {12, 3000}}, {11, 12}, "2", 2, "2", {"0.5||1", "1.5||1"}, {}},
        {"equity 0 takes part", {{11, 0}, {12, 1000}}, {11, 12}, "2", 2, "1", {"0||1", "2||1"}, {}},
        {"equity 0 counts in equal parts", {{11, 0}, {12, 1000}}, {11, 12}, "2", 0, "1", {"1||1", "1||1"}, {}},
        {"margin ratio", {{11, 10, 100}, {12, 10, 300}}, {11, 12}, "4", 1, "1", {"1||1", "3||1"}, {}},
        {"negative equity", {{11, -1}, {12, 1000}}, {11, 12}, "1", 0, "1",
         {"| no Balance  |0", "1||1"}, {}},
        {"not seeing the symbol", {{11, 1000, 1000, false}, {12}}, {11, 12}, "1", 0, "1",
         {"|EURUSD is not visible to this account|0", "1||1"}, {}},
        {"unchecked rows take no part", {{11}, {12}}, {12}, "1", 0, "1", {"||0", "1||1"}, {}},
        {"no type: notes first", {{11, -1}, {12}}, {11, 12}, "1", -1, "1", {"| no Balance  |0", "||1"},
         {"Alert: Please select distribution type"}},
        {"none eligible", {{11, -1}}, {11}, "1", 0, "1", {"| no Balance  |0"}, {"Alert: No account selected"}},
        {"nothing checked", {{11}}, {}, "1", 0, "1", {"||0"}, {"Alert: No account selected"}},
        {"amount 0", {{11}}, {11}, "abc", 0, "1", {"||1"}, {"Alert: Please fill the required fields"}},
        {"half to even", {{11}, {12}}, {11, 12}, "0.5", 0, "1", {"0.2||1", "0.2||1"}, {}},
        // Decisions shared with the market-order pane.
        {"ratio over a zero sum", {{11, 0}, {12, 0}}, {11, 12}, "1", 2, "1", {"||1", "||1"},
         {"Alert: Cannot distribute: the total of the chosen figure is not positive"}},
        {"negative decimals count as 0", {{11}, {12}}, {11, 12}, "3", 0, "-2", {"2||1", "2||1"}, {}},
        {"negative free margin under the margin ratio", {{11, 10, -500}, {12, 10, 100}}, {11, 12}, "1", 1, "1",
         {"| no Balance  |0", "1||1"}, {}},
    };
    // Each case gets a fresh fixture, so no tick, amount or message carries over. In "equity
    // ratio", 2 lots over equities 1000 and 3000 gives 2 × 1000/4000 = 0.5 and 2 × 3000/4000 =
    // 1.5. In "half to even", 0.5 / 2 = 0.25 rounds to 0.2 at one decimal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f;
        for (const Account &a : c.accounts)
            f.addAccounts({a});
        f.chooseSymbol("EURUSD");
        f.t->state().LotDecimals = c.decimals;
        frmlimitorder &p = f.pane();
        // Only the listed accounts are ticked. An unlisted one keeps an empty amount and reads
        // "||0".
        for (qint32 a : c.checked)
            f.rows().setChecked(f.row(a), true);
        p.txtlimitorderammount.setText(c.amount);
        p.CBlimitorderdis.setCurrentIndex(c.type);

        p.cmdlimiorderdis_Click();

        QStringList rows;
        for (const Account &a : c.accounts)
            rows << f.amount(a.number) + "|" + f.result(a.number) + "|" + (f.rows().checked(f.row(a.number)) ? "1" : "0");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(takeMessages(), c.messages);
        // The submit button is enabled after every case, including those that only raised an
        // alert.
        EXPECT_TRUE(p.cmdsubmitlimiorder.isEnabled()); // whatever happened
    }
}

// The two early exits: an empty amount box, and an amount with no symbol chosen.
TEST(EntryDistribution, AnEmptyAmountOrNoSymbolChangesNothing)
{
    EntryFixture f;
    f.addAccounts({{11}});
    frmlimitorder &p = f.pane();
    f.rows().setChecked(1, true);
    f.rows().setText(1, 1, "0.7");
    f.rows().setText(1, 2, "kept");

    p.cmdlimiorderdis_Click(); // empty amount box
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: Please fill the required fields"}));
    EXPECT_EQ(f.amount(11), "0.7");
    EXPECT_EQ(f.result(11), "kept");
    // An empty amount disables submit and leaves the ticked row's amount and result cells as they
    // were.
    EXPECT_FALSE(p.cmdsubmitlimiorder.isEnabled());

    // No symbol chosen while a row is checked: nothing is written.
    p.txtlimitorderammount.setText("1");
    p.cmdlimiorderdis_Click();
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: Please fill the required fields"}));
    // With no symbol chosen, the amount cell is emptied but the tick stays.
    EXPECT_EQ(f.amount(11), "");
    EXPECT_TRUE(f.rows().checked(1));
}

} // namespace
