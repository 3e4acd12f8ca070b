/*
 * Tests the API's read-only views of symbols, positions, orders, accounts and clients, plus the
 * account-history record and the position reference set. Each view is pointed at a BookTest model
 * object by a setter. expectMembers then compares what each member reads with what the model
 * reports, and expectFaults checks that members raise platform::Fault when the view has nothing to
 * read. Ticks and changes made to the model after the view is set show that the views read the
 * model at each call.
 */
#include "tests/client_api/book_fixture.h"

#include "client_api/facade/open_pos_refs.h"
#include "client_api/facade/value_objects.h"
#include "platform/fault.h"

#include <functional>

using namespace orbiton;
using namespace orbiton::test;

namespace {

// One member of a view: what it read and what the model says it should be.
struct Member
{
    const char *name;
    // QVariant lets one list hold members of different types.
    QVariant actual;
    QVariant expected;
};

void expectMembers(const std::vector<Member> &members)
{
    // EXPECT, not ASSERT, so every mismatched member is reported by name in one run.
    for (const Member &m : members)
        EXPECT_EQ(m.actual, m.expected) << m.name;
}

// Every member listed raises a Fault.
void expectFaults(const std::vector<std::pair<const char *, std::function<void()>>> &members)
{
    // Each member is wrapped in a closure so EXPECT_THROW can check it alone, and a failure of one
    // does not hide the others.
    for (const auto &[name, read] : members)
        EXPECT_THROW(read(), platform::Fault) << name;
}

} // namespace

TEST_F(BookTest, SymbolViewReadsTheSymbolThroughTheClientsParameter)
{
    COSymbol view;
    // The view reads symbol 2 through client 5's parameter, which is what gives its Bid and Ask
    // the client's spread.
    view.setSymbolParam(param(2));
    // The commission type set here is the one the view passes on to the symbol's DealProfit.
    view.setCommCalcType(kestro::ON_CLOSE_TYPE);
    const auto eurgbp = symbol(2);
    const auto gbpusd = param(3);
    expectMembers({
        {"ID", view.ID(), 2},
        {"Name", view.Name(), "EURGBP"},
        {"SymbolType", view.SymbolType(), kestro::symbol_type},
        {"Bid", view.Bid(), param(2)->BidWithSpread()},
        {"Ask", view.Ask(), param(2)->AskWithSpread()},
        {"RefSymbolBid", view.RefSymbolBid(), gbpusd->BidWithSpread()},
        {"RefSymbolAsk", view.RefSymbolAsk(), gbpusd->AskWithSpread()},
        {"RefSymbolID", view.RefSymbolID(), 3},
        {"High", view.High(), 0.8611},
        {"Low", view.Low(), 0.8433},
        {"LastQuteTime", view.LastQuteTime(), "09:59:58"},
        {"PipLoc", view.PipLoc(), qint16(-4)},
        {"FormatPrice", view.FormatPrice(0.85), "0.8500"},
        {"Price(buy)", view.Price(kestro::BuyType), 0.8502},
        {"Price(sell)", view.Price(kestro::SellType), 0.85},
        {"TickPips", view.TickPips(), 5.0},
        {"Pips", view.Pips(30), eurgbp->Pips(30)},
        {"DealProfit", view.DealProfit(0.84, 0.85, 2, kestro::BuyType, 4, -7, 1.3),
         eurgbp->DealProfit(0.84, 0.85, 2, kestro::BuyType, 4, -7, kestro::ON_CLOSE_TYPE, 1.3, true)},
        {"ContractSize", view.ContractSize(), 100000.0},
        {"EnableDelivery", view.EnableDelivery(), false},
    });
    // The client's prices carry its spread; the raw prices and the high and low do not.
    EXPECT_NE(view.Bid(), view.Price(kestro::SellType));
    EXPECT_NE(view.Ask(), view.Price(kestro::BuyType));
    EXPECT_NE(view.RefSymbolBid(), symbol(3)->Bid());
    // The commission type given to the view reaches the deal profit.
    view.setCommCalcType(kestro::ON_OPEN_TYPE);
    // Changing the commission type after setup changes the next DealProfit, so the view does not
    // fix it at setup time.
    EXPECT_EQ(view.DealProfit(0.84, 0.85, 2, kestro::BuyType, 4, -7, 1.3),
              eurgbp->DealProfit(0.84, 0.85, 2, kestro::BuyType, 4, -7, kestro::ON_OPEN_TYPE, 1.3, true));
}

TEST_F(BookTest, PositionViewReadsThePositionAtEveryCall)
{
    COOpenPosition view;
    view.setOpenPos(buy);
    view.setCommCalcType(kestro::ON_CLOSE_TYPE);
    // For a buy, the close price is the client's bid with spread.
    expectMembers({
        {"RefClosePrice", view.RefClosePrice(), buy->RefClosePrice()},
        {"ClosePrice", view.ClosePrice(), param(2)->BidWithSpread()},
        {"Ticket", view.Ticket(), 1001},
        {"BuySell", view.BuySell(), kestro::BuyType},
        {"Lots", view.Lots(), 1.5},
        {"Interest", view.Interest(), 0.5},
        {"Price", view.Price(), 0.84},
        {"FloatingProfitLoss", view.FloatingProfitLoss(), buy->FloatingProfitLoss(kestro::ON_CLOSE_TYPE)},
        {"SymbolID", view.SymbolID(), 2},
        {"SymbolName", view.SymbolName(), "EURGBP"},
        {"FormatPrice", view.FormatPrice(0.8), "0.8000"},
        {"PosTime", view.PosTime(), "01/02/2026 10:00:00"},
        {"Commission", view.Commission(), -5.25},
        {"Liquidated", view.Liquidated(), false},
    });
    EXPECT_NE(view.FloatingProfitLoss(), buy->FloatingProfitLoss(kestro::ON_OPEN_TYPE))
        << "the view's commission type is used";

    // A tick moves the close price and the profit of the same view.
    const double closeBefore = view.ClosePrice();
    const double profitBefore = view.FloatingProfitLoss();
    // After the tick the view still equals the model, so it reads the position live, not a copy.
    tick("T,2,0.8600,0.8602");
    EXPECT_GT(view.ClosePrice(), closeBefore);
    EXPECT_GT(view.FloatingProfitLoss(), profitBefore);
    EXPECT_EQ(view.FloatingProfitLoss(), buy->FloatingProfitLoss(kestro::ON_CLOSE_TYPE));
    // A flag set on the model shows through the view at once.
    buy->setLiquidated(true);
    EXPECT_TRUE(view.Liquidated());
}

TEST_F(BookTest, OrderViewReadsTheOrderAndItsMissingStopsAsMinusOne)
{
    COOrder view;
    view.setOrder(order);
    expectMembers({
        {"OrderID", view.OrderID(), 501},
        {"OrderType", view.OrderType(), kestro::LimitOrdersType},
        {"BuySell", view.BuySell(), kestro::BuyStopType},
        {"OrderTicket", view.OrderTicket(), 1001},
        {"Lots", view.Lots(), 0.5},
        {"LimitPrice", view.LimitPrice(), 0.8612},
        {"SL", view.SL(), -1.0},
        {"TP", view.TP(), -1.0},
        {"OrderTime", view.OrderTime(), "01/02/2026 11:00:00"},
        {"SymbolID", view.SymbolID(), 2},
        {"SymbolName", view.SymbolName(), "EURGBP"},
        {"FormatPrice", view.FormatPrice(0.86125), "0.8613"},
    });
}

TEST_F(BookTest, AccountViewReadsTheSummariesAndTheClientsNames)
{
    COAccount view;
    view.setAccount(account);
    // The tick comes before the reads so the floating profit is non-zero and shows up in Equity.
    tick("T,2,0.8600,0.8602"); // gives the account a floating profit
    const auto &figures = *account->SummeryInfo();
    ASSERT_NE(figures.FloatingProfitLoss(), 0);
    expectMembers({
        {"AccountID", view.AccountID(), 70},
        {"ClientID", view.ClientID(), 7},
        {"Balance", view.Balance(), 10000 + 0 + 100 - 5 - 2.0},
        {"FloatingProfitLoss", view.FloatingProfitLoss(), figures.FloatingProfitLoss()},
        {"Credit", view.Credit(), 250.0},
        {"Equity", view.Equity(), 10093 + 250 + figures.FloatingProfitLoss()},
        {"MarginRequirement", view.MarginRequirement(), -500.0},
        {"MarginLevel", view.MarginLevel(), figures.marginLevel()},
        {"EffectiveMargin", view.EffectiveMargin(), figures.EffectiveMargin()},
        {"DemoAccount", view.DemoAccount(), true},
        {"FirstName", view.FirstName(), "Ann"},
        {"SecondName", view.SecondName(), "B."},
        {"ThirdName", view.ThirdName(), ""},
        {"LastName", view.LastName(), "Smith"},
        {"FullName", view.FullName(), "Ann B. Smith"},
    });
}

TEST_F(BookTest, ClientViewReadsTheClient)
{
    COClient view;
    view.setClient(otherClient);
    expectMembers({
        {"ClientID", view.ClientID(), 8},
        {"FirstName", view.FirstName(), "Bo"},
        {"SecondName", view.SecondName(), ""},
        {"ThirdName", view.ThirdName(), ""},
        {"LastName", view.LastName(), ""},
        {"FullName", view.FullName(), "Bo"},
        {"ClientType", view.ClientType(), kestro::OFFICE_TYPE},
    });
}

TEST_F(BookTest, ReferenceSymbolMembersNeedTheClientsParameterForIt)
{
    COSymbol view;
    // Client 8 has a parameter for symbol 2 only, so the client prices read while every
    // reference-symbol member faults.
    view.setSymbolParam(otherClient->SymbolParam(2));
    EXPECT_EQ(view.Bid(), otherClient->SymbolParam(2)->BidWithSpread());
    expectFaults({
        {"RefSymbolBid", [&] { view.RefSymbolBid(); }},
        {"RefSymbolAsk", [&] { view.RefSymbolAsk(); }},
        {"RefSymbolID", [&] { view.RefSymbolID(); }},
    });
}

TEST(UnsetViews, RaiseOnEveryMemberButTheSymbolsClientPrices)
{
    // The views are const to show the members can be called on const objects.
    const COSymbol symbol;
    // Bid and Ask are the only members of an unset view that return 0 instead of raising.
    EXPECT_EQ(symbol.Bid(), 0);
    EXPECT_EQ(symbol.Ask(), 0);
    expectFaults({
        {"ID", [&] { symbol.ID(); }},
        {"Name", [&] { symbol.Name(); }},
        {"SymbolType", [&] { symbol.SymbolType(); }},
        {"RefSymbolBid", [&] { symbol.RefSymbolBid(); }},
        {"RefSymbolAsk", [&] { symbol.RefSymbolAsk(); }},
        {"RefSymbolID", [&] { symbol.RefSymbolID(); }},
        {"High", [&] { symbol.High(); }},
        {"Low", [&] { symbol.Low(); }},
        {"LastQuteTime", [&] { symbol.LastQuteTime(); }},
        {"PipLoc", [&] { symbol.PipLoc(); }},
        {"FormatPrice", [&] { symbol.FormatPrice(1.5); }},
        {"Price", [&] { symbol.Price(kestro::BuyType); }},
        {"TickPips", [&] { symbol.TickPips(); }},
        {"Pips", [&] { symbol.Pips(1); }},
        {"DealProfit", [&] { symbol.DealProfit(1, 1, 1, kestro::BuyType, 0, 0, 1); }},
        {"ContractSize", [&] { symbol.ContractSize(); }},
        {"EnableDelivery", [&] { symbol.EnableDelivery(); }},
    });

    const COOpenPosition position;
    expectFaults({
        {"RefClosePrice", [&] { position.RefClosePrice(); }},
        {"ClosePrice", [&] { position.ClosePrice(); }},
        {"Ticket", [&] { position.Ticket(); }},
        {"BuySell", [&] { position.BuySell(); }},
        {"Lots", [&] { position.Lots(); }},
        {"Interest", [&] { position.Interest(); }},
        {"Price", [&] { position.Price(); }},
        {"FloatingProfitLoss", [&] { position.FloatingProfitLoss(); }},
        {"SymbolID", [&] { position.SymbolID(); }},
        {"SymbolName", [&] { position.SymbolName(); }},
        {"FormatPrice", [&] { position.FormatPrice(1.5); }},
        {"PosTime", [&] { position.PosTime(); }},
        {"Commission", [&] { position.Commission(); }},
        {"Liquidated", [&] { position.Liquidated(); }},
    });

    const COOrder order;
    expectFaults({
        {"OrderID", [&] { order.OrderID(); }},
        {"OrderType", [&] { order.OrderType(); }},
        {"BuySell", [&] { order.BuySell(); }},
        {"OrderTicket", [&] { order.OrderTicket(); }},
        {"Lots", [&] { order.Lots(); }},
        {"LimitPrice", [&] { order.LimitPrice(); }},
        {"SL", [&] { order.SL(); }},
        {"TP", [&] { order.TP(); }},
        {"OrderTime", [&] { order.OrderTime(); }},
        {"SymbolID", [&] { order.SymbolID(); }},
        {"SymbolName", [&] { order.SymbolName(); }},
        {"FormatPrice", [&] { order.FormatPrice(1.5); }},
    });

    const COAccount account;
    expectFaults({
        {"AccountID", [&] { account.AccountID(); }},
        {"ClientID", [&] { account.ClientID(); }},
        {"Balance", [&] { account.Balance(); }},
        {"FloatingProfitLoss", [&] { account.FloatingProfitLoss(); }},
        {"Credit", [&] { account.Credit(); }},
        {"Equity", [&] { account.Equity(); }},
        {"MarginRequirement", [&] { account.MarginRequirement(); }},
        {"MarginLevel", [&] { account.MarginLevel(); }},
        {"EffectiveMargin", [&] { account.EffectiveMargin(); }},
        {"DemoAccount", [&] { account.DemoAccount(); }},
        {"FirstName", [&] { account.FirstName(); }},
        {"SecondName", [&] { account.SecondName(); }},
        {"ThirdName", [&] { account.ThirdName(); }},
        {"LastName", [&] { account.LastName(); }},
        {"FullName", [&] { account.FullName(); }},
    });

    const COClient client;
    expectFaults({
        {"ClientID", [&] { client.ClientID(); }},
        {"FirstName", [&] { client.FirstName(); }},
        {"SecondName", [&] { client.SecondName(); }},
        {"ThirdName", [&] { client.ThirdName(); }},
        {"LastName", [&] { client.LastName(); }},
        {"FullName", [&] { client.FullName(); }},
        {"ClientType", [&] { client.ClientType(); }},
    });
}

TEST(AccountHistoryRecord, KeepsEachOfItsEighteenValuesApart)
{
    using Getter = QVariant (CAccountHistory::*)() const;
    using Setter = void (CAccountHistory::*)(const QVariant &);
    // Pairs of member pointers let one loop set and read all eighteen fields.
    const std::vector<std::tuple<const char *, Getter, Setter>> fields{
        {"Ticket", &CAccountHistory::Ticket, &CAccountHistory::setTicket},
        {"HisTime", &CAccountHistory::HisTime, &CAccountHistory::setHisTime},
        {"HisType", &CAccountHistory::HisType, &CAccountHistory::setHisType},
        {"SymbolID", &CAccountHistory::SymbolID, &CAccountHistory::setSymbolID},
        {"Lots", &CAccountHistory::Lots, &CAccountHistory::setLots},
        {"BuySell", &CAccountHistory::BuySell, &CAccountHistory::setBuySell},
        {"OpenTime", &CAccountHistory::OpenTime, &CAccountHistory::setOpenTime},
        {"OpenPrice", &CAccountHistory::OpenPrice, &CAccountHistory::setOpenPrice},
        {"ClosePrice", &CAccountHistory::ClosePrice, &CAccountHistory::setClosePrice},
        {"AccTransAmount", &CAccountHistory::AccTransAmount, &CAccountHistory::setAccTransAmount},
        {"Comm", &CAccountHistory::Comm, &CAccountHistory::setComm},
        {"Interest", &CAccountHistory::Interest, &CAccountHistory::setInterest},
        {"Checked", &CAccountHistory::Checked, &CAccountHistory::setChecked},
        {"RefPrice", &CAccountHistory::RefPrice, &CAccountHistory::setRefPrice},
        {"Profit", &CAccountHistory::Profit, &CAccountHistory::setProfit},
        {"SymbolName", &CAccountHistory::SymbolName, &CAccountHistory::setSymbolName},
        {"Method", &CAccountHistory::Method, &CAccountHistory::setMethod},
        {"Comment", &CAccountHistory::Comment, &CAccountHistory::setComment},
    };
    CAccountHistory record;
    for (const auto &[name, get, set] : fields) {
        // Every field starts as an invalid QVariant before anything is set.
        EXPECT_FALSE((record.*get)().isValid()) << name << " starts empty";
        // Each field gets a value that names it, so a getter reading the wrong field shows up.
        QString value = QStringLiteral("value of ") + QLatin1String(name);
        (record.*set)(value);
        value = QStringLiteral("changed afterwards"); // the record holds its own copy
    }
    // The second pass runs after every setter, so no setter may overwrite another field.
    for (const auto &[name, get, set] : fields)
        EXPECT_EQ((record.*get)(), QStringLiteral("value of ") + QLatin1String(name)) << name;
}

TEST_F(BookTest, PositionReferenceSetsKeyByTicket)
{
    COpenPosRefs refs;
    const auto first = refs.Add(buy);
    refs.Add(sell);
    EXPECT_EQ(first->OpenPosRef(), buy);
    EXPECT_EQ(refs.Count(), 2);
    // Items are keyed by the position's ticket as text.
    EXPECT_EQ(refs.Item("1002")->OpenPosRef(), sell);
    // Index lookup starts at 1, so with two items Item(3) is empty.
    EXPECT_EQ(refs.Item(1), first);
    EXPECT_FALSE(refs.Item("999"));
    EXPECT_FALSE(refs.Item(3));

    // Adding a ticket that is already present raises and leaves the count as it was.
    EXPECT_THROW(refs.Add(buy), platform::Fault);
    EXPECT_EQ(refs.Count(), 2);

    // Removing an unknown ticket or an index out of range does nothing.
    refs.Remove("999");
    refs.Remove(7);
    EXPECT_EQ(refs.Count(), 2);
    refs.Remove("1001");
    EXPECT_EQ(refs.Count(), 1);
    // Once 1001 is removed, sell moves up to index 1.
    EXPECT_EQ(refs.Item(1)->OpenPosRef(), sell);
}
