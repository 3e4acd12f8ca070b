// Order-status pushes and requotes: the event each order type and status gives, the requote's
// countdown on the manual clock, the answers to it and what a changed selection does to them.

#include "client_api/facade/m_orders.h"
#include "tests/client_api/order_book_fixture.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace orbiton;
using apitest::OrderBookTest;

// The order id that status() pushes by default, and that the tests answer and expect in the timer
// lines.
constexpr qint32 Order = 9;

// Logs in before each test and records the manager's order events as text lines; each requote
// report's countdown value is also kept in reports.
class OrderStatusTest : public OrderBookTest
{
protected:
    void SetUp() override
    {
        logIn();
        listenTo(accounts);
    }

    // Takes the manager as a parameter so the last test can attach the same recorders to a second
    // manager built without timers.
    void listenTo(CAccountsManager &m)
    {
        m.MarketOrderAccepted.connect([this](qint32 &account, qint32 &id, qint32 &ticket,
                                             kestro::OperationTypeEnum &side, double &lots, COSymbol &symbol,
                                             double &price, kestro::NewOrLiquidateEnum &kind, double &requested) {
            // The kind word separates value 20/120 (kind 1) from 19/119 (kind 2) in the table
            // test; requested is the old price of the side used.
            events << QStringLiteral("accepted %1 %2 %3 %4 %5 %6 %7 %8 %9")
                          .arg(account)
                          .arg(id)
                          .arg(ticket)
                          .arg(side)
                          .arg(lots)
                          .arg(symbol.Name())
                          .arg(price)
                          .arg(kind)
                          .arg(requested);
        });
        m.MarketOrderRejected.connect([this](qint32 &id, kestro::OperationTypeEnum &side, double &lots,
                                             COSymbol &symbol, double &price, kestro::NewOrLiquidateEnum &kind,
                                             QString &comment) {
            events << QStringLiteral("rejected %1 %2 %3 %4 %5 %6 %7")
                          .arg(id)
                          .arg(side)
                          .arg(lots)
                          .arg(symbol.Name())
                          .arg(price)
                          .arg(kind)
                          .arg(comment);
        });
        const auto trade = [this](const char *name) {
            return [this, name](qint32 &account, qint32 &id, qint32 &ticket, kestro::OperationTypeEnum &side,
                                double &lots, COSymbol &symbol) {
                events << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                              .arg(name)
                              .arg(account)
                              .arg(id)
                              .arg(ticket)
                              .arg(side)
                              .arg(lots)
                              .arg(symbol.Name());
            };
        };
        m.LimitOrderAccepted.connect(trade("entryAccepted"));
        m.LimitOrderCanceledNoMoney.connect(trade("entryNoMoney"));
        m.LimitOrderCanceledCannotHdg.connect(trade("entryCannotHedge"));
        const auto slTp = [this](const char *name) {
            return [this, name](qint32 &account, qint32 &id, qint32 &ticket) {
                events << QStringLiteral("%1 %2 %3 %4").arg(name).arg(account).arg(id).arg(ticket);
            };
        };
        m.SlTpOrderAccepted.connect(slTp("slTpAccepted"));
        m.SlTpOrderCanceledNoMoney.connect(slTp("slTpNoMoney"));
        // Each requote report appends its current countdown to reports, so a test can check the
        // whole sequence of seconds.
        m.OrderTimer.connect([this](std::shared_ptr<CMOrder> &o) {
            events << QStringLiteral("timer %1 %2 %3 %4 %5 %6 %7 %8")
                          .arg(o->ID())
                          .arg(o->CurrentTimer())
                          .arg(o->NewPrice())
                          .arg(o->OldPrice())
                          .arg(o->BuySell())
                          .arg(o->Symbol()->Name())
                          .arg(o->OpenTicket())
                          .arg(o->AccountID());
            reports << o->CurrentTimer();
        });
    }

    // A status push of order 9 with the buy prices 0.851 (new) and 0.8502 (old) and the sell
    // prices 0.849 and 0.85.
    void status(qint32 type, qint16 value, kestro::OperationTypeEnum side = kestro::BuyType, qint32 symbol = 2,
                qint32 accountId = 70, qint32 id = Order, CAccountsManager *m = nullptr)
    {
        (m ? *m : accounts)
            .OrderStatusChanged(7, accountId, kestro::OrdersTypeEnum(type), id, value, 555, 1001, "10:00:00", 0.851,
                                0.849, 0.5, symbol, 0.8502, 0.85, side, "no liquidity");
    }
    // Advances one second at a time so each timer tick fires, and is reported, on its own.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            fake.clock().advance(1000);
    }
    // The tokens of all requests recorded since the last clear, in the order they were sent.
    QList<qint16> tokens() const
    {
        QList<qint16> t;
        for (const auto &r : recorder.requests())
            t << r.token;
        return t;
    }

    QStringList events;
    QList<int> reports;
};

TEST_F(OrderStatusTest, EachOrderTypeAndStatusRaisesItsEvent)
{
    accounts.setChangePriceSeconds(3);
    // Type 1 values 20/120/19/119 accept, 30 to 33 start a requote with a 3-second countdown, and
    // 21 and 0 reject. Type 2 values 7 and 1 and types 4 and 0 raise nothing. A buy takes 0.851
    // and 0.8502, and a sell takes 0.849 and 0.85.
    const QList<std::tuple<int, int, kestro::OperationTypeEnum, QString>> table = {
        {1, 20, kestro::BuyType, "accepted 70 9 555 1 0.5 EURGBP 0.851 1 0.8502"},
        {1, 120, kestro::SellType, "accepted 70 9 555 -1 0.5 EURGBP 0.849 1 0.85"},
        {1, 19, kestro::BuyType, "accepted 70 9 555 1 0.5 EURGBP 0.851 2 0.8502"},
        {1, 119, kestro::OperationTypeEnum(2), "accepted 70 9 555 2 0.5 EURGBP 0.849 2 0.85"},
        {1, 30, kestro::BuyType, "timer 9 3 0.851 0.8502 1 EURGBP 1001 70"},
        {1, 31, kestro::SellType, "timer 9 3 0.849 0.85 -1 EURGBP 1001 70"},
        {1, 32, kestro::BuyType, "timer 9 3 0.851 0.8502 1 EURGBP 1001 70"},
        {1, 33, kestro::SellType, "timer 9 3 0.849 0.85 -1 EURGBP 1001 70"},
        {1, 21, kestro::BuyType, "rejected 9 1 0.5 EURGBP 0.851 1 no liquidity"},
        {1, 0, kestro::SellType, "rejected 9 -1 0.5 EURGBP 0.849 1 no liquidity"},
        {2, 5, kestro::BuyType, "entryAccepted 70 9 555 1 0.5 EURGBP"},
        {2, -2, kestro::SellType, "entryNoMoney 70 9 555 -1 0.5 EURGBP"},
        {2, -4, kestro::BuyType, "entryCannotHedge 70 9 555 1 0.5 EURGBP"},
        {2, 7, kestro::BuyType, ""},
        {2, 1, kestro::BuyType, ""},
        {3, 1, kestro::BuyType, "slTpAccepted 70 9 555"},
        {3, 0, kestro::BuyType, "slTpNoMoney 70 9 555"},
        {3, -1, kestro::BuyType, "slTpNoMoney 70 9 555"},
        {4, 20, kestro::BuyType, ""},
        {0, 5, kestro::BuyType, ""},
    };
    for (const auto &[type, value, side, event] : table) {
        events.clear();
        status(type, qint16(value), side);
        EXPECT_EQ(events, event.isEmpty() ? QStringList() : QStringList{event}) << type << " / " << value;
        // Removes any requote the row stored, so its countdown cannot add timer events to the next
        // row.
        accounts.RejectOrder(Order);
    }
}

TEST_F(OrderStatusTest, NothingHappensWithoutSelectionParameterOrForAnotherAccount)
{
    // Symbol 99 has no client parameter, and account 71 is not the selected account.
    status(1, 20, kestro::BuyType, 99);
    status(1, 20, kestro::BuyType, 2, 71);
    status(1, 30, kestro::BuyType, 2, 71);
    // After Reset there is no selection, so even the default push on account 70 is ignored.
    accounts.Reset();
    status(1, 20);
    status(1, 30);
    EXPECT_EQ(events, QStringList());
    EXPECT_EQ(recorder.count(), 0);
    // AcceptOrder answers TimerExpiredResult whenever no requote of that id is stored.
    EXPECT_EQ(accounts.AcceptOrder(Order), TimerExpiredResult) << "no requote was stored";
}

TEST_F(OrderStatusTest, ARequoteReportsEverySecondDownToZeroThenExpires)
{
    accounts.setChangePriceSeconds(5);
    status(1, 30);
    EXPECT_EQ(reports, QList<int>({5})) << "the first report comes with the status itself";
    // Four ticks give 4, 3, 2 and 1; no expiry is sent while the countdown is above zero.
    seconds(4);
    EXPECT_EQ(reports, QList<int>({5, 4, 3, 2, 1}));
    EXPECT_EQ(recorder.count(), 0);
    // The fifth tick reports 0 and sends TimerExpired for the requote's client, account and id.
    seconds(1);
    EXPECT_EQ(reports, QList<int>({5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.TimerExpired(7, 70, Order); }));
    // After the expiry the requote is removed, so later ticks report nothing and send nothing.
    seconds(3);
    EXPECT_EQ(reports.size(), 6);
    EXPECT_EQ(accounts.AcceptOrder(Order), TimerExpiredResult) << "the store is empty";
    EXPECT_EQ(recorder.count(), 1);

    // No countdown: one report of 0 and the expiry at once.
    reports.clear();
    accounts.setChangePriceSeconds(0);
    status(1, 31, kestro::SellType, 2, 70, 10);
    EXPECT_EQ(reports, QList<int>({0}));
    // The first token is the earlier expiry of order 9; the second is order 10's, sent at once
    // with its single report of 0.
    EXPECT_EQ(tokens(), QList<qint16>({kestro::TIMER_EXPIRED_TOKEN, kestro::TIMER_EXPIRED_TOKEN}));
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.TimerExpired(7, 70, 10); }));
}

TEST_F(OrderStatusTest, AcceptAndRejectAnswerOnceAndEndTheCountdown)
{
    accounts.setChangePriceSeconds(5);
    status(1, 30);
    seconds(2);
    // The accept carries the requote's new buy price 0.851.
    EXPECT_EQ(accounts.AcceptOrder(Order), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.ClientAcceptOrder(7, 70, Order, 0.851, 12); }));
    // An answer removes the requote, so any later answer to the same id gets TimerExpiredResult.
    EXPECT_EQ(accounts.AcceptOrder(Order), TimerExpiredResult);
    EXPECT_EQ(accounts.RejectOrder(Order), TimerExpiredResult);

    status(1, 31, kestro::SellType, 2, 70, 10);
    EXPECT_EQ(accounts.RejectOrder(10), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.ClientRejectOrder(7, 70, 10); }));
    seconds(10);
    // Order 9 stopped at 3 when it was accepted; the last 5 is order 10's first report, and
    // rejecting it ended that countdown too.
    EXPECT_EQ(reports, QList<int>({5, 4, 3, 5}));
    EXPECT_EQ(tokens(), QList<qint16>({kestro::ACCEPT_ORDER_TOKEN, kestro::REJECT_ORDER_TOKEN}));

    // The server's answers change nothing.
    accounts.AcceptOrderResultRecieved(Order, 1, 0.851, "t", kestro::BuyType, 0.5, 2, "OP", 0, 7, 70);
    accounts.RejectOrderResultRecieved(10);
    accounts.TimerExpiredResultRecieved(10);
    EXPECT_EQ(events.size(), 4);
    EXPECT_EQ(recorder.count(), 2);
}

TEST_F(OrderStatusTest, ASecondRequoteOfTheSameOrderReplacesTheFirstAndCountsAgain)
{
    accounts.setChangePriceSeconds(5);
    status(1, 30);
    seconds(2);
    // The same id pushed again replaces the stored requote, restarts at 5 and takes the sell
    // prices of the new push.
    status(1, 31, kestro::SellType);
    EXPECT_EQ(events.last(), "timer 9 5 0.849 0.85 -1 EURGBP 1001 70");
    seconds(5);
    EXPECT_EQ(reports, QList<int>({5, 4, 3, 5, 4, 3, 2, 1, 0}));
    // Only the newer requote expires; the replaced one sends no expiry of its own.
    EXPECT_EQ(tokens(), QList<qint16>({kestro::TIMER_EXPIRED_TOKEN}));
}

TEST_F(OrderStatusTest, RejectingInsideTheLastReportSendsNoExpiry)
{
    accounts.setChangePriceSeconds(2);
    std::vector<CallingResultsEnum> answers;
    // This handler runs beside the fixture's recorder and rejects the requote from within its
    // report of 0.
    accounts.OrderTimer.connect([&](std::shared_ptr<CMOrder> &o) {
        if (o->CurrentTimer() == 0)
            answers.push_back(accounts.RejectOrder(o->ID()));
    });
    status(1, 30);
    seconds(2);
    EXPECT_EQ(reports, QList<int>({2, 1, 0}));
    EXPECT_EQ(answers, std::vector<CallingResultsEnum>({SuccessResult}));
    // The rejection inside the last report removes the requote before the expiry would be sent, so
    // only the reject token is recorded.
    EXPECT_EQ(tokens(), QList<qint16>({kestro::REJECT_ORDER_TOKEN}));

    // The same with no countdown: the requote is removed inside its first report.
    accounts.setChangePriceSeconds(0);
    status(1, 30, kestro::BuyType, 2, 70, 10);
    EXPECT_EQ(tokens(), QList<qint16>({kestro::REJECT_ORDER_TOKEN, kestro::REJECT_ORDER_TOKEN}));
}

// The last report of a requote may bring a newer one of the same order (here its handler gets
// the next status push): that one is not expired with the old, it counts down on its own.
TEST_F(OrderStatusTest, ANewerRequoteStoredDuringTheLastReportKeepsCounting)
{
    accounts.setChangePriceSeconds(2);
    bool requotedAgain = false;
    // The flag limits the nested push to the first report of 0; otherwise the newer requote's own
    // 0 would push again.
    accounts.OrderTimer.connect([&](std::shared_ptr<CMOrder> &o) {
        if (o->CurrentTimer() == 0 && !requotedAgain) {
            requotedAgain = true;
            status(1, 31, kestro::SellType);
        }
    });
    status(1, 30);
    seconds(2);
    // The final 2 is the newer requote's first report, raised from inside the old one's last
    // report.
    EXPECT_EQ(reports, QList<int>({2, 1, 0, 2}));
    EXPECT_EQ(recorder.count(), 0) << "the old requote's end sends no expiry for the newer one";
    seconds(2);
    EXPECT_EQ(reports, QList<int>({2, 1, 0, 2, 1, 0}));
    EXPECT_EQ(events.last(), "timer 9 0 0.849 0.85 -1 EURGBP 1001 70");
    EXPECT_EQ(tokens(), QList<qint16>({kestro::TIMER_EXPIRED_TOKEN}));
}

TEST_F(OrderStatusTest, ARequoteAnswersForItsOwnAccountAndForNoneOnceTheSessionDropped)
{
    accounts.setChangePriceSeconds(5);
    status(1, 30);
    // Selecting another account does not move a stored requote: the accept below still names
    // client 7 and account 70.
    accounts.SelectAccount(80);
    recorder.clear();
    EXPECT_EQ(accounts.AcceptOrder(Order), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.ClientAcceptOrder(7, 70, Order, 0.851, 12); }))
        << "the requote's account, not the one selected now";

    // The session dropped: its reports go on down to 0, but nothing is sent for no account.
    accounts.SelectAccount(70);
    status(1, 30);
    accounts.Reset();
    recorder.clear();
    reports.clear();
    seconds(5);
    // The push at 529 reported 5 before the clear; the countdown then continues to 0, but the
    // expiry is not sent while nothing is selected.
    EXPECT_EQ(reports, QList<int>({4, 3, 2, 1, 0}));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(accounts.RejectOrder(Order), TimerExpiredResult) << "the expired requote was removed";

    // Answering a requote without a selection: 3, nothing sent, the requote removed.
    accounts.SelectAccount(70);
    // Both answers act alike without a selection: the first call returns InvalidAccountResult and
    // removes the requote, and the second finds nothing.
    for (auto answer : {&CAccountsManager::AcceptOrder, &CAccountsManager::RejectOrder}) {
        status(1, 30);
        accounts.Reset();
        recorder.clear();
        EXPECT_EQ((accounts.*answer)(Order), InvalidAccountResult);
        EXPECT_EQ(recorder.count(), 0);
        EXPECT_EQ((accounts.*answer)(Order), TimerExpiredResult);
        accounts.SelectAccount(70);
    }

    // An account no longer loaded counts as no selection.
    status(1, 30);
    // Once account 70 is removed from the model, the requote's answer fails as if no account were
    // selected.
    model().DeleteAccount(7, 70);
    recorder.clear();
    EXPECT_EQ(accounts.AcceptOrder(Order), InvalidAccountResult);
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(OrderStatusTest, EachRequoteKeepsTheSymbolOfItsOrder)
{
    accounts.setChangePriceSeconds(3);
    status(1, 30);
    status(1, 20, kestro::BuyType, 3, 70, 11); // re-points the shared view to GBPUSD
    EXPECT_EQ(events.last(), "accepted 70 11 555 1 0.5 GBPUSD 0.851 1 0.8502");
    seconds(1);
    // Order 9's report still names EURGBP, taken when it was stored, and counts from 3 to 2.
    EXPECT_EQ(events.last(), "timer 9 2 0.851 0.8502 1 EURGBP 1001 70");
}

TEST(MOrderTest, WriteOnceMembersKeepTheirFirstValueAndBuySellItsLast)
{
    testsupport::FakeRuntime fake;
    CMOrder order(fake.runtime().createTimer());
    // Lots, ID, NewPrice, AllTimerSeconds and Symbol keep the first value they are set to, while
    // BuySell takes each new value.
    order.setLots(0.5);
    order.setLots(2);
    order.setID(9);
    order.setID(10);
    order.setNewPrice(1.5);
    order.setNewPrice(1.6);
    order.setAllTimerSeconds(3);
    order.setAllTimerSeconds(4);
    order.setBuySell(kestro::BuyType);
    order.setBuySell(kestro::SellType);
    order.setLots(0); // back to the initial value is also ignored
    EXPECT_EQ(order.Lots(), 0.5);
    EXPECT_EQ(order.ID(), 9);
    EXPECT_EQ(order.NewPrice(), 1.5);
    EXPECT_EQ(order.AllTimerSeconds(), 3);
    EXPECT_EQ(order.BuySell(), kestro::SellType);
    auto first = std::make_shared<COSymbol>();
    order.setSymbol(first);
    order.setSymbol(std::make_shared<COSymbol>());
    EXPECT_EQ(order.Symbol(), first);
}

TEST(MOrdersTest, TheStoreFindsByKeyAndPositionAndEndsWhatItRemoves)
{
    testsupport::FakeRuntime fake;
    CMOrders store(fake.runtime().createTimer);
    // The first argument becomes the countdown; a's CurrentTimer() reads 5 right after Add. Keys
    // are the ids, so 9 and 12 here.
    const auto a = store.Add(5, nullptr, 1.2, 1.1, 70, 0, 1, kestro::BuyType, nullptr, 9);
    const auto b = store.Add(5, nullptr, 1.2, 1.1, 70, 0, 1, kestro::BuyType, nullptr, 12);
    // Adding a second requote with id 9 throws platform::Fault and leaves the count at 2.
    EXPECT_THROW(store.Add(5, nullptr, 1, 1, 70, 0, 1, kestro::BuyType, nullptr, 9), platform::Fault);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Item("12"), b);
    // Item(1) is the first requote added and Item(3) is null in a store of two, so the positions
    // shown are 1-based.
    EXPECT_EQ(store.Item(1), a);
    EXPECT_EQ(store.Item(3), nullptr);
    EXPECT_EQ(a->CurrentTimer(), 5);
    store.Remove("9");
    // Removing an unknown key changes nothing.
    store.Remove("77");
    EXPECT_EQ(store.NewEnum(), QList<std::shared_ptr<CMOrder>>({b}));
    fake.clock().advance(3000);
    EXPECT_EQ(a->CurrentTimer(), 5) << "a removed requote counts no more";
    // Three seconds take the requote still stored from 5 down to 2.
    EXPECT_EQ(b->CurrentTimer(), 2);
}

TEST_F(OrderStatusTest, AFailureWhileHandlingAStatusIsLoggedWithTheOrder)
{
    // Gives the manager a temporary data folder whose log.txt the test reads below.
    testsupport::TempDataFolder home;
    platform::Runtime noTimers = fake.runtime();
    // A timer factory that returns an empty pointer, so storing a requote fails for this manager.
    noTimers.createTimer = [] { return std::unique_ptr<platform::ITimer>(); };
    CAccountsManager m(noTimers);
    m.SetRefs(symbols, *dc, security);
    m.ClientsRecieved(false, {orbiton::test::clientRow(7, params7())}, 1, 13);
    m.AccountsRecieved(false, {orbiton::test::accountRow(7, 70)}, 1, 7);
    listenTo(m);
    events.clear();
    status(1, 30, kestro::BuyType, 2, 70, Order, &m);
    // The push after the failed requote must still be handled, which shows the failure did not
    // stop the manager.
    status(1, 20, kestro::BuyType, 2, 70, 11, &m);
    EXPECT_EQ(events, QStringList({"accepted 70 11 555 1 0.5 EURGBP 0.851 1 0.8502"})) << "the next push is handled";
    const QString log = QString::fromLatin1(home.read("log.txt"));
    EXPECT_TRUE(log.contains("error in OrderStatusChanged: A requote needs a timer order 9")) << log.toStdString();
    // The failure is logged once, with the order id, and the accepted push adds no error line.
    EXPECT_EQ(log.count("error in OrderStatusChanged"), 1);
}

} // namespace
