// The accounts window's order routines: result texts in the entry-order pane, its live check,
// the market-order pane's button check and the key filter.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/entry_order_rules.h"
#include "tests/support/terminal/fake_client_api.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;

const QColor Red(255, 0, 0);

TEST(OrderResultTexts, EveryCode)
{
    const struct
    {
        qint32 code;
        const char *cell;
        const char *journal; // nullptr: no text at all
    } rows[] = {
        {1, "Success Result", ""}, // the journal line is the request's, built by the window
        {2, "No Privilege Result", "No Privilege Result"},
        {3, "Invalid Account Result", "Invalid Account Result"},
        {4, "Cannot Change Price ", "Cannot Change Price Result"},
        {5, "Invalid SymbolID", "Invalid SymbolID"},
        {6, "Timer Expired", "Timer Expired"},
        {7, "Invalid Ticket", "Invalid Ticket"},
        {8, "Invalid Lots", "Invalid Lots"},
        {9, "Invalid Price", "Invalid Price"},
        {10, "Invalid Order ID", "Invalid Order ID"},
        {21, "Invalid Price", "Invalid Price"},
        {11, nullptr, nullptr},
        {0, nullptr, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.code);
        const auto texts = entryOrderResultText(r.code);
        ASSERT_EQ(texts.has_value(), r.cell != nullptr);
        if (texts) {
            EXPECT_EQ(texts->cell, r.cell);
            EXPECT_EQ(texts->journal, r.journal);
        }
    }
}

// A session of account 70 that trades it (logged on, its load answered), its accounts-list row
// "C1", and the entry-order pane's row "C1" of the same account.
class OrderResult : public ::testing::Test
{
protected:
    OrderResult()
    {
        ReportModel &accounts = t->frmMain().lvwClients;
        accounts.setHeaders(frmMain::ListCaptions);
        session = t->frmMain().Clients().Add("10.0.0.1", 4000, "ann", "pw", false, 70, "");
        setSession(true, true);
        accounts.setText(accounts.position("C1"), 2, "Connected");
        ReportModel &entry = pane().lvwConClients;
        entry.add("C1", "70");
        entry.setChecked(1, true);
        entry.setText(1, 2, "before");
        t->frmMain().SoundTime = true;
    }
    frmlimitorder &pane() { return t->frmlimitorder(); }
    QString cell() { return pane().lvwConClients.text(1, 2); }
    bool red() { return pane().lvwConClients.textColor(1, 2) == Red; }
    QStringList sounds() { return t.services().sounds->played; }
    // The journal's rows, newest first, as "account: message".
    QStringList journal()
    {
        QStringList lines;
        const ReportModel &rows = t->frmJournal().lvwJournal;
        for (int row = 1; row <= rows.count(); ++row)
            lines << rows.text(row, 1) + ": " + rows.text(row, 2);
        return lines;
    }

    void setSession(bool loggedOn, bool loaded)
    {
        dynamic_cast<testsupport::FakeClientApi &>(session->ClientAPIF()).logedOn = loggedOn;
        SessionProbe::setLoaded(*session, loaded);
    }

    testsupport::TestTerminal t;
    CClientAPIManagers::Session session;
};

TEST_F(OrderResult, WritesTheCodesTextInRed)
{
    t->frmMain().Result(orbiton::CannotChangePriceResult, "C1", 70);
    EXPECT_EQ(cell(), "Cannot Change Price ");
    EXPECT_TRUE(red());
    t->frmMain().Result(orbiton::CallingResultsEnum(21), "C1", 70);
    EXPECT_EQ(cell(), "Invalid Price");
    // The refusals' journal lines and message are the desk's, which sent the requests.
    EXPECT_EQ(journal(), QStringList());
    EXPECT_TRUE(sounds().isEmpty());
}

TEST_F(OrderResult, SuccessPlaysTheOrderSoundInBothModes)
{
    pane().SubmittedType = "Buy Limit";
    pane().SubmittedSymbol = "EURUSD";
    pane().SubmittedPrice = "1.1";
    pane().SubmittedSL = "1";
    pane().SubmittedTP = "";
    for (const QString &mode : {QString(), frmlimitorder::SltpMode}) {
        SCOPED_TRACE(mode.toStdString());
        pane().EntryMode = mode;
        t->frmMain().SoundTime = true;
        t.services().sounds->played.clear();
        t->frmMain().Result(orbiton::SuccessResult, "C1", 70);
        EXPECT_EQ(cell(), "Success Result");
        ASSERT_EQ(sounds().size(), 1);
        EXPECT_TRUE(sounds().front().endsWith("/sounds/OrderOk.wav", Qt::CaseInsensitive)) << sounds().front().toStdString();
    }
    // The request goes into the journal in the entry modes only; in "SLTP " mode the pane
    // copies the new S/L and T/P instead.
    EXPECT_EQ(journal(), (QStringList{"70: Request Buy Limit EURUSD at 1.1 ( SL= 1 TP=  )"}));
}

TEST_F(OrderResult, WritesNothingForAnAccountItCannotServe)
{
    const struct
    {
        const char *name;
        bool loggedOn, loaded;
        bool checked;
        qint32 account;
        qint32 code;
        bool red;
    } rows[] = {
        {"logged out", false, false, true, 70, 9, false},
        {"logged on, its load not answered", true, false, true, 70, 9, false},
        {"unchecked", true, true, false, 70, 9, true},
        {"another account", true, true, true, 71, 9, true},
        {"code without a text", true, true, true, 70, 11, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        setSession(r.loggedOn, r.loaded);
        ReportModel &entry = pane().lvwConClients;
        entry.setChecked(1, r.checked);
        entry.setText(1, 2, "before");
        entry.setTextColor(1, 2, QColor());
        t->frmMain().Result(orbiton::CallingResultsEnum(r.code), "C1", r.account);
        EXPECT_EQ(cell(), "before");
        EXPECT_EQ(red(), r.red);
        EXPECT_TRUE(journal().isEmpty());
    }
    // An unknown row key, or a pane row whose account has no accounts-list row, is passed over.
    t->frmMain().Result(orbiton::SuccessResult, "C9", 70);
    pane().lvwConClients.add("C2", "99");
    t->frmMain().Result(orbiton::SuccessResult, "C2", 99);
    EXPECT_TRUE(sounds().isEmpty());
}

TEST(EntryOrderCheck, PriceRulesAndLimits)
{
    const struct
    {
        const char *name;
        int type;
        const char *price, *condition, *sl, *slHint, *tp, *tpHint;
        bool ok;
    } rows[] = {
        // Buy Limit below, Sell Limit above, Buy Stop above, Sell Stop below: all strict.
        {"buy limit below", 0, "99.5", "100.2", "", "", "", "", true},
        {"buy limit equal", 0, "100.2", "100.2", "", "", "", "", false},
        {"buy limit above", 0, "100.3", "100.2", "", "", "", "", false},
        {"sell limit above", 1, "100.2", "99.5", "", "", "", "", true},
        {"sell limit equal", 1, "99.5", "99.5", "", "", "", "", false},
        {"sell limit below", 1, "99.4", "99.5", "", "", "", "", false},
        {"buy stop above", 2, "1.2", "1.1", "", "", "", "", true},
        {"buy stop equal", 2, "1.1", "1.1", "", "", "", "", false},
        {"buy stop below", 2, "1.0", "1.1", "", "", "", "", false},
        {"sell stop below", 3, "1.0", "1.1", "", "", "", "", true},
        {"sell stop equal", 3, "1.1", "1.1", "", "", "", "", false},
        {"sell stop above", 3, "1.2", "1.1", "", "", "", "", false},
        {"no type chosen", -1, "1.0", "1.1", "", "", "", "", false},
        // The price must be positive, as a number.
        {"price 0 under the threshold", 0, "0", "1.1", "", "", "", "", false},
        {"negative price", 3, "-1", "1.1", "", "", "", "", false},
        {"letters read as 0", 0, "abc", "1.1", "", "", "", "", false},
        {"leading number of a text", 0, "1.05x", "1.1", "", "", "", "", true},
        // Buy: S/L below and T/P above their hints; an empty box sets no limit.
        {"buy, S/L under, T/P over", 0, "1.0", "1.1", "0.9", "0.95", "1.2", "1.1", true},
        {"buy, S/L at its hint", 0, "1.0", "1.1", "0.95", "0.95", "", "1.1", false},
        {"buy, T/P at its hint", 0, "1.0", "1.1", "", "0.95", "1.1", "1.1", false},
        {"buy, T/P under its hint", 2, "1.2", "1.1", "", "0.95", "1.05", "1.1", false},
        // Sell: the reverse.
        {"sell, S/L over, T/P under", 1, "1.2", "1.1", "1.3", "1.25", "1.0", "1.05", true},
        {"sell, S/L under its hint", 1, "1.2", "1.1", "1.2", "1.25", "", "1.05", false},
        {"sell, T/P over its hint", 3, "1.0", "1.1", "", "1.25", "1.06", "1.05", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EntryOrderFields f;
        f.mode = "";
        f.orderType = r.type;
        f.price = r.price;
        f.priceCondition = r.condition;
        f.sl = r.sl;
        f.slHint = r.slHint;
        f.tp = r.tp;
        f.tpHint = r.tpHint;
        EXPECT_EQ(entryOrderConsistent(f), r.ok);
    }
}

TEST(EntryOrderCheck, StopLossTakeProfitMode)
{
    const struct
    {
        const char *name;
        const char *side, *sl, *tp, *amount;
        bool ok;
    } rows[] = {
        {"buy within hints", "Buy", "0.9", "1.2", "1", true},
        {"buy, empty boxes", "Buy", "", "", "2", true},
        {"buy, S/L over its hint", "Buy", "1.0", "", "1", false},
        {"buy, T/P under its hint", "Buy", "", "1.0", "1", false},
        {"buy, amount above the position's", "Buy", "", "", "2.5", false},
        {"sell within hints", "Sell", "1.2", "0.9", "1", true},
        {"sell, S/L under its hint", "Sell", "0.9", "", "1", false},
        {"sell, amount above the position's", "Sell", "1.2", "", "3", false},
        {"another side", "Close", "", "", "1", false},
        {"no side", "", "", "", "1", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EntryOrderFields f;
        f.mode = frmlimitorder::SltpMode;
        f.positionSide = r.side;
        f.sl = r.sl;
        f.slHint = "0.95";
        f.tp = r.tp;
        f.tpHint = "1.1";
        f.amount = r.amount;
        f.editedAmount = "2";
        f.price = "0"; // the price rules do not apply in this mode
        EXPECT_EQ(entryOrderConsistent(f), r.ok);
    }
}

TEST(EntryOrderCheck, SubmitButtonFollowsThePane)
{
    testsupport::TestTerminal t;
    frmlimitorder &pane = t->frmlimitorder();
    pane.cblimiordertype.clear();
    pane.cblimiordertype.addItems(frmlimitorder::OrderTypes);
    pane.cblimiordertype.setCurrentIndex(0);
    pane.lblpricecondition.setText("100.2");
    pane.txtatprice.setText("99.5");
    pane.cmdsubmitlimiorder.setEnabled(false);
    t->frmMain().textchanged();
    EXPECT_TRUE(pane.cmdsubmitlimiorder.isEnabled());

    pane.txtatprice.setText("100.5");
    t->frmMain().textchanged();
    EXPECT_FALSE(pane.cmdsubmitlimiorder.isEnabled());

    pane.EntryMode = frmlimitorder::SltpMode;
    pane.PositionSide = "Sell";
    pane.txtlimitorderammount.setText("1");
    pane.EditedAmount = "1";
    t->frmMain().textchanged();
    EXPECT_TRUE(pane.cmdsubmitlimiorder.isEnabled());
}

TEST(MarketOrderCheck, DistributeNeedsAnAmountAndASymbol)
{
    testsupport::TestTerminal t;
    frmorder &pane = t->frmorder();
    pane.cbsymbols.clear();
    pane.cbsymbols.addItem("EURUSD");
    const struct
    {
        const char *amount;
        int symbol;
        bool distribute;
    } rows[] = {
        {"1.5", 0, true}, {"0", 0, false}, {"", 0, false}, {"x", 0, false}, {"-1", 0, false}, {"1.5", -1, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.amount) + " / " + std::to_string(r.symbol));
        for (QPushButton *b : {&pane.cmdbuy, &pane.cmdsell, &pane.cmddis})
            b->setEnabled(!r.distribute);
        pane.txtammount.setText(r.amount);
        pane.cbsymbols.setCurrentIndex(r.symbol);
        t->frmMain().ValidateData();
        EXPECT_EQ(pane.cmddis.isEnabled(), r.distribute);
        if (r.distribute) { // Buy and Sell are Distribute's business
            EXPECT_FALSE(pane.cmdbuy.isEnabled());
        } else {
            EXPECT_FALSE(pane.cmdbuy.isEnabled());
            EXPECT_FALSE(pane.cmdsell.isEnabled());
        }
    }
}

TEST(NumberKeys, DigitsBackspaceAndOnePoint)
{
    testsupport::TestTerminal t;
    const struct
    {
        int key;
        const char *text;
        int result;
        int keyAfter;
    } rows[] = {
        {'.', "1.5", 0, 0},  // a second point is dropped, the caller's key too
        {'.', "15", '.', '.'},
        {'a', "15", 0, 'a'}, // other keys give 0 and leave the key
        {' ', "", 0, ' '},
        {8, "1.5", 8, 8},
        {'0', "1.5", '0', '0'},
        {'9', "", '9', '9'},
        {'/', "", 0, '/'},
        {':', "", 0, ':'},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.key);
        qint16 key = qint16(r.key);
        EXPECT_EQ(t->frmMain().askycodekeypress(key, r.text), r.result);
        EXPECT_EQ(key, r.keyAfter);
    }
}

TEST(VisibilityFlag, OnlyTheTwoOrderPanes)
{
    testsupport::TestTerminal t;
    t->frmorder().lvwConClients.add("C70", "70");
    t->frmMain().Clients();
    EXPECT_FALSE(t->frmMain().VisibilityFlag(3, "EURUSD"));
    EXPECT_FALSE(t->frmMain().VisibilityFlag(0, "EURUSD"));
}

} // namespace
