// The entry-order pane's locked modes: the edit of a pending order and the S/L-T/P set-up of an
// open position, and the way back with Cancel.

#include "tests/terminal/panes/entry_order_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

// An entry pane with accounts 11 and 12 and fixed prices, plus helpers to start an edit and to
// check the locked state.
struct ModeFixture : EntryFixture
{
    ModeFixture()
    {
        addAccounts({{11}, {12}});
        setPrices(1.2498, 1.25); // limit distance 0.001, stop distance 0.002
    }
    // Lists the order for account 12 and selects it in the pending list.
    void selectPending(const orbiton::COOrder &order)
    {
        frmPending &pending = t->frmPending();
        pending.AddOrder(order, 12);
        // The pending list keys its rows as "P" followed by the order id, so the row is found by
        // that key.
        pending.lvwPendingView().selectPosition(pending.lvwPending.position(QStringLiteral("P%1").arg(order.OrderID())));
    }
    void edit()
    {
        // Cancel runs first to drop any mode in progress, so EdirMode starts from the pane's
        // normal state.
        pane().cmdcancel_Click(); // as the Edit Order command runs it
        pane().EdirMode();
    }
    // True only when every choice is disabled, Cancel is shown and the distribute command is
    // hidden.
    bool locked()
    {
        frmlimitorder &p = pane();
        return !p.cblimiordertype.isEnabled() && !p.cblimitordersymbols.isEnabled() && !p.CBlimitorderdis.isEnabled() &&
               !p.chkAllClients.isEnabled() && !p.lvwConClientsView().isEnabled() && !p.cmdcancel.isHidden() &&
               p.cmdlimiorderdis.isHidden();
    }
};

// Order type 2 is a limit or stop order and type 3 an S/L-T/P order. For type 3, the shown
// position side is the opposite of the order's side, and the price box stays empty and disabled.
TEST(EntryEditMode, EveryPendingTypeText)
{
    using kestro::OperationTypeEnum;
    const struct
    {
        int orderType, side;
        double price, sl, tp;
        const char *mode, *positionSide, *shown;
        bool atPriceEnabled;
    } cases[] = {
        {2, 1, 1.2, 1.1, 1.3, "Limit Orders", "", "Buy Limit", true},
        {2, -1, 1.3, 1.4, 1.2, "Limit Orders", "", "Sell Limit", true},
        {2, 2, 1.3, 1.2, 1.4, "Limit Orders", "", "Buy Stop", true},
        {2, -2, 1.2, 1.3, 1.1, "Limit Orders", "", "Sell Stop", true},
        {3, -1, 0, 1.2, 1.3, "SLTP ", "Buy", "Buy Limit", false},
        {3, 1, 0, 1.3, 1.2, "SLTP ", "Sell", "Sell Limit", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.orderType << "," << c.side);
        ModeFixture f;
        f.chooseSymbol("GBPUSD");
        f.selectPending(f.order(345, kestro::OrdersTypeEnum(c.orderType), OperationTypeEnum(c.side), 0.7, c.price,
                                c.sl, c.tp, 99));
        f.edit();
        frmlimitorder &p = f.pane();
        EXPECT_EQ(p.EntryMode, c.mode);
        EXPECT_TRUE(p.EditFlag);
        EXPECT_EQ(p.PositionSide, c.positionSide);
        EXPECT_EQ(p.cblimiordertype.currentText(), c.shown);
        EXPECT_EQ(p.cblimitordersymbols.currentText(), "EURUSD");
        EXPECT_EQ(p.txtatprice.isEnabled(), c.atPriceEnabled);
        EXPECT_EQ(p.txtlimitorderammount.text(), "0.7");
        EXPECT_EQ(p.EditedAmount, "0.7");
        // A price of 0 leaves the box empty; any other price is shown with four decimals.
        EXPECT_EQ(p.txtatprice.text(), c.price == 0 ? "" : QString::number(c.price, 'f', 4));
        EXPECT_EQ(p.txtsl.text(), QString::number(c.sl, 'f', 4));
        EXPECT_EQ(p.txttp.text(), QString::number(c.tp, 'f', 4));
        // Only the order's account, 12, is ticked and given the order's amount.
        EXPECT_FALSE(f.rows().checked(f.row(11)));
        EXPECT_TRUE(f.rows().checked(f.row(12)));
        EXPECT_EQ(f.amount(12), "0.7");
        EXPECT_EQ(f.amount(11), "");
        EXPECT_TRUE(f.locked());
        EXPECT_TRUE(p.cmdsubmitlimiorder.isEnabled());
        EXPECT_EQ(p.EditOrderID, 345);
    }
}

TEST(EntryEditMode, OtherTextsAndNoSelectionLeaveTheEdit)
{
    ModeFixture f;
    f.t->frmPending().Add(600, 12, "OP", kestro::BuyType, 1, f.symbol, 1.25, 0, 0, "", 0);
    f.pane().EntryMode = frmlimitorder::LimitOrdersMode;
    f.pane().EditFlag = true;
    // With no pending row selected, EdirMode returns without touching the flags set by hand above.
    f.pane().EdirMode(); // nothing selected: nothing happens
    EXPECT_TRUE(f.pane().EditFlag);

    f.t->frmPending().lvwPendingView().selectPosition(1);
    // A "Buy" row is not a pending type the edit accepts, so the pane goes back to new entries and
    // hides Cancel.
    f.pane().EdirMode(); // "Buy": back to new entries
    EXPECT_EQ(f.pane().EntryMode, "");
    EXPECT_FALSE(f.pane().EditFlag);
    EXPECT_TRUE(f.pane().cmdcancel.isHidden());
}

TEST(EntrySltpMode, APositionsSetUpFollowsOnlyTheHintsAndCancelRestores)
{
    ModeFixture f;
    frmlimitorder &p = f.pane();
    // Position 77 of account 12, a 0.5-lot sell at 1.2345 with no S/L and a T/P of 1.2. The
    // returned row is what EditLimitInterface takes.
    const int position = f.addPosition(77, 12, "Sell", "0.5", "1.2345", "", "1.2");
    f.chooseSymbol("EURUSD");
    f.chooseType(2);
    // Set before the set-up to show that the set-up unticks account 11 and leaves only the
    // position's account ticked.
    p.chkAllClients.setChecked(true);
    p.EditLimitInterface(position);

    EXPECT_EQ(p.EntryMode, "SLTP ");
    EXPECT_EQ(p.PositionSide, "Sell");
    EXPECT_EQ(p.txtatprice.text(), "1.2345");
    EXPECT_FALSE(p.txtatprice.isEnabled());
    EXPECT_TRUE(p.lblcondition.isHidden());
    EXPECT_TRUE(p.lblpricecondition.isHidden());
    EXPECT_EQ(p.txtlimitorderammount.text(), "0.5");
    EXPECT_EQ(p.txttp.text(), "1.2");
    EXPECT_EQ(p.EditedAmount, "0.5");
    EXPECT_EQ(p.EditOrderID, 77);
    EXPECT_EQ(p.ManagedPositionRow, "T77");
    EXPECT_TRUE(f.locked());
    EXPECT_TRUE(f.rows().checked(f.row(12)));
    EXPECT_FALSE(f.rows().checked(f.row(11)));
    // The first two labels are the price condition and the last four the S/L and T/P hints. Here
    // the hints are 1.25 + 0.002 and 1.25 − 0.001.
    EXPECT_EQ(f.labels().mid(2), (QStringList{">", "1.252", "<", "1.249"}));

    // A price event moves the S/L and T/P hints only.
    const QStringList condition = f.labels().mid(0, 2);
    f.setPrices(1.3, 1.3);
    // The price event reaches the pane only through the refresh batch, which runBatch then runs.
    fakeOf(*f.clients().Children().front()).raise().SymbolPricesChanged(f.symbol);
    f.t->refresh().runBatch();
    // The condition labels keep their old text while the hints follow 1.3 + 0.002 and 1.3 − 0.001.
    EXPECT_EQ(f.labels(), condition + QStringList({">", "1.302", "<", "1.299"}));

    // Cancel clears the mode and managed row, enables every choice again, shows the condition
    // label, and unticks account 12.
    p.cmdcancel_Click();
    EXPECT_EQ(p.EntryMode, "");
    EXPECT_EQ(p.ManagedPositionRow, "");
    EXPECT_TRUE(p.txtatprice.isEnabled());
    EXPECT_FALSE(p.lblpricecondition.isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{&p.cblimiordertype, &p.cblimitordersymbols, &p.CBlimitorderdis,
                                                       &p.chkAllClients, &p.lvwConClientsView()})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(f.rows().checked(f.row(12)));
    EXPECT_TRUE(p.cmdcancel.isHidden());
    EXPECT_FALSE(p.cmdlimiorderdis.isHidden());

    // Row 0 is not a position, so the pane stays out of the S/L-T/P mode.
    p.EditLimitInterface(0); // no position: nothing happens
    EXPECT_EQ(p.EntryMode, "");
}

} // namespace
