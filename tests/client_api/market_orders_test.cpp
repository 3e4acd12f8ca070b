// Market orders and closing of the selected account: the checks in their order, the requests
// handed on, and the close mark of the positions being closed.

#include "platform/fault.h"
#include "tests/client_api/order_book_fixture.h"
#include "trading/model/summaries.h"

namespace {

using namespace orbiton;
using apitest::OrderBookTest;

// Logs in before each test; restore brings back the shared state a case changed, and marked lists
// the tickets of account 70 whose positions have Liquidated set.
class MarketOrderTest : public OrderBookTest
{
protected:
    void SetUp() override { logIn(); }

    // Back to account 70 selected, trading allowed, nothing recorded.
    void restore()
    {
        accounts.setReadOnlyLogin(false);
        accounts.SelectAccount(70);
        recorder.clear();
    }
    QList<qint32> marked()
    {
        QList<qint32> tickets;
        for (const auto &p : account(70)->OpenPositions()->Items())
            if (p->Liquidated())
                tickets << p->Ticket();
        return tickets;
    }
};

// The codes show the order of the checks: no selection first; an unknown symbol before a locked
// account; the lock and a read-only login before a symbol not in use; the amount last, refusing
// 0.55 as off the step, 10.1 as above the maximum, and 0.
TEST_F(MarketOrderTest, NewMarketOrderRefusalsComeInTheirOrderAndSendNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> setup;
        qint32 symbol;
        double lots;
        CallingResultsEnum code;
    };
    const QList<Case> cases = {
        {"no selection", [&] { accounts.Reset(); }, 2, 0.5, InvalidAccountResult},
        {"no parameter for the symbol", [] {}, 99, 0.5, InvalidSymbolIDResult},
        {"locked account, unknown symbol", [&] { accounts.SelectAccount(71); }, 99, 0.5, InvalidSymbolIDResult},
        {"locked account, known symbol", [&] { accounts.SelectAccount(71); }, 2, 0.5, NoPrivilegeResult},
        {"read-only login", [&] { accounts.setReadOnlyLogin(true); }, 2, 0.5, NoPrivilegeResult},
        {"symbol not in use", [] {}, 4, 0.5, InvalidSymbolIDResult},
        {"off the lot step", [] {}, 2, 0.55, InvalidAmountResult},
        {"above the maximum", [] {}, 2, 10.1, InvalidAmountResult},
        {"nothing", [] {}, 2, 0, InvalidAmountResult},
    };
    // Each case changes only what it needs and restore undoes it, so no case inherits another's
    // selection or read-only state.
    for (const Case &c : cases) {
        c.setup();
        recorder.clear();
        EXPECT_EQ(accounts.NewMarketOrder(kestro::BuyType, c.symbol, c.lots), c.code) << c.name;
        EXPECT_EQ(recorder.count(), 0) << c.name;
        // Restored after each check, including those that set nothing up.
        restore();
    }
}

TEST_F(MarketOrderTest, NewMarketOrderSendsTheClientsPriceOfItsSideWithTheSessionsFigures)
{
    // A nonzero margin makes it visible in the request.
    const double effMargin = account(70)->SummeryInfo()->EffectiveMargin();
    ASSERT_NE(effMargin, 0);
    // The logged-in user, 12, is the figure sent with the order.
    ASSERT_EQ(dc->LoginUser(), 12);
    EXPECT_EQ(accounts.NewMarketOrder(kestro::BuyType, 2, 0.5, "tag-1", "my note"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([&](CClientServer &r) {
                  r.NewOrder(7, 70, 2, kestro::BuyType, 0.5, param(2)->AskWithSpread(), effMargin, 12, "10:00:01",
                             "09:59:58", "tag-1", "my note", "");
              }));

    // Only -1 sells: any other side trades at the ask.
    const QList<std::pair<kestro::OperationTypeEnum, double>> sides = {
        {kestro::SellType, param(2)->BidWithSpread()}, {kestro::OperationTypeEnum(2), param(2)->AskWithSpread()}};
    for (const auto &[side, price] : sides) {
        // Fixed as argument values so the comparison below is exact.
        EXPECT_EQ(accounts.NewMarketOrder(side, 2, 1), SuccessResult);
        EXPECT_EQ(recorder.last(), expected([&, side = side, price = price](CClientServer &r) {
                      r.NewOrder(7, 70, 2, side, 1, price, effMargin, 12, "10:00:01", "09:59:58", "", "", "");
                  }))
            << side;
    }
    // Bid and ask differ, otherwise the side checks above could not tell them apart.
    EXPECT_NE(param(2)->BidWithSpread(), param(2)->AskWithSpread());
}

// A refused close sends nothing and marks nothing, also when only a later entry fails: "1001,
// 1002" is refused for the blank before 1002, and a wrong second ticket or amount still leaves
// 1001 unmarked.
TEST_F(MarketOrderTest, CloseRefusalsSendNothingAndMarkNoPosition)
{
    struct Case
    {
        const char *name;
        std::function<void()> setup;
        QString tickets;
        QString lots;
        CallingResultsEnum code;
    };
    const QList<Case> cases = {
        {"lists of different lengths", [] {}, "1001,1002", "1", InvalidTicketResult},
        {"no selection", [&] { accounts.Reset(); }, "1001", "1", InvalidAccountResult},
        {"locked account", [&] { accounts.SelectAccount(71); }, "1001", "1", NoPrivilegeResult},
        {"read-only login", [&] { accounts.setReadOnlyLogin(true); }, "1001", "1", NoPrivilegeResult},
        {"a blank after the comma", [] {}, "1001, 1002", "1,1", InvalidTicketResult},
        {"a later ticket not held", [] {}, "1001,9999", "1,1", InvalidTicketResult},
        {"a later amount off the step", [] {}, "1001,1002", "1,0.55", InvalidAmountResult},
        {"a later amount above the maximum", [] {}, "1002,1001", "1,20", InvalidAmountResult},
    };
    for (const Case &c : cases) {
        c.setup();
        recorder.clear();
        EXPECT_EQ(accounts.CloseMarketOrder(c.tickets, c.lots, "t"), c.code) << c.name;
        EXPECT_EQ(recorder.count(), 0) << c.name;
        EXPECT_EQ(marked(), QList<qint32>()) << c.name;
        restore();
    }
}

// Symbol 2 has symbol 3 as its parent, whose prices become the reference prices.
TEST_F(MarketOrderTest, CloseSendsEachPositionAtTheClientsClosingPriceInTicketOrderAndMarksThem)
{
    const auto parent = param(2)->Parent();
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent, param(3));
    const auto text = [](double v) { return platform::numberText(v); };
    // Tickets go out in the order given, 1002 before 1001, each with its own side's closing price.
    EXPECT_EQ(accounts.CloseMarketOrder("1002,1001", "1,0.5", "closing"), SuccessResult);
    // The sell closes at the ask, the buy at the bid; the reference prices take the same side.
    const QString prices = text(param(2)->AskWithSpread()) + ',' + text(param(2)->BidWithSpread());
    const QString refPrices = text(parent->AskWithSpread()) + ',' + text(parent->BidWithSpread());
    EXPECT_EQ(recorder.last(), expected([&](CClientServer &r) {
                  r.CloseOrder(7, 70, "1002,1001", "2,2", prices, refPrices, "1,0.5", 12,
                               account(70)->SummeryInfo()->EffectiveMargin(), "10:00:01", "09:59:58,09:59:58",
                               "closing");
              }));
    // Marks are listed in account order, so 1001 comes first.
    EXPECT_EQ(marked(), QList<qint32>({1001, 1002}));

    // The close result of a ticket clears its mark only.
    accounts.CloseOrderResultRecieved(1, 1, "01/02/2026 10:00:00", 7, 70, 1002, 1, kestro::SellType, 0.8505, 2, "closing");
    EXPECT_EQ(marked(), QList<qint32>({1001}));

    // Empty lists pass and go out empty.
    EXPECT_EQ(accounts.CloseMarketOrder("", "", "none"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([&](CClientServer &r) {
                  r.CloseOrder(7, 70, "", "", "", "", "", 12, account(70)->SummeryInfo()->EffectiveMargin(),
                               "10:00:01", "", "none");
              }));
}

TEST_F(MarketOrderTest, AFaultOfTheRequestLayerLeavesNoPositionMarked)
{
    // A listener that throws stands for a refusal of the request layer.
    auto refusing = recorder.eventManager()->ERequestFromServer.connect([](qint16 &, QStringList &) {
        throw platform::Fault(platform::FaultKind::InvalidArgument, "refused");
    });
    // The fault reaches the caller, and no mark may outlive the failed send.
    EXPECT_THROW(accounts.CloseMarketOrder("1001,1002", "1,1", "t"), platform::Fault);
    refusing.disconnect();
    EXPECT_EQ(marked(), QList<qint32>());
}

} // namespace
