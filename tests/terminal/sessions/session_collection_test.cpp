// The session collection: dense keys in step with the accounts list and the entry-order
// pane, the account index behind the visibility and distance lookups, and one market order
// per checked, logged-on account.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

FakeClientApi &fakeOf(CClientAPIManager &session) { return dynamic_cast<FakeClientApi &>(session.ClientAPIF()); }
FakeClientApi &fakeOf(const CClientAPIManagers::Session &session) { return fakeOf(*session); }

struct Fixture
{
    testsupport::TestTerminal t;
    CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    ReportModel &accounts() { return t->frmMain().lvwClients; }

    // Sessions for these accounts, users "u<account>", in this order.
    void add(std::initializer_list<qint32> numbers, bool loggedOn = false)
    {
        for (qint32 account : numbers) {
            auto session = clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(account), "pw", false, account, "");
            fakeOf(session).logedOn = loggedOn;
            SessionProbe::setLoaded(*session, loggedOn);
        }
    }
    QStringList listKeys()
    {
        QStringList keys;
        for (int row = 1; row <= accounts().count(); ++row)
            keys << accounts().key(row);
        return keys;
    }
    QList<qint32> accountsInKeyOrder()
    {
        QList<qint32> numbers;
        for (const auto &session : clients().Children())
            numbers << session->m_lAccount;
        return numbers;
    }
};

TEST(SessionCollection, AddRegistersTheSessionAndItsRow)
{
    Fixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    auto first = f.clients().Add("10.0.0.1", 4000, "ann", "pw1", false, 71, "");
    auto second = f.clients().Add("10.0.0.2", 4001, "bob", "pw2", true, 72, "");

    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->key(), 2);
    EXPECT_EQ(second->pass, "pw2");
    EXPECT_EQ(second->m_lAccount, 72);
    EXPECT_EQ(f.clients().Item("c2"), second);
    EXPECT_EQ(f.clients().Item(1), first);
    // The newest row stands on top.
    EXPECT_EQ(f.listKeys(), (QStringList{"C2", "C1"}));
    EXPECT_EQ(f.accounts().text(1, 1), "BOB");
    // SetLoginInfo for both; Login only when asked.
    EXPECT_EQ(f.t.apis().log().members(1), (QStringList{"SetLoginInfo"}));
    EXPECT_EQ(f.t.apis().log().members(2), (QStringList{"SetLoginInfo", "Login"}));
    EXPECT_EQ(f.t.apis().log().entries[1].call.arguments, (QVariantList{"bob", "pw2", "10.0.0.2", 4001}));
    // The first session becomes the reference session, but only until another completes its
    // load: a session without a load never holds the market watch while another has one.
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), first);
    const auto completeLoad = [&f](const CClientAPIManagers::Session &session) {
        fakeOf(session).logedOn = true;
        f.accounts().setText(f.accounts().position(QStringLiteral("C%1").arg(session->key())), 2, "Connected");
        fakeOf(session).raise().AllDataAreLoaded();
    };
    completeLoad(second);
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), second);
    // A loaded reference stays when the first one's load completes later.
    completeLoad(first);
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), second);
}

TEST(SessionCollection, TheFiveHundredAndFirstSessionIsRefused)
{
    Fixture f;
    for (int i = 0; i < 500; ++i)
        f.add({1000 + i});
    EXPECT_FALSE(f.clients().Add("10.0.0.1", 4000, "late", "pw", true, 9999, ""));
    EXPECT_EQ(f.clients().Count(), 500);
    EXPECT_EQ(f.accounts().count(), 500);
    EXPECT_EQ(f.t.apis().made(), 500);
    ASSERT_EQ(f.t.services().messenger->messages.size(), 1u);
    EXPECT_EQ(f.t.services().messenger->messages[0].text, "Maximum account number exceeded");
    EXPECT_EQ(f.t.services().messenger->messages[0].title, "Alert");
}

TEST(SessionCollection, RemoveKeepsKeysDenseInEveryList)
{
    Fixture f;
    f.add({11, 12, 13, 14, 15});
    // The entry-order pane keys its rows by account number.
    ReportModel &entry = f.t->frmlimitorder().lvwConClients;
    for (qint32 k : {1, 2, 4, 5}) {
        const int row = entry.add(QStringLiteral("C%1").arg(10 + k), QString::number(10 + k));
        entry.setText(row, 1, QStringLiteral("0.%1").arg(k));
    }
    auto formerFive = f.clients().Item("C5");

    f.clients().Remove("C3");

    EXPECT_EQ(f.clients().Count(), 4);
    EXPECT_EQ(f.accountsInKeyOrder(), (QList<qint32>{11, 12, 14, 15}));
    for (qint32 k = 1; k <= 4; ++k) {
        ASSERT_TRUE(f.clients().Item(QStringLiteral("C%1").arg(k)));
        EXPECT_EQ(f.clients().Item(QStringLiteral("C%1").arg(k))->key(), k);
    }
    EXPECT_EQ(f.clients().Item("C4"), formerFive);
    EXPECT_FALSE(f.clients().Item("C5"));
    EXPECT_EQ(f.listKeys(), (QStringList{"C4", "C3", "C2", "C1"}));
    EXPECT_EQ(f.accounts().text(f.accounts().position("C3"), 3), "14");
    EXPECT_EQ(f.accounts().text(f.accounts().position("C3")), "03");
    // Entry-order rows are the accounts': the renumbering leaves them as they were.
    ASSERT_EQ(entry.count(), 4);
    for (qint32 k : {1, 2, 4, 5}) {
        const int row = entry.position(QStringLiteral("C%1").arg(10 + k));
        ASSERT_NE(row, 0) << k;
        EXPECT_EQ(entry.text(row), QString::number(10 + k));
        EXPECT_EQ(entry.text(row, 1), QStringLiteral("0.%1").arg(k));
    }
    // The removed session has ended and disconnected once.
    EXPECT_EQ(f.t.apis().log().count("Disconnect", 3), 1);
}

TEST(SessionCollection, RearrangingKeysWithoutAGapChangesNothing)
{
    Fixture f;
    f.add({11, 12, 13});
    f.clients().ReArrangeList(1);
    f.clients().ReArrangeList(2);
    EXPECT_EQ(f.accountsInKeyOrder(), (QList<qint32>{11, 12, 13}));
    for (qint32 k = 1; k <= 3; ++k) {
        const auto session = f.clients().Item(QStringLiteral("C%1").arg(k));
        ASSERT_TRUE(session);
        EXPECT_EQ(session->key(), k);
        EXPECT_EQ(session->m_lAccount, 10 + k);
    }
    EXPECT_EQ(f.listKeys(), (QStringList{"C3", "C2", "C1"}));
}

TEST(SessionCollection, SortingTheListChangesOnlyTheView)
{
    Fixture f;
    f.add({11, 12, 13});
    f.t->frmMain().lvwClients.setText(1, 8, "300.00");
    auto view = f.t->frmMain().findChild<ReportView *>();
    ASSERT_TRUE(view);
    view->sortBy(8, Qt::AscendingOrder);
    f.clients().Remove("C2");
    EXPECT_EQ(f.listKeys(), (QStringList{"C2", "C1"}));
    EXPECT_EQ(f.accountsInKeyOrder(), (QList<qint32>{11, 13}));
}

TEST(SessionCollection, LookupsThatFindNothingChangeNothing)
{
    Fixture f;
    f.add({11, 12});
    for (const QVariant &index : {QVariant("C9"), QVariant(""), QVariant("abc"), QVariant(0), QVariant(3)})
        EXPECT_FALSE(f.clients().Item(index)) << index.toString().toStdString();
    EXPECT_EQ(f.clients().Item("2"), f.clients().Item("C2"));

    f.clients().Remove("C7");
    f.clients().Remove("");
    EXPECT_EQ(f.clients().Count(), 2);
    EXPECT_EQ(f.listKeys(), (QStringList{"C2", "C1"}));
}

TEST(SessionCollection, ClearEndsEverySessionOnceLastFirst)
{
    Fixture f;
    f.add({11, 12, 13});
    f.clients().Clear();
    EXPECT_EQ(f.clients().Count(), 0);
    EXPECT_EQ(f.accounts().count(), 0);
    EXPECT_TRUE(f.clients().SessionsOf(12).empty());
    const auto &log = f.t.apis().log();
    QList<int> order;
    for (const auto &entry : log.entries)
        if (entry.call.member == "Disconnect")
            order << entry.api;
    EXPECT_EQ(order, (QList<int>{3, 2, 1}));

    f.add({21});
    f.clients().RClear("C1");
    EXPECT_EQ(f.clients().Count(), 0);
    EXPECT_EQ(f.accounts().count(), 0);
}

TEST(SessionCollection, TheSessionThatTradesTheAccountDecidesVisibility)
{
    Fixture f;
    f.add({11, 11, 12});
    auto s1 = f.clients().Item("C1"), s2 = f.clients().Item("C2"), s3 = f.clients().Item("C3");
    for (const auto &session : {s2, s3}) {
        fakeOf(session).logedOn = true;
        SessionProbe::setLoaded(*session);
    }
    fakeOf(s3).addSymbol(1, "EURUSD", 1.1, 1.1002);
    fakeOf(s1).addSymbol(1, "EURUSD", 1.1, 1.1002); // not logged on: does not count

    EXPECT_FALSE(f.clients().Check_Visibility("EURUSD", "11"));
    EXPECT_TRUE(f.clients().Check_Visibility("EURUSD", "12"));
    fakeOf(s2).addSymbol(1, "EURUSD", 1.1, 1.1002);
    EXPECT_TRUE(f.clients().Check_Visibility("EURUSD", "11"));
    // An account whose only session is not logged on, and texts that are no account.
    f.add({13});
    fakeOf(f.clients().Item("C4")).addSymbol(1, "EURUSD", 1.1, 1.1002);
    for (const char *account : {"13", "14", "", "12x", "12.5"})
        EXPECT_FALSE(f.clients().Check_Visibility("EURUSD", account)) << account;

    // The index follows removals: account 11 now has only its former second session.
    f.clients().Remove("C1");
    ASSERT_EQ(f.clients().SessionsOf(11).size(), 1u);
    EXPECT_EQ(f.clients().SessionsOf(11).front(), s2.get());
    EXPECT_EQ(f.clients().TradingSession(12), s3.get());

    // Logged on but still loading, or acting for another account: it decides nothing.
    SessionProbe::setLoaded(*s3, false);
    EXPECT_FALSE(f.clients().Check_Visibility("EURUSD", "12"));
    SessionProbe::setLoaded(*s3);
    SessionProbe::setSelectedAccount(*s3, 11);
    EXPECT_FALSE(f.clients().Check_Visibility("EURUSD", "12"));
    EXPECT_EQ(f.clients().TradingSession(12), nullptr);
}

TEST(SessionCollection, LargestDistanceOverTheListedAccounts)
{
    for (bool reversed : {false, true}) {
        Fixture f;
        f.add({11, 12, 13}, true);
        auto symbol = fakeOf(f.clients().Item("C1")).addSymbol(7, "GBPUSD", 1.25, 1.2502, 4);
        f.t->state().TerminalSymbols.emplace();
        f.t->state().TerminalSymbols->Add("7", symbol);
        // Each distance is the largest on its own: the limit one from account 12, the stop
        // one from account 11.
        const QHash<qint32, double> offsets = {{11, 10}, {12, 20}, {13, 50}};
        const QHash<qint32, double> stops = {{11, 30}, {12, 5}, {13, 90}};
        for (const auto &session : f.clients().Children()) {
            FakeClientApi &api = fakeOf(session);
            if (session->m_lAccount != 11)
                api.addSymbol(7, "GBPUSD", 1.25, 1.2502, 4);
            api.limitOffsets[7] = offsets[session->m_lAccount];
            api.stopOffsets[7] = stops[session->m_lAccount];
        }
        ReportModel &entry = f.t->frmlimitorder().lvwConClients;
        EXPECT_DOUBLE_EQ(f.clients().Limit_Offset(7), -1); // no account listed
        // Account 13 is not listed; 11 and 12 are, in either order.
        for (qint32 account : reversed ? QList<qint32>{12, 11} : QList<qint32>{11, 12})
            entry.add(QStringLiteral("C%1").arg(account), QString::number(account));
        EXPECT_NEAR(f.clients().Limit_Offset(7), 0.0020, 1e-12) << reversed;
        EXPECT_NEAR(f.clients().Stop_Offset(7), 0.0030, 1e-12) << reversed;
        const auto both = f.clients().Entry_Offsets(7);
        EXPECT_NEAR(both.limit, 0.0020, 1e-12) << reversed;
        EXPECT_NEAR(both.stop, 0.0030, 1e-12) << reversed;
        EXPECT_DOUBLE_EQ(f.clients().Limit_Offset(8), -1); // unknown symbol

        for (const auto &session : f.clients().Children())
            fakeOf(session).logedOn = false;
        EXPECT_DOUBLE_EQ(f.clients().Limit_Offset(7), -1);
    }
}

// A listed account counts only when the session that trades it lists the symbol by name,
// whether its row's text is plain digits or another text that reads as the account.
TEST(SessionCollection, DistanceCountsOnlyAccountsThatSeeTheSymbol)
{
    for (const char *text : {"14", "14.0", " 14"}) {
        SCOPED_TRACE(text);
        Fixture f;
        f.add({11, 14}, true);
        auto symbol = fakeOf(f.clients().Item("C1")).addSymbol(7, "GBPUSD", 1.25, 1.2502, 4);
        f.t->state().TerminalSymbols.emplace();
        f.t->state().TerminalSymbols->Add("7", symbol);
        FakeClientApi &other = fakeOf(f.clients().Item("C2"));
        for (const auto &session : f.clients().Children()) {
            fakeOf(session).limitOffsets[7] = session->m_lAccount == 14 ? 90 : 10;
            fakeOf(session).stopOffsets[7] = session->m_lAccount == 14 ? 90 : 10;
        }
        ReportModel &entry = f.t->frmlimitorder().lvwConClients;
        entry.add("C11", "11");
        entry.add("C14", text);
        other.addSymbol(7, "GBPUSDX", 1.25, 1.2502, 4); // its own id, another name
        EXPECT_EQ(f.clients().Check_Visibility("GBPUSD", text), false);
        EXPECT_NEAR(f.clients().Entry_Offsets(7).limit, 0.0010, 1e-12);
        other.addSymbol(8, "GBPUSD", 1.25, 1.2502, 4);
        EXPECT_EQ(f.clients().Check_Visibility("GBPUSD", text), true);
        EXPECT_NEAR(f.clients().Entry_Offsets(7).limit, 0.0090, 1e-12);
    }
}

// An account with two logged-on sessions counts by the one that trades it (the first that does)
// alone, its distance and its own sight: the other session's larger distance never counts.
TEST(SessionCollection, DistanceOfAnAccountIsItsTradingSessionsByItsOwnSight)
{
    struct Case
    {
        const char *text;
        bool firstTrades; // else it is still loading, and the second session trades the account
        bool firstSees, secondSees;
        double limit;
    };
    const Case cases[] = {
        {"14", true, true, true, 0.0050},   {" 14", true, true, true, 0.0050},
        {"14", true, false, true, 0.0050},  {"14", false, false, true, 0.0090},
        {" 14", false, false, true, 0.0090}, {"14", false, true, false, 0.0050},
        {" 14", false, true, false, 0.0050},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' first trades: " << c.firstTrades
                                        << " first sees: " << c.firstSees << " second sees: " << c.secondSees);
        Fixture f;
        f.add({11, 14, 14}, true);
        auto symbol = fakeOf(f.clients().Item("C1")).addSymbol(7, "GBPUSD", 1.25, 1.2502, 4);
        f.t->state().TerminalSymbols.emplace();
        f.t->state().TerminalSymbols->Add("7", symbol);
        SessionProbe::setLoaded(*f.clients().Item("C2"), c.firstTrades);
        // Account 11 sets the largest distance to 50; of account 14 the first session's 10
        // changes nothing, the second session's 90 would.
        const double distances[] = {50, 10, 90};
        const bool sight[] = {true, c.firstSees, c.secondSees};
        for (int i = 0; i < 3; ++i) {
            FakeClientApi &api = fakeOf(f.clients().Item(i + 1));
            api.addSymbol(7, sight[i] ? "GBPUSD" : "GBPUSDX", 1.25, 1.2502, 4);
            api.limitOffsets[7] = api.stopOffsets[7] = distances[i];
        }
        ReportModel &entry = f.t->frmlimitorder().lvwConClients;
        entry.add("C11", "11");
        entry.add("C14", c.text);
        const auto offsets = f.clients().Entry_Offsets(7);
        EXPECT_NEAR(offsets.limit, c.limit, 1e-12);
        EXPECT_NEAR(offsets.stop, c.limit, 1e-12);
    }
}

// The message windows open now, closed again so they do not outlive the test. A refusal's
// message waits for the end of what the terminal is handling: it is shown first.
QStringList takeMessageWindows()
{
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<frmMsgBox *>(w); box && box->isVisible()) {
            texts << box->windowTitle() + ": " + box->lblMsg().text();
            box->close();
        }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

struct OrderFixture : Fixture
{
    OrderFixture()
    {
        add({11, 12, 13}, true);
        add({14}); // checked but not logged on
        pane().cbsymbols.addItem("EURUSD");
        for (qint32 account : {13, 12, 11, 14}) {
            const int row = pane().lvwConClients.add(QStringLiteral("C%1").arg(account), QString::number(account));
            pane().lvwConClients.setText(row, 1, account == 12 ? QString() : QStringLiteral("0.%1").arg(account));
        }
        t.clock().advance(10000); // a sound may play
    }
    frmorder &pane() { return t->frmorder(); }
    void check(qint32 account) { pane().lvwConClients.setChecked(pane().lvwConClients.position(QStringLiteral("C%1").arg(account)), true); }
    QList<QVariantList> orders()
    {
        QList<QVariantList> calls;
        for (const auto &entry : t.apis().log().entries)
            if (entry.call.member == "NewMarketOrder")
                calls << (QVariantList{entry.api} + entry.call.arguments);
        return calls;
    }
};

TEST(MarketOrders, NothingCheckedShowsANoteAndSendsNothing)
{
    OrderFixture f;
    f.pane().setEnabled(false);
    takeMessageWindows(); // those of earlier tests
    f.clients().SellFunction();
    EXPECT_TRUE(f.orders().isEmpty());
    EXPECT_TRUE(f.pane().isEnabled());
    EXPECT_EQ(takeMessageWindows(), (QStringList{"Note: No account selected"}));
}

// A checked account that no session trades gets no order: its row, the journal and one message
// say so, and the pane takes orders again.
TEST(MarketOrders, ACheckedAccountWithoutATradingSessionIsToldNotSent)
{
    OrderFixture f;
    f.check(14); // not logged on
    f.pane().setEnabled(false);
    takeMessageWindows();
    f.clients().SellFunction();
    EXPECT_TRUE(f.orders().isEmpty());
    EXPECT_TRUE(f.pane().isEnabled());
    const QString said = "Unable to place market order, account 14 is not connected";
    EXPECT_EQ(takeMessageWindows(), (QStringList{"Alert: " + said}));
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.text(1, 1), "14");
    EXPECT_EQ(journal.text(1, 2), said);
    ReportModel &rows = f.pane().lvwConClients;
    EXPECT_EQ(rows.text(rows.position("C14"), 2), "account 14 is not connected");
}

TEST(MarketOrders, OneOrderPerCheckedTradingAccountInPaneOrder)
{
    for (auto side : {kestro::SellType, kestro::BuyType}) {
        OrderFixture f;
        f.check(11);
        f.check(12);
        f.check(14);
        fakeOf(f.clients().Item("C2")).answers["NewMarketOrder"] = orbiton::InvalidAmountResult;
        takeMessageWindows();
        side == kestro::SellType ? f.clients().SellFunction() : f.clients().BuyFunction();

        const auto orders = f.orders();
        ASSERT_EQ(orders.size(), 2);
        // The api number, side, symbol id, lots, tag and note; the empty amount sends 0 lots.
        // The pane lists 12 above 11.
        EXPECT_EQ(orders[0][0], 2);
        EXPECT_EQ(orders[0][3], 0.0);
        EXPECT_EQ(orders[1][0], 1);
        EXPECT_EQ(orders[1][1], qint32(side));
        EXPECT_EQ(orders[1][3], 0.11);
        EXPECT_EQ(orders[1].mid(4), (QVariantList{"", ""}));
        ReportModel &rows = f.pane().lvwConClients;
        EXPECT_EQ(rows.text(rows.position("C12"), 2), "Invalid Lots");
        EXPECT_EQ(rows.text(rows.position("C11"), 2), "");
        // One sound per order asked for; the gate lets the first through.
        EXPECT_EQ(f.t.services().sounds->played.size(), 1);
        EXPECT_TRUE(f.t.services().sounds->played.value(0).endsWith("/sounds/OrderOk.wav"));
        // The click's refusals, the client API's and the one for want of a session, in one message.
        EXPECT_EQ(takeMessageWindows(), (QStringList{"Alert: Unable to place market order, account 12: Invalid Lots\n"
                                                     "Unable to place market order, account 14 is not connected"}));
    }
}

TEST(MarketOrders, ALoggedOnAccountWithoutARowCountsAsUnchecked)
{
    OrderFixture f;
    f.pane().lvwConClients.remove("C11");
    f.check(12);
    f.clients().BuyFunction();
    ASSERT_EQ(f.orders().size(), 1);
    EXPECT_EQ(f.orders()[0][0], 2);
}

TEST(MarketOrders, ResultTextsByCode)
{
    struct Case
    {
        int code;
        QString cell;
        QString journal; // "" for no line
    };
    const Case cases[] = {{1, "old", ""},
                          {2, "No Privilege ", "No Privilege "},
                          {3, "old", "Invalid Account "},
                          {4, "Cannot Change Price ", "Cannot Change Price "},
                          {5, "old", ""},
                          {6, "Timer Expired", "Timer Expired"},
                          {7, "Invalid Ticket", "Invalid Ticket"},
                          {8, "Invalid Lots", "Invalid Lots"},
                          {9, "Invalid Price", "Invalid Price"},
                          {10, "Invalid Order ID", "Invalid Order ID"},
                          {21, "Invalid Price", "Invalid Price"},
                          {99, "old", ""}};
    for (const Case &c : cases) {
        OrderFixture f;
        ReportModel &rows = f.pane().lvwConClients;
        const ReportModel &journal = f.t->frmJournal().lvwJournal;
        const int row = rows.position("C11");
        rows.setText(row, 2, "old");
        f.check(11);
        f.pane().setEnabled(false); // as while its orders are out
        f.clients().Result(orbiton::CallingResultsEnum(c.code), 11, "C1");
        EXPECT_EQ(rows.text(row, 2), c.cell) << c.code;
        EXPECT_EQ(rows.textColor(row, 2), QColor(255, 0, 0)) << c.code;
        EXPECT_EQ(journal.count(), c.journal.isEmpty() ? 0 : 1) << c.code;
        if (journal.count() == 1) {
            EXPECT_EQ(journal.text(1, 2), c.journal) << c.code;
            EXPECT_EQ(journal.text(1, 1), "11") << c.code;
        }
        // Every answer but success enables the pane again; a success waits for the order's result.
        EXPECT_EQ(f.pane().isEnabled(), c.code != 1) << c.code;
    }
}

TEST(MarketOrders, ResultWritesNothingForUncheckedOrInvalidIdRows)
{
    OrderFixture f;
    ReportModel &rows = f.pane().lvwConClients;
    f.clients().Result(orbiton::InvalidAmountResult, 11, "C1"); // unchecked
    EXPECT_EQ(rows.text(rows.position("C11"), 2), "");
    f.check(12);
    f.accounts().setText(f.accounts().position("C2"), 4, "Invalid account ID");
    f.clients().Result(orbiton::InvalidAmountResult, 12, "C2");
    EXPECT_EQ(rows.text(rows.position("C12"), 2), "");
}

} // namespace
