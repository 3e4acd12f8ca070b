// A trader's first steps on the demo, with the demo's own data: the order panes open on a symbol
// that can be traded, every amount that the panes' distributions write is one the demo's broker
// takes, and an order beyond an account's free margin is refused for lack of money.

#include "terminal/panes/distribution_types.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/question_box.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/message_windows.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/box_helpers.h"
#include "tests/terminal_e2e/demo_start.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QRegularExpression>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

// Three of the demo's accounts, with equities far apart: anna, ben and eve's small account.
const QStringList Accounts = {"1001", "2001", "5002"};

class DemoDay : public ::testing::Test
{
protected:
    DemoDay() : f(terminale2e::demoBrokerData(), false) {}

    void SetUp() override
    {
        f.broker.data().walk.reset(); // the figures the distributions read stay put
        const auto accounts = terminale2e::startTheDemo(f);
        ASSERT_TRUE(accounts);
        ASSERT_TRUE(f.waitFor([&] {
            return terminale2e::demoLoginsEnded(f, *accounts) && f.t->frmorder().lvwConClients.count() == 4;
        }));
        f.settle();
    }

    // Ticks exactly the three accounts in a pane's account list.
    static void checkTheThree(ReportModel &rows)
    {
        for (int row = 1; row <= rows.count(); ++row)
            rows.setChecked(row, Accounts.contains(rows.text(row)));
    }
    QStringList cells(const ReportModel &rows, int column) const
    {
        QStringList out;
        for (int row = 1; row <= rows.count(); ++row)
            if (Accounts.contains(rows.text(row)))
                out << rows.text(row, column);
        return out;
    }
    // The main window after a Buy, and its message, to the gallery as <name>-buy and
    // <name>-buy-message; the message is closed then.
    void picturesOfTheBuy(const QString &name)
    {
        f.t->refresh().runBatch();
        f.t->mainWindow().resize(1280, 800);
        testsupport::saveToGallery(f.t->mainWindow(), name + "-buy");
        for (marvane::frmMsgBox *box : testsupport::openMessageWindows())
            testsupport::saveToGallery(*box, name + "-buy-message");
        testsupport::closeMessages();
    }
    // New Position: four EURUSD lots in equal parts over every account, ready to order.
    void distributeOverEveryAccount()
    {
        frmorder &pane = f.t->frmorder();
        ReportModel &rows = pane.lvwConClients;
        SelectComboItem(pane.cbsymbols, "EURUSD");
        pane.txtammount.setText("4");
        SelectComboItem(pane.CBdis, "Distribute as equal parts");
        for (int row = 1; row <= rows.count(); ++row)
            rows.setChecked(row, true);
        pane.cmddis_Click();
        ASSERT_TRUE(pane.inOrderMode());
    }
    int sent(qint16 token) const
    {
        int count = 0;
        for (const char *user : {"anna", "ben", "eve"})
            for (const testsupport::BrokerRequest &r : f.broker.requestsOf(user))
                count += r.token == token;
        return count;
    }

    TerminalBrokerFixture f;
};

TEST_F(DemoDay, TheOrderPanesOpenOnATradableSymbol)
{
    EXPECT_EQ(f.t->frmorder().cbsymbols.currentText(), "EURUSD");
    EXPECT_EQ(f.t->frmlimitorder().cblimitordersymbols.currentText(), "EURUSD");
}

// Each distribution of New Position, over three accounts whose shares come out in hundredths.
TEST_F(DemoDay, EveryDistributedMarketOrderIsTaken)
{
    frmorder &pane = f.t->frmorder();
    ReportModel &rows = pane.lvwConClients;
    for (const QString &type : distributionTypes()) {
        for (const char *amount : {"2", "3"}) {
            SCOPED_TRACE(type.toStdString() + " " + amount);
            SelectComboItem(pane.cbsymbols, "EURUSD");
            pane.txtammount.setText(amount);
            SelectComboItem(pane.CBdis, type);
            checkTheThree(rows);
            pane.cmddis_Click();
            ASSERT_TRUE(pane.inOrderMode());
            rows.setColumnText(accountslist::OrderResultColumn, QString());
            pane.cmdbuy_Click();
            ASSERT_TRUE(f.waitFor([&] { return !cells(rows, accountslist::OrderResultColumn).contains(""); }));
            EXPECT_EQ(cells(rows, accountslist::OrderResultColumn),
                      QStringList(3, QStringLiteral("Market Order Accepted")))
                << cells(rows, accountslist::OrderAmountColumn).join(' ').toStdString();
        }
    }
}

// Ten lots of EURUSD on eve's small account (3,000) would take 10,850 of margin: the broker refuses
// the order for lack of money, and the terminal says so on the row and in the journal.
TEST_F(DemoDay, AMarketOrderBeyondTheFreeMarginIsRefusedForLackOfMoney)
{
    frmorder &pane = f.t->frmorder();
    ReportModel &rows = pane.lvwConClients;
    const qsizetype positions = f.broker.data().positions.size();
    SelectComboItem(pane.cbsymbols, "EURUSD");
    pane.txtammount.setText("10");
    SelectComboItem(pane.CBdis, "Distribute as equal parts");
    for (int row = 1; row <= rows.count(); ++row)
        rows.setChecked(row, rows.text(row) == "5002");
    pane.cmddis_Click();
    ASSERT_TRUE(pane.inOrderMode());
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.t.journalTexts().contains("Not enough money"); }));
    for (int row = 1; row <= rows.count(); ++row) {
        if (rows.text(row) == "5002") {
            EXPECT_EQ(rows.text(row, accountslist::OrderResultColumn), "Not enough money");
        }
    }
    EXPECT_EQ(f.broker.data().positions.size(), positions);
}

// Equal parts of New Entry Order: every share is placed.
TEST_F(DemoDay, AnEntryOrderInEqualPartsIsPlacedForEveryAccount)
{
    frmlimitorder &pane = f.t->frmlimitorder();
    const int pending = f.t->frmPending().lvwPending.count();
    pane.cblimiordertype.setCurrentIndex(0); // Buy Limit
    emit pane.cblimiordertype.activated(0);
    SelectComboItem(pane.cblimitordersymbols, "EURUSD");
    pane.txtlimitorderammount.setText("2");
    pane.txtatprice.setText("1.0500");
    SelectComboItem(pane.CBlimitorderdis, "Distribute as equal parts");
    checkTheThree(pane.lvwConClients);
    pane.cmdlimiorderdis_Click();
    EXPECT_EQ(cells(pane.lvwConClients, frmlimitorder::AmountColumn), QStringList(3, QStringLiteral("0.67")));
    pane.cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.t->frmPending().lvwPending.count() == pending + 3; }))
        << cells(pane.lvwConClients, frmlimitorder::ResultColumn).join('|').toStdString();
    EXPECT_EQ(sent(kestro::NEW_LIMIT_ORDER_TOKEN), 3);
}

// New Position over every demo account, then eve's connections dropped (their logins again not
// yet due), then Buy: the other accounts' orders go out once each, and one message names 5001
// and 5002. Close Selected over three of eve's positions then gives one message. The windows go
// to the gallery.
TEST_F(DemoDay, OrdersForAccountsNoSessionTradesAreToldInOneMessageEach)
{
    testsupport::closeMessages();
    frmorder &pane = f.t->frmorder();
    ReportModel &rows = pane.lvwConClients;
    ASSERT_NO_FATAL_FAILURE(distributeOverEveryAccount());
    // A first Buy while every account trades: eve's accounts hold four positions then.
    ReportModel &trades = f.t->frmTrade().lvwOpenPos;
    const int held = trades.count();
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return trades.count() == held + 4; }));
    f.settle();
    pane.txtammount.setText("4");
    pane.cmddis_Click();
    ASSERT_TRUE(pane.inOrderMode());
    ASSERT_EQ(f.broker.close("eve"), 2);
    ASSERT_TRUE(f.waitFor([&] {
        for (const auto &session : f.clients().Children())
            if (session->m_lAccount / 1000 == 5 && session->trades())
                return false;
        return true;
    }));
    const int ordersBefore = sent(kestro::NEW_ORDER_TOKEN);
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] {
        QStringList results = cells(rows, accountslist::OrderResultColumn);
        results.sort();
        return results == QStringList{"Market Order Accepted", "Market Order Accepted", "account 5002 is not connected"};
    }));
    f.settle();
    EXPECT_EQ(sent(kestro::NEW_ORDER_TOKEN) - ordersBefore, 2);
    const QStringList buyMessages = testsupport::openMessages();
    EXPECT_EQ(buyMessages, QStringList{"Unable to place 2 market orders: accounts 5001 and 5002 are not connected"});
    picturesOfTheBuy("demo87");

    // Three of eve's positions, closed from Trade.
    int ticked = 0;
    for (int row = 1; row <= trades.count(); ++row) {
        const QString account = trades.text(row, frmTrade::AccountColumn);
        const bool eves = (account == "5001" || account == "5002") && ticked < 3;
        trades.setChecked(row, eves);
        ticked += eves;
    }
    ASSERT_EQ(ticked, 3);
    f.t->frmTrade().lbbClose_Click();
    f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    f.settle();
    // The question just answered aside.
    const QStringList closeMessages = testsupport::openMessages().filter(QRegularExpression("^(?!Are you sure)"));
    ASSERT_EQ(closeMessages.size(), 1) << closeMessages.join('|').toStdString();
    EXPECT_TRUE(closeMessages.first().startsWith("Unable to close 3 positions: account")) << closeMessages.first().toStdString();
    for (marvane::frmMsgBox *box : testsupport::openMessageWindows()) {
        if (box->lblMsg().text().startsWith("Unable"))
            testsupport::saveToGallery(*box, "demo87-close-message");
    }
    testsupport::closeMessages();
}

// Every account's market closed by a broker rule, then Buy over every demo account: the broker's
// refusals come one read after another, and one window names them all. Then the broker holds
// and refuses the closes of several positions (a close rule): one window again. The windows go
// to the gallery.
TEST_F(DemoDay, RefusalsOfOneClickAreToldInOneWindowHoweverTheyCome)
{
    testsupport::closeMessages();
    f.broker.data().rules << testsupport::BrokerRule{.kind = "MO", .symbol = 2, .code = -5};
    frmorder &pane = f.t->frmorder();
    ReportModel &rows = pane.lvwConClients;
    ASSERT_NO_FATAL_FAILURE(distributeOverEveryAccount());
    const int ordersBefore = sent(kestro::NEW_ORDER_TOKEN);
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return sent(kestro::NEW_ORDER_TOKEN) - ordersBefore == rows.count(); }));
    ASSERT_TRUE(f.waitFor([&] {
        for (int row = 1; row <= rows.count(); ++row)
            if (rows.text(row, accountslist::OrderResultColumn).isEmpty())
                return false;
        return true;
    }));
    f.settle();
    const QStringList buyMessages = testsupport::openMessages();
    ASSERT_EQ(buyMessages.size(), 1) << buyMessages.join('|').toStdString();
    EXPECT_TRUE(buyMessages.first().startsWith(QStringLiteral("Unable to place %1 market orders, accounts ").arg(rows.count())))
        << buyMessages.first().toStdString();
    for (int row = 1; row <= rows.count(); ++row)
        EXPECT_TRUE(buyMessages.first().contains(rows.text(row))) << rows.text(row).toStdString();
    picturesOfTheBuy("demo90");

    // The broker holds every EURUSD close and then refuses it.
    f.broker.data().rules << testsupport::BrokerRule{.kind = "CP", .symbol = 2, .code = 60};
    ReportModel &trades = f.t->frmTrade().lvwOpenPos;
    int ticked = 0;
    for (int row = 1; row <= trades.count(); ++row) {
        const bool eurusd = trades.text(row, frmTrade::SymbolColumn) == "EURUSD";
        trades.setChecked(row, eurusd);
        ticked += eurusd;
    }
    ASSERT_GE(ticked, 2);
    f.t->frmTrade().lbbClose_Click();
    f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    const auto refusedCloses = [&] {
        return testsupport::openMessages().filter(QRegularExpression("^Unable to close"));
    };
    ASSERT_TRUE(f.waitFor([&] {
        const QStringList shown = refusedCloses();
        return !shown.isEmpty() && shown.first().contains(QStringLiteral("close %1 positions").arg(ticked));
    })) << refusedCloses().join('|').toStdString();
    f.settle();
    const QStringList closeMessages = testsupport::openMessages().filter(QRegularExpression("^(?!Are you sure)"));
    ASSERT_EQ(closeMessages.size(), 1) << closeMessages.join('|').toStdString();
    for (marvane::frmMsgBox *box : testsupport::openMessageWindows()) {
        if (box->lblMsg().text().startsWith("Unable"))
            testsupport::saveToGallery(*box, "demo90-close-message");
    }
    testsupport::closeMessages();
}

} // namespace

