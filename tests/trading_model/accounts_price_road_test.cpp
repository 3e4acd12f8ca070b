// The accounts engine's price road: which accounts a price change refreshes, their figures,
// summaries updates, parameter changes, and a failing account kept to itself.

#include "engine_fixture.h"

namespace kestro::test {
namespace {

class PriceRoad : public EngineFixture
{
protected:
    PriceRoad()
    {
        addTrader(3);
        addTrader(4);
        addTrader(5);
        addAccount(3, 10);
        addAccount(4, 20);
        addAccount(5, 30);
        // 10: buy 1 EURUSD at 1.1000. 20: sell 2 GBPUSD at 1.3000, buy 1 EURUSD at 1.1000.
        // 30: only AUDUSD.
        engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
        engine.AddNewOpenPosition(4, 20, 200, GBPUSD, 2, 1.3, SellType, 0, QString(), QString(), true);
        engine.AddNewOpenPosition(4, 20, 201, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
        engine.AddNewOpenPosition(5, 30, 300, AUDUSD, 1, 0.65, BuyType, 0, QString(), QString(), true);
    }

    std::vector<qint32> reported() const
    {
        std::vector<qint32> ids;
        for (const Figures &f : updates)
            ids.push_back(f.accountId);
        return ids;
    }
};

TEST_F(PriceRoad, RefreshesExactlyTheAccountsHoldingTheSymbol)
{
    tick(EURUSD, 1.1050, 1.1052);
    ASSERT_EQ(reported(), (std::vector<qint32>{10, 20}));

    const Figures &a = updates[0];
    EXPECT_DOUBLE_EQ(a.floating, 500);
    EXPECT_DOUBLE_EQ(a.balance, 10000);
    EXPECT_DOUBLE_EQ(a.credit, 100);
    EXPECT_DOUBLE_EQ(a.equity, 10600);
    EXPECT_DOUBLE_EQ(a.marginRequirement, 500);
    EXPECT_DOUBLE_EQ(a.marginLevel, 10600.0 / 500);
    EXPECT_DOUBLE_EQ(a.effectiveMargin, 10600);
    EXPECT_EQ(a.openPositions, 1);

    // All positions of the account count, not only those on the changed symbol: the sell of
    // 2 GBPUSD closes at the client ask 1.3002 (2 pips above the bid).
    const Figures &b = updates[1];
    EXPECT_DOUBLE_EQ(b.floating, 500 - 40);
    EXPECT_EQ(b.openPositions, 2);
    EXPECT_DOUBLE_EQ(engine.Account(4, 20)->SummeryInfo()->FloatingProfitLoss(), 460);

    updates.clear();
    tick(GBPUSD, 1.2990, 1.2993);
    ASSERT_EQ(reported(), std::vector<qint32>{20});
    EXPECT_DOUBLE_EQ(updates[0].floating, 500 + 160);

    updates.clear();
    addSymbol(9, USD, 2, 2.0002);
    tick(9, 2.1, 2.1002);
    EXPECT_TRUE(updates.empty()) << "nobody holds the symbol";
}

TEST_F(PriceRoad, ClosedMarketStillRefreshesInClientSideExecution)
{
    symbols->Item(QStringLiteral("2"))->SymbolTradingTimes->setClosed(true);
    tick(EURUSD, 1.1010, 1.1012);
    EXPECT_EQ(reported(), (std::vector<qint32>{10, 20}));
}

TEST_F(PriceRoad, SymbolWithoutIndexIsAnError)
{
    const auto eur = symbols->Item(QStringLiteral("2"));
    eur->setRef1(nullptr);
    EXPECT_THROW(engine.DealWithChangedSymbolPrices(eur), platform::Fault);
}

TEST_F(PriceRoad, FailingAccountKeepsItsFiguresAndTheOthersAreRefreshed)
{
    // Client 6 has no parameters for the money symbol, so its EURUSD position cannot be
    // converted. It sits between the two healthy accounts in the symbol's index.
    engine.Unload();
    addTrader(3);
    addClient(6, paramList({{EURUSD}}));
    addTrader(4);
    addAccount(3, 10);
    addAccount(6, 60);
    addAccount(4, 20);
    for (auto [client, account] : {std::pair{3, 10}, std::pair{6, 60}, std::pair{4, 20}})
        engine.AddNewOpenPosition(client, account, account, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);

    tick(EURUSD, 1.1050, 1.1052);
    tick(EURUSD, 1.1060, 1.1062);
    EXPECT_EQ(reported(), (std::vector<qint32>{10, 20, 10, 20}));
    EXPECT_DOUBLE_EQ(engine.Account(6, 60)->SummeryInfo()->FloatingProfitLoss(), 0);
    ASSERT_EQ(logs.size(), 1u) << "the fault is reported once, not on every price";
    EXPECT_TRUE(logs[0].contains(QStringLiteral("60")));

    // The missing parameter arrives: the account is refreshed again, and a later fault would
    // be reported anew.
    engine.ClientParametersChanged(6, paramList({{USD}}), 1);
    updates.clear();
    tick(EURUSD, 1.1070, 1.1072);
    EXPECT_EQ(reported(), (std::vector<qint32>{10, 60, 20}));
    EXPECT_DOUBLE_EQ(updates[1].floating, 700);
}

// Summaries that the server sends out of range make one of the account's derived figures fail.
// Whichever it is, that account keeps its last figures and is reported once; the price road
// and the list-view refresh still reach the others, and the refresh then tells its caller.
TEST_F(PriceRoad, AccountWhoseFiguresOverflowIsKeptToItself)
{
    struct Case
    {
        const char *figure;
        double prevMargin, deposit, marginReq, credit;
        bool marginAccount;
    };
    const Case cases[] = {
        {"balance", 1e308, 1e308, 0, 0, false},
        {"equity", 0, 1e308, 0, 1e308, false},
        {"margin level", 0, 1e308, 1e-300, 0, false},
        {"effective margin", 0, 1e308, 1e308, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.figure);
        engine.Unload();
        updates.clear();
        logs.clear();
        for (qint32 id : {3, 6, 4}) {
            addTrader(id);
            addAccount(id, id * 10);
            engine.AddNewOpenPosition(id, id * 10, id, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
        }
        tick(EURUSD, 1.1050, 1.1052);
        const auto failing = engine.Account(6, 60);
        const double lastFloating = failing->SummeryInfo()->FloatingProfitLoss();
        failing->SummeryInfo()->setMarginAccount(c.marginAccount);
        failing->SummeryInfo()->SetValues(c.prevMargin, c.deposit, 0, c.marginReq, 0, c.credit, 0);
        updates.clear();

        tick(EURUSD, 1.1060, 1.1062);
        tick(EURUSD, 1.1070, 1.1072);
        EXPECT_THROW(engine.RefreshListView(), platform::Fault);
        EXPECT_EQ(reported(), (std::vector<qint32>{30, 40, 30, 40, 30, 40}));
        EXPECT_DOUBLE_EQ(failing->SummeryInfo()->FloatingProfitLoss(), lastFloating);
        ASSERT_EQ(logs.size(), 1u) << "reported once for the account, not once per price";
        EXPECT_TRUE(logs[0].startsWith(QStringLiteral("Figures of account 60 ")));
    }
}

// A price is refused where a money figure it makes would leave the range that keeps cents
// (MoneyBound, about 9.0e13): a holder's floating figure or equity, or one position's figure
// even where the account's nets out. Nothing is stored meanwhile, and the figures of accounts
// the price leaves alone are not its to answer for (the terminal sums any number of accounts).
TEST_F(PriceRoad, FiguresFaultAtNamesWhoseFiguresWouldLoseTheirCents)
{
    struct Case
    {
        double price;
        const char *whose; // empty: the figures hold it
    };
    const auto check = [this](const std::vector<Case> &cases) {
        const auto eur = symbols->Item(QStringLiteral("2"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.price);
            setPrice(EURUSD, c.price, c.price);
            const std::optional<platform::Fault> fault = engine.FiguresFaultAt(*eur);
            ASSERT_EQ(fault.has_value(), *c.whose != 0) << (fault ? fault->message().toStdString() : "");
            if (fault) {
                EXPECT_EQ(fault->kind(), platform::FaultKind::Overflow);
                EXPECT_TRUE(fault->message().contains(QLatin1String(c.whose))) << fault->message().toStdString();
            }
        }
        setPrice(EURUSD, 1.1, 1.1002);
    };
    const double floating = engine.Account(3, 10)->SummeryInfo()->FloatingProfitLoss();
    // 10 and 20 hold a lot of EURUSD each (a lot at 1e8 makes 1e13).
    check({{1.2, ""},
           {4e8, ""},
           {6e8, ""}, // 6e13 each, 1.2e14 together
           {1e9, "account 10"},
           {-1e9, "account 10"},
           {1e305, "Overflow"}});
    EXPECT_EQ(engine.Account(3, 10)->SummeryInfo()->FloatingProfitLoss(), floating);

    // 30 holds 10 lots each way: its floating figure nets out, each position's does not.
    engine.AddNewOpenPosition(5, 30, 301, EURUSD, 10, 1.1, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(5, 30, 302, EURUSD, 10, 1.1, SellType, 0, QString(), QString(), true);
    check({{9e7, ""}, {1e8, "account 30"}});
}

// A reference rate moves the figures of the positions whose profit converts through it, times
// the rate or over it, though nobody holds the rate's own symbol: it is refused for theirs. Once
// refused and back, neither it nor the converted symbol's next price is refused.
TEST_F(PriceRoad, FiguresFaultAtCountsThePositionsAReferenceRateConverts)
{
    // A pound rate of its own: account 20 holds GBPUSD, whose figures would answer first.
    enum : qint32 { EURGBP = 9, USDJPY = 10, EURJPY = 11, GBP = 12 };
    addSymbol(GBP, USD, 1.25, 1.2503);
    addSymbol(EURGBP, GBP, 0.85, 0.8502);
    addSymbol(USDJPY, USDJPY, 150, 150.02);
    addSymbol(EURJPY, USDJPY, 161, 161.02, 2);
    addClient(6, paramList({{USD}, {EURUSD}, {GBPUSD}, {AUDUSD}, {EURGBP}, {USDJPY}, {EURJPY}, {GBP}}));
    addAccount(6, 60);
    // 100 lots of EURGBP at 0.80, 1000 of EURJPY at 61.
    engine.AddNewOpenPosition(6, 60, 600, EURGBP, 100, 0.80, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(6, 60, 601, EURJPY, 1000, 61, BuyType, 0, QString(), QString(), true);
    ASSERT_TRUE(holders(GBP).isEmpty() && holders(USDJPY).isEmpty());
    struct Case
    {
        qint32 rate;
        double price, normal;
    };
    // 0.05 x 8e8 x 100 lots x 100,000 is 4e14; 100 / 0.0001 x 1000 lots x 100,000 is 1e14.
    for (const Case &c : {Case{GBP, 8e8, 1.25}, Case{USDJPY, 0.0001, 150}}) {
        SCOPED_TRACE(c.rate);
        const auto rate = symbols->Item(QString::number(c.rate));
        setPrice(c.rate, c.price, c.price);
        const std::optional<platform::Fault> fault = engine.FiguresFaultAt(*rate);
        ASSERT_TRUE(fault.has_value());
        EXPECT_TRUE(fault->message().contains(QLatin1String("account 60"))) << fault->message().toStdString();
        setPrice(c.rate, c.normal, c.normal);
        EXPECT_FALSE(engine.FiguresFaultAt(*rate));
    }
    for (const qint32 converted : {EURGBP, EURJPY}) {
        setPrice(converted, converted == EURGBP ? 0.86 : 162, converted == EURGBP ? 0.8602 : 162.02);
        EXPECT_FALSE(engine.FiguresFaultAt(*symbols->Item(QString::number(converted)))) << converted;
    }
}

// Money figures that come without a price (an account's summaries, a position's open price,
// lots or interest) are refused before they are stored when a figure of the account would leave
// MoneyBound, naming the account and the figure; what the account held stays, and a sound value
// sent next is stored.
TEST_F(PriceRoad, SummariesAndPositionsBeyondTheBoundAreRefusedBeforeTheyAreStored)
{
    const auto account = engine.Account(3, 10);
    const CSummaries &summaries = *account->SummeryInfo();
    struct SummariesCase
    {
        double deposit, netProfit, credit, marginReq;
        const char *figure;
    };
    const SummariesCase summariesCases[] = {
        {1e14, 0, 0, 0, "deposit 100000000000000"},
        {0, -1e14, 0, 0, "net profit -100000000000000"},
        {5e13, 5e13, 0, 0, "balance 100000000000000"},
        {5e13, 0, 5e13, 0, "equity 100000000000000"},
        {0, 0, 0, 1e300, "margin requirement 1E+300"},
    };
    for (const SummariesCase &c : summariesCases) {
        SCOPED_TRACE(c.figure);
        updates.clear();
        try {
            engine.UpdateAccountSummaries(3, 10, 0, c.marginReq, c.netProfit, c.deposit, c.credit, 0, false, 0);
            ADD_FAILURE() << "stored";
        } catch (const platform::Fault &fault) {
            EXPECT_EQ(fault.kind(), platform::FaultKind::Overflow);
            EXPECT_EQ(fault.message(),
                      QStringLiteral("Summaries of account 10 refused: %1 (the figures cannot hold it)").arg(c.figure));
        }
        EXPECT_TRUE(updates.empty());
        EXPECT_EQ(summaries.TotalDeposit(), 10000);
        EXPECT_EQ(summaries.MarginRequirement(), 500);
    }
    engine.UpdateAccountSummaries(3, 10, 0, 500, 0, 9e13 - 1000, 0, 0, false, 0);
    EXPECT_EQ(summaries.TotalDeposit(), 9e13 - 1000);
    EXPECT_EQ(updates.size(), 1u);
    engine.UpdateAccountSummaries(3, 10, 0, 500, 0, 10000, 100, 0, false, 0);

    // Positions: added, or an open position changed; EURUSD stands at 1.1000/1.1002.
    struct PositionCase
    {
        qint32 ticket; // 100 changes the open position, others are new
        double lots, price, interest;
        const char *figure; // the start of what the refusal names
    };
    const PositionCase positionCases[] = {
        {101, 1, 1e12, 0, "profit -9.99"},
        {101, 1e10, 1.0, 0, "profit 1"}, // 1e14
        {101, 1, 1.1, 1e14, "interest 100000000000000"},
        {100, 1, 1e12, 0, "profit -9.99"},
        {100, 1e10, 1.0, 0, "profit 1"},
        // 1e11 of profit on a deposit of 9e13 (set below for these)
        {101, 1e7, 1.0, 0, "the account's equity 90100000000100"},
        {100, 1e7, 1.0, 0, "the account's equity 90100000000100"},
    };
    const COpenPositions &positions = *account->OpenPositions();
    for (const PositionCase &c : positionCases) {
        SCOPED_TRACE(c.figure);
        if (QLatin1String(c.figure).contains(QLatin1String("equity")))
            engine.UpdateAccountSummaries(3, 10, 0, 500, 0, 9e13, 100, 0, false, 0);
        updates.clear();
        try {
            if (c.ticket == 100)
                engine.UpdateOpenPosition(3, 10, 100, c.lots, c.price, BuyType, EURUSD, c.interest, QString(), QString());
            else
                engine.AddNewOpenPosition(3, 10, c.ticket, EURUSD, c.lots, c.price, BuyType, c.interest, QString(),
                                          QString(), false);
            ADD_FAILURE() << "stored";
        } catch (const platform::Fault &fault) {
            EXPECT_EQ(fault.kind(), platform::FaultKind::Overflow);
            EXPECT_TRUE(fault.message().startsWith(
                QStringLiteral("Position %1 of account 10 refused: %2").arg(c.ticket).arg(c.figure)))
                << fault.message().toStdString();
            EXPECT_TRUE(fault.message().endsWith(QLatin1String(" (the figures cannot hold it)")));
        }
        EXPECT_TRUE(updates.empty());
        EXPECT_EQ(positions.Count(), 1);
        EXPECT_EQ(positions.Item(QStringLiteral("100"))->Price(), 1.1);
        EXPECT_EQ(positions.Item(QStringLiteral("100"))->lots(), 1);
        EXPECT_EQ(holders(EURUSD), (QStringList{"10", "20"}));
    }
    engine.UpdateAccountSummaries(3, 10, 0, 500, 0, 10000, 100, 0, false, 0);
    ASSERT_TRUE(engine.AddNewOpenPosition(3, 10, 101, EURUSD, 2, 1.09, BuyType, 0, QString(), QString(), false));
    engine.UpdateOpenPosition(3, 10, 100, 3, 1.08, BuyType, EURUSD, 0, QString(), QString());
    EXPECT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions.Item(QStringLiteral("100"))->Price(), 1.08);
    EXPECT_DOUBLE_EQ(summaries.FloatingProfitLoss(), 2 * 1000 + 3 * 2000);

    // A commission the figures cannot hold is named as the commission (1e6 a lot, 1e8 lots).
    addClient(7, paramList({{USD}, {EURUSD, QStringLiteral("2"), 1e6}}));
    addAccount(7, 70);
    try {
        engine.AddNewOpenPosition(7, 70, 700, EURUSD, 1e8, 1.1, BuyType, 0, QString(), QString(), false);
        ADD_FAILURE() << "stored";
    } catch (const platform::Fault &fault) {
        EXPECT_EQ(fault.message(),
                  QStringLiteral("Position 700 of account 70 refused: commission -100000000000000 (the figures cannot hold it)"));
    }
    EXPECT_EQ(engine.Account(7, 70)->OpenPositions()->Count(), 0);
}

TEST_F(PriceRoad, UpdateAccountSummariesStoresAndReportsOnce)
{
    const auto account = engine.Account(3, 10);
    engine.UpdateAccountSummaries(3, 10, -7, 800, 50, 20000, 300, 10, true, -2);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(account->LockLiquidate());
    const CSummaries &s = *account->SummeryInfo();
    EXPECT_DOUBLE_EQ(s.TotalCommission(), -7);
    EXPECT_DOUBLE_EQ(s.MarginRequirement(), 800);
    EXPECT_DOUBLE_EQ(s.NetProfit(), 50);
    EXPECT_DOUBLE_EQ(s.TotalDeposit(), 20000);
    EXPECT_DOUBLE_EQ(s.Credit(), 300);
    EXPECT_DOUBLE_EQ(s.PreviousMargin(), 10);
    EXPECT_DOUBLE_EQ(s.TotalInterest(), -2);
    EXPECT_DOUBLE_EQ(updates[0].balance, 20000 + 10 + 50 - 7 - 2);

    engine.UpdateAccountSummaries(3, 99, 0, 0, 0, 0, 0, 0, false, 0);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_THROW(engine.UpdateAccountSummaries(3, 10, QStringLiteral("x"), 0, 0, 0, 0, 0, false, 0),
                 platform::Fault);
    EXPECT_FALSE(account->LockLiquidate());
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(PriceRoad, RefreshListViewReportsEveryAccount)
{
    engine.RefreshListView();
    EXPECT_EQ(reported(), (std::vector<qint32>{10, 20, 30}));
}

TEST_F(PriceRoad, NodeParameterChanges)
{
    const auto node = engine.Clients()->Item(QStringLiteral("3"));
    struct Case
    {
        qint16 type;
        QString value;
        bool interest;
        LiquidationTypeEnum liqType;
        double liqPoint;
    };
    const Case cases[] = {
        {102, QStringLiteral("1"), true, EQUITY_LIQUIDATION, 0},
        {102, QStringLiteral("2"), false, EQUITY_LIQUIDATION, 0},
        {103, QStringLiteral("2"), false, MARGIN_LEVEL_LIQUIDATION, 0},
        {104, QStringLiteral("55.5"), false, MARGIN_LEVEL_LIQUIDATION, 55.5},
        {105, QStringLiteral("9"), false, MARGIN_LEVEL_LIQUIDATION, 55.5},
    };
    for (const Case &c : cases) {
        engine.ClientOneParameterChanged(3, 0, c.type, c.value);
        EXPECT_EQ(node->EnableInterest(), c.interest) << c.type;
        EXPECT_EQ(node->LiquidationType(), c.liqType) << c.type;
        EXPECT_DOUBLE_EQ(node->LiquidationPoint(), c.liqPoint) << c.type;
    }
    EXPECT_THROW(engine.ClientOneParameterChanged(3, 0, 104, QStringLiteral("lots")), platform::Fault);

    engine.setJustAccounts(true);
    engine.ClientOneParameterChanged(3, 0, 102, QStringLiteral("1"));
    engine.GeneralClientParametersChanged(3, QString(), QStringLiteral("117"), QStringLiteral("2"));
    engine.ClientParametersChanged(3, paramList({{EURUSD, QStringLiteral("9")}}), 1);
    EXPECT_FALSE(node->EnableInterest());
    EXPECT_EQ(node->CommCalcType(), ON_OPEN_TYPE);
    EXPECT_EQ(node->SymbolParam(EURUSD)->Spread().toString(), QStringLiteral("2"));
}

TEST_F(PriceRoad, CommissionOnCloseTakesEffectAtTheNextRefresh)
{
    // Commission 10 per lot, charged on close: the open buy's floating result carries it.
    engine.ClientParametersChanged(3, paramList({{EURUSD, QStringLiteral("2"), 10}}), 1);
    engine.ClientParametersChanged(3, QStringLiteral("   "), 1);
    tick(EURUSD, 1.1050, 1.1052);
    EXPECT_DOUBLE_EQ(updates[0].floating, 500);

    engine.GeneralClientParametersChanged(3, QString(), QStringLiteral("117"), QStringLiteral("2"));
    EXPECT_EQ(engine.Clients()->Item(QStringLiteral("3"))->CommCalcType(), ON_CLOSE_TYPE);
    updates.clear();
    tick(EURUSD, 1.1050, 1.1052);
    EXPECT_DOUBLE_EQ(updates[0].floating, 490);
}

TEST_F(PriceRoad, SpreadChangeTakesEffectAtTheNextPrice)
{
    // The sell of GBPUSD closes at the client ask: a 5-pip spread costs 3 pips more per lot.
    engine.ClientParametersChanged(4, paramList({{GBPUSD, QStringLiteral("5")}}), 1);
    tick(GBPUSD, 1.3000, 1.3003);
    ASSERT_EQ(reported(), std::vector<qint32>{20});
    EXPECT_DOUBLE_EQ(updates[0].floating, -100);
}

// Client parameters that would take a figure of an account holding their symbols (or symbols
// converting through them) beyond MoneyBound are refused before any of them is applied, naming
// the account and the parameters; the parameters stored before stay, and no sound price after
// them is refused. The spreads count from the bid: a sell closes at the client ask.
TEST_F(PriceRoad, ParametersTheHoldersFiguresCannotHoldAreRefusedBeforeAnyIsApplied)
{
    // Account 10 also sells EURGBP, which converts through GBPUSD; account 20 also sells AUDUSD.
    enum : qint32 { EURGBP = 5 };
    addSymbol(EURGBP, GBPUSD, 0.8500, 0.8502);
    engine.ClientParametersChanged(3, paramList({{EURGBP}}), 1);
    engine.AddNewOpenPosition(3, 10, 101, EURGBP, 1000, 0.85, SellType, 0, QString(), QString(), false);
    engine.AddNewOpenPosition(4, 20, 202, AUDUSD, 2, 0.65, SellType, 0, QString(), QString(), false);
    struct Case
    {
        const char *name;
        qint32 client;
        QString list;
        QString refusal;
    };
    const Case cases[] = {
        {"spread", 4, paramList({{EURUSD, QStringLiteral("7")}, {GBPUSD, QStringLiteral("1e14")}}),
         "Client parameters of account 20 refused: S3 spread 100000000000000"},
        {"commission", 3, paramList({{EURUSD, QStringLiteral("2"), 1e14}}),
         "Client parameters of account 10 refused: S2 commission 100000000000000"},
        {"the spread of the symbol a profit converts through", 3, paramList({{GBPUSD, QStringLiteral("1e14")}}),
         "Client parameters of account 10 refused: S3 spread 100000000000000"},
        // Each sell of account 20 keeps its cents on its own, the two together do not.
        {"the account's figures", 4,
         paramList({{GBPUSD, QStringLiteral("2.5e12")}, {AUDUSD, QStringLiteral("2.5e12")}}),
         "Client parameters of account 20 refused: S3 spread 2500000000000; S4 spread 2500000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        updates.clear();
        try {
            engine.ClientParametersChanged(c.client, c.list, 1);
            ADD_FAILURE() << "applied";
        } catch (const platform::Fault &fault) {
            EXPECT_EQ(fault.kind(), platform::FaultKind::Overflow);
            EXPECT_EQ(fault.message().toStdString(), (c.refusal + " (the figures cannot hold it)").toStdString());
        }
        const auto node = engine.Clients()->Item(QString::number(c.client));
        for (const qint32 symbol : {EURUSD, GBPUSD, AUDUSD}) {
            EXPECT_EQ(node->SymbolParam(symbol)->Spread().toString().toStdString(), "2") << symbol;
            EXPECT_EQ(node->SymbolParam(symbol)->Commission(), 0) << symbol;
        }
        for (const qint32 symbol : {EURUSD, GBPUSD, AUDUSD}) {
            updates.clear();
            tick(symbol, symbol == AUDUSD ? 0.6510 : 1.3010, symbol == AUDUSD ? 0.6512 : 1.3013);
            EXPECT_FALSE(updates.empty()) << symbol;
        }
        EXPECT_TRUE(logs.empty());
    }

    // A client whose accounts hold none of the symbols, or no position at all, takes the same
    // spread; sound parameters are taken.
    engine.ClientParametersChanged(5, paramList({{GBPUSD, QStringLiteral("1e14")}}), 1);
    EXPECT_EQ(engine.Clients()->Item(QStringLiteral("5"))->SymbolParam(GBPUSD)->Spread().toString(), "1e14");
    addTrader(8);
    addAccount(8, 80);
    engine.ClientParametersChanged(8, paramList({{GBPUSD, QStringLiteral("1e14")}}), 1);
    EXPECT_EQ(engine.Clients()->Item(QStringLiteral("8"))->SymbolParam(GBPUSD)->Spread().toString(), "1e14");
    engine.ClientParametersChanged(4, paramList({{GBPUSD, QStringLiteral("10"), 3}}), 1);
    EXPECT_EQ(engine.Clients()->Item(QStringLiteral("4"))->SymbolParam(GBPUSD)->Spread().toString(), "10");
    EXPECT_EQ(engine.Clients()->Item(QStringLiteral("4"))->SymbolParam(GBPUSD)->Commission(), 3);
}

// A load adds each position with its own figures checked, and checks the account's figures with
// them all once at its end: a load that takes them beyond MoneyBound is refused there, before
// the figures are stored or reported; a sound load is stored and reported once.
TEST_F(PriceRoad, ALoadsAccountFiguresAreCheckedOnceAtItsEnd)
{
    addTrader(6);
    const auto account = addAccount(6, 60);
    // 5e8 lots of EURUSD bought at 1.0 make 5e12 each at 1.1 (a contract of 100,000).
    for (const qint32 ticket : {600, 601})
        engine.AddNewOpenPosition(6, 60, ticket, EURUSD, 5e8, 1.0, BuyType, 0, QString(), QString(), true);
    try {
        engine.AddNewOpenPosition(6, 60, 602, EURUSD, 1e10, 1.0, BuyType, 0, QString(), QString(), true);
        ADD_FAILURE() << "stored";
    } catch (const platform::Fault &fault) {
        EXPECT_TRUE(fault.message().startsWith("Position 602 of account 60 refused: profit 1")) << fault.message().toStdString();
    }
    updates.clear();
    engine.OpenPositionsLoaded(account);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_DOUBLE_EQ(updates[0].floating, 1e13);

    for (qint32 ticket = 603; ticket <= 620; ++ticket)
        engine.AddNewOpenPosition(6, 60, ticket, EURUSD, 5e8, 1.0, BuyType, 0, QString(), QString(), true);
    updates.clear();
    try {
        engine.OpenPositionsLoaded(account);
        ADD_FAILURE() << "stored";
    } catch (const platform::Fault &fault) {
        EXPECT_EQ(fault.kind(), platform::FaultKind::Overflow);
        EXPECT_EQ(fault.message().toStdString(), "Open positions of account 60 refused: the account's floating profit or loss "
                                   "100000000000000 (the figures cannot hold it)");
    }
    EXPECT_TRUE(updates.empty());
    EXPECT_DOUBLE_EQ(account->SummeryInfo()->FloatingProfitLoss(), 1e13);

    // The end of a load of an account a listener deleted meanwhile does nothing.
    engine.DeleteAccount(6, 60);
    engine.OpenPositionsLoaded(account);
    EXPECT_TRUE(updates.empty());
}

} // namespace
} // namespace kestro::test
