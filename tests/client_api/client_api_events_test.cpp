// The API object's events: each source event of the data client, the accounts manager and the
// symbols manager raised once, and what its user sees of it.

#include "client_api/facade/client_api.h"
#include "client_api/facade/m_orders.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/client_api/event_text.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/symbol_list_row.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/client_param.h"
#include "trading/model/symbols.h"

#include <QFile>
#include <gtest/gtest.h>

#include <tuple>

namespace orbiton {
namespace {

// Every one of the 42 public events, by name, in the order raised.
class PublicEvents
{
public:
    // Connects one recorder per public event, so a single list shows which of them fired and in
    // what order.
    explicit PublicEvents(COrbitonClientAPI &api)
    {
// Stringizing the member name makes each recorded name equal to the event's own name.
#define MARVANE_LISTEN(name) add(api.name, #name)
        MARVANE_LISTEN(ServerTime);
        MARVANE_LISTEN(SessionDisconnected);
        MARVANE_LISTEN(InvalidUsernamePassword);
        MARVANE_LISTEN(ConnectionState);
        MARVANE_LISTEN(WaitingMode);
        MARVANE_LISTEN(SymbolPricesChanged);
        MARVANE_LISTEN(SymbolHighLowChanged);
        MARVANE_LISTEN(SymbolsLoaded);
        MARVANE_LISTEN(OpenPositionsLoaded);
        MARVANE_LISTEN(PendingOrdersLoaded);
        MARVANE_LISTEN(AccountHistoryReceived);
        MARVANE_LISTEN(AllDataAreLoaded);
        MARVANE_LISTEN(SummariesChanged);
        MARVANE_LISTEN(PosFloatingPLChanged);
        MARVANE_LISTEN(DeleteOpenPosition);
        MARVANE_LISTEN(UpdateOpenPosition);
        MARVANE_LISTEN(NewOpenPosition);
        MARVANE_LISTEN(NewOrderResult);
        MARVANE_LISTEN(CloseByHedgeResultReceived);
        MARVANE_LISTEN(NewLimitOrderResult);
        MARVANE_LISTEN(UpdateLimitOrderResult);
        MARVANE_LISTEN(DeleteLimitOrderResult);
        MARVANE_LISTEN(NewSLTPOrderResult);
        MARVANE_LISTEN(UpdateSLTPOrderResult);
        MARVANE_LISTEN(DeleteSLTPOrderResult);
        MARVANE_LISTEN(OpenDemoAccountResultRecieved);
        MARVANE_LISTEN(MarketOrderAccepted);
        MARVANE_LISTEN(MarketOrderRejected);
        MARVANE_LISTEN(OrderTimer);
        MARVANE_LISTEN(CloseOrderResult);
        MARVANE_LISTEN(NewPendingOrder);
        MARVANE_LISTEN(DeletePendingOrder);
        MARVANE_LISTEN(LimitOrderAccepted);
        MARVANE_LISTEN(LimitOrderCanceledNoMoney);
        MARVANE_LISTEN(LimitOrderCanceledCannotHdg);
        MARVANE_LISTEN(SlTpOrderAccepted);
        MARVANE_LISTEN(SlTpOrderCanceledNoMoney);
        MARVANE_LISTEN(DisconnectNoHandshakeMsg);
        MARVANE_LISTEN(ServerRouted);
        MARVANE_LISTEN(AcceptOrderResultRecieved);
        MARVANE_LISTEN(RejectOrderResultRecieved);
        MARVANE_LISTEN(DeliveryItemsUpdated);
#undef MARVANE_LISTEN
    }

    // Names in raising order, one per raise; listened counts the connections made, one per event.
    QStringList names;
    int listened = 0;

private:
    // Works for an event of any argument list; each new connection bumps the counter and appends
    // the event's name whenever it is raised.
    template <typename... A>
    void add(platform::Event<A...> &event, const char *name)
    {
        ++listened;
        m_links.emplace_back(std::make_shared<typename platform::Event<A...>::ScopedConnection>(
            event.connect([this, name](A...) { names << QString::fromLatin1(name); })));
    }
    // Connections of different event types are kept under one type-erased holder, so they live as
    // long as this object.
    std::vector<std::shared_ptr<void>> m_links;
};

// Raises an event with default values of its argument types.
template <typename... A>
void fire(platform::Event<A...> &event)
{
    // Value-initialised arguments are passed as lvalues, so events whose handlers take references
    // can bind to them.
    std::tuple<std::decay_t<A>...> values{};
    std::apply([&](auto &...v) { event.raise(v...); }, values);
}

// Raises source with default values and checks that target passed the very same objects.
template <typename... A>
void expectRelayed(platform::Event<A...> &source, platform::Event<A...> &target, const char *name)
{
    std::tuple<std::decay_t<A>...> values{};
    std::vector<const void *> seen;
    // For reference argument types the addresses are those of the caller's objects, so matching
    // addresses mean the target got those very objects and not copies.
    auto link = target.connect([&](A... args) { seen = {static_cast<const void *>(&args)...}; });
    std::apply([&](auto &...v) { source.raise(v...); }, values);
    const auto sent = std::apply([](auto &...v) { return std::vector<const void *>{&v...}; }, values);
    EXPECT_EQ(seen, sent) << name;
    // Disconnecting before return stops later raises from writing to the destroyed locals.
    link.disconnect();
}

// Tells the price road's owner with default values and checks that target passed the very same
// objects.
template <typename... A>
void expectToldOn(PriceRoadOwner &owner, void (PriceRoadOwner::*own)(A &...), platform::Event<A &...> &target,
                  const char *name)
{
    // Here the owner's method takes references, so the tuple holds plain values whose addresses
    // can be compared.
    std::tuple<A...> values{};
    std::vector<const void *> seen;
    auto link = target.connect([&](A &...args) { seen = {static_cast<const void *>(&args)...}; });
    std::apply([&](auto &...v) { (owner.*own)(v...); }, values);
    const auto sent = std::apply([](auto &...v) { return std::vector<const void *>{&v...}; }, values);
    EXPECT_EQ(seen, sent) << name;
    link.disconnect();
}

// Members start in declaration order: the fake runtime exists before the API that uses it, and the
// API before the listeners that connect to it.
class ClientApiEvents : public ::testing::Test
{
protected:
    CDataClient &dc() { return ClientApiProbe::dataClient(*api); }
    CAccountsManager &am() { return ClientApiProbe::accountsManager(*api); }

    testsupport::TempDataFolder home;
    testsupport::FakeRuntime fake;
    std::unique_ptr<COrbitonClientAPI> api = std::make_unique<COrbitonClientAPI>(fake.runtime());
    PublicEvents events{*api};
};

TEST_F(ClientApiEvents, AccountsManagerEventsReachTheUserAsTheyCame)
{
    // A count below 42 means an event was left out of PublicEvents.
    ASSERT_EQ(events.listened, 42);
    // Prices reach the user only while all data are loaded, as the end of this test checks.
    ClientApiProbe::setAllDataLoaded(*api, true);
#define MARVANE_RELAYED(name) expectRelayed(am().name, api->name, #name)
    // Prices and floating profits reach the user through the price road's owner, not by a direct
    // relay from the manager.
    PriceRoadOwner &road = ClientApiProbe::priceRoad(*api);
    expectToldOn(road, &PriceRoadOwner::ownSymbolPricesChanged, api->SymbolPricesChanged, "SymbolPricesChanged");
    expectToldOn(road, &PriceRoadOwner::ownPosFloatingPLChanged, api->PosFloatingPLChanged, "PosFloatingPLChanged");
    MARVANE_RELAYED(DeleteOpenPosition);
    MARVANE_RELAYED(UpdateOpenPosition);
    MARVANE_RELAYED(NewOpenPosition);
    MARVANE_RELAYED(NewOrderResult);
    MARVANE_RELAYED(CloseByHedgeResultReceived);
    MARVANE_RELAYED(NewLimitOrderResult);
    MARVANE_RELAYED(UpdateLimitOrderResult);
    MARVANE_RELAYED(DeleteLimitOrderResult);
    MARVANE_RELAYED(NewSLTPOrderResult);
    MARVANE_RELAYED(UpdateSLTPOrderResult);
    MARVANE_RELAYED(DeleteSLTPOrderResult);
    MARVANE_RELAYED(MarketOrderAccepted);
    MARVANE_RELAYED(MarketOrderRejected);
    MARVANE_RELAYED(NewPendingOrder);
    MARVANE_RELAYED(DeletePendingOrder);
    MARVANE_RELAYED(LimitOrderAccepted);
    MARVANE_RELAYED(LimitOrderCanceledNoMoney);
    MARVANE_RELAYED(LimitOrderCanceledCannotHdg);
    MARVANE_RELAYED(SlTpOrderAccepted);
    MARVANE_RELAYED(SlTpOrderCanceledNoMoney);
#undef MARVANE_RELAYED
    // Two events from the price road plus twenty relays, each raised once.
    EXPECT_EQ(events.names.size(), 22);

    // The summaries, the close results and the requote countdown are the other three of the 25
    // (tests below); the rest stay inside.
    events.names.clear();
    // None of these manager events has a public counterpart, so the list stays empty.
    fire(am().OpenPositionAdded);
    fire(am().NewPosResult);
    fire(am().ClosePosResult);
    fire(am().ChangeParamResult);
    fire(am().CreateClientResult);
    fire(am().CreateOfficeResult);
    fire(am().CreateGroupResult);
    fire(am().CreateAccountResult);
    EXPECT_EQ(events.names, QStringList());

    // Prices reach the user only while all data are loaded.
    ClientApiProbe::setAllDataLoaded(*api, false);
    // With all data marked not loaded, a manager price change is dropped.
    fire(am().SymbolPricesChanged);
    EXPECT_EQ(events.names, QStringList());
}

TEST_F(ClientApiEvents, DataClientEventsAreRelayedOrLeftAlone)
{
    QStringList args;
    api->ServerRouted.connect([&](QString &from, QString &to) { args << from << to; });
    // Only some of the eleven arguments are recorded; the rest are ignored.
    api->AcceptOrderResultRecieved.connect([&](qint32 &id, qint32 &ticket, double &price, QString &time, auto &,
                                               double &, qint32 &, QString &, qint32 &, qint32 &, qint32 &account) {
        args << QString::number(id) << QString::number(ticket) << platform::numberText(price) << time
             << QString::number(account);
    });
    dc().ServerTime.raise(QStringLiteral("12:00:00"));
    dc().DisconnectNoHandshakeMsg.raise();
    dc().ServerRouted.raise(QStringLiteral("10.0.0.1"), QStringLiteral("localhost"));
    dc().OpenDemoAccountResultRecieved.raise(qdc::GenerateDemoResultEnum(1), QStringLiteral("demo"));
    dc().RejectOrderResultRecieved.raise(5);
    dc().AcceptOrderResultRecieved.raise(9, 90, 1.25, QStringLiteral("12:00:01"), kestro::BuyType, 1, 2,
                                         QStringLiteral("OP"), 0, 7, 70);
    EXPECT_EQ(events.names, (QStringList{"ServerTime", "DisconnectNoHandshakeMsg", "ServerRouted",
                                         "OpenDemoAccountResultRecieved", "RejectOrderResultRecieved",
                                         "AcceptOrderResultRecieved"}));
    // The price comes out as "1.25" through numberText, and the account 70 is the last argument.
    EXPECT_EQ(args, (QStringList{"10.0.0.1", "localhost", "9", "90", "1.25", "12:00:01", "70"}));

    // The data client's events this object does not handle raise nothing.
    events.names.clear();
    // Raising any of these reaches no public event.
    fire(dc().TransferResultRecieved);
    fire(dc().KillOrder);
    fire(dc().DealersRecieved);
    fire(dc().AllSessionsLoaded);
    fire(dc().FloatingStatusRecieved);
    fire(dc().NewChatOrder);
    fire(dc().AcceptResultReceived);
    fire(dc().ChangeResultReceived);
    fire(dc().RejectResultReceived);
    fire(dc().NewPosResultRecieved);
    fire(dc().ChangeSymbolSettingsResultRecieved);
    fire(dc().ChangeParamResultRecieved);
    fire(dc().CreateClientResultRecieved);
    fire(dc().CreateOfficeResultRecieved);
    fire(dc().CreateGroupResultRecieved);
    fire(dc().CreateAccountResultRecieved);
    fire(dc().ClosePosResultRecieved);
    fire(dc().ReportDataReceived);
    fire(dc().TransactionLogMsg);
    fire(dc().SendSMSResultReceived);
    fire(dc().SwitchOrderResultReceived);
    fire(dc().MoneyTransResultReceived);
    fire(dc().SessionLoggedON);
    fire(dc().SessionLoggedOff);
    fire(dc().SwitchChatResultRecieved);
    EXPECT_EQ(events.names, QStringList());
}

TEST_F(ClientApiEvents, SummariesAreRoundedHalvesToEven)
{
    std::vector<double> got;
    api->SummariesChanged.connect([&](double &b, double &f, double &c, double &e, double &m, double &l, double &x) {
        got = {b, f, c, e, m, l, x};
    });
    // Six values are kept to two places and the sixth argument to four: 0.03125 lies halfway and
    // goes to the even 0.0312, just as 0.125 goes to 0.12 and 0.375 to 0.38.
    double v[7] = {0.125, 0.375, 1.005, -0.125, 2.675, 0.03125, 0.375};
    ClientApiProbe::priceRoad(*api).ownSummariesChanged(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    // Scaled in binary, 1.005 gives just below a half (100.49999...) and 2.675 exactly one (267.5).
    EXPECT_EQ(got, (std::vector<double>{0.12, 0.38, 1.0, -0.12, 2.68, 0.0312, 0.38}));
}

TEST_F(ClientApiEvents, CloseResultsAreLoggedAroundTheEvent)
{
    // A fixed clock makes every log timestamp "04-03-26 05:06:07", day first.
    fake.clock().set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QString file = home.filePath(QStringLiteral("c:/apiqrb.txt"));
    auto logText = [&] {
        // The log is read from apiqrb.txt in the temporary home folder.
        QFile f(QDir(home.path()).filePath(QStringLiteral("apiqrb.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    // The view gets a client parameter tied to symbol 3, loaded from a one-row list, so the log
    // shows 3 in the symbol field.
    COSymbol symbol; // a view of symbol 3
    testsupport::SymbolListRow row;
    row.id = QStringLiteral("3");
    auto &symbols = ClientApiProbe::symbolsManager(*api);
    ASSERT_TRUE(symbols.SymbolsRecieved(false, {row.cells()}, 1, testsupport::SymbolListRow::kColumns));
    auto param = std::make_shared<kestro::CClientParamCl>();
    param->setSymbol(symbols.Symbols()->Item(QStringLiteral("3")));
    symbol.setSymbolParam(param);

    // The values are locals because the event takes its arguments by reference.
    auto raise = [&](const QString &time, const QString &tag) {
        NewOrderResultEnum result = DoneResult;
        double price = 1.2345, lots = 0.5;
        qint16 posOrOrder = 1;
        qint32 orderID = 77, openTicket = 55;
        auto side = kestro::BuyType;
        QString serverTime = time, transTag = tag;
        am().CloseOrderResult.raise(result, price, posOrOrder, orderID, side, lots, symbol, serverTime, openTicket,
                                    transTag);
    };
    QString seenDuringEvent;
    // Reading the log from inside the handler shows what was written before the event was raised.
    auto link = api->CloseOrderResult.connect([&](auto &...) { seenDuringEvent = logText(); });
    raise(QStringLiteral("12:00:00"), QStringLiteral("x"));
    const QString line = QStringLiteral("04-03-26 05:06:07 : 1 , 1.2345 , 1 , 77 , 1 , 0.5 , 3 , 12:00:00 , 55 , x");
    // The result line is already written when listeners run; "After raising" follows only after
    // they return.
    EXPECT_EQ(seenDuringEvent, line + "\r\n");
    EXPECT_EQ(logText(), line + "\r\n04-03-26 05:06:07 : After raising\r\n");

    // A tag or time holding line breaks stays on its line.
    raise(QStringLiteral("12:00\r\n01"), QStringLiteral("x\r\n05-03-26 00:00:00 : forged"));
    EXPECT_TRUE(logText().endsWith(
        "04-03-26 05:06:07 : 1 , 1.2345 , 1 , 77 , 1 , 0.5 , 3 , 12:00  01 , 55 , x  05-03-26 00:00:00 : forged\r\n"
        "04-03-26 05:06:07 : After raising\r\n"));

    // A disabled log writes nothing; the event still comes.
    const QString before = logText();
    // With logging off, the file is left as it was while the event still reaches the user.
    api->log->setLogEnabled(false);
    events.names.clear();
    raise(QStringLiteral("12:00:00"), QStringLiteral("x"));
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(events.names, QStringList{"CloseOrderResult"});
    (void)file;
}

TEST_F(ClientApiEvents, DemoResultsHistoryAndRequoteReports)
{
    QStringList demo;
    api->OpenDemoAccountResultRecieved.connect(
        [&](qdc::GenerateDemoResultEnum &r, QString &name) { demo << QString::number(int(r)) + ":" + name; });
    for (const char *text : {"REALSVR", "ERRDEMO", "no such server"})
        ClientApiProbe::reportDemoAccountResult(*api, QString::fromLatin1(text));
    // "REALSVR" and "ERRDEMO" both give result 0 with an empty name; other text gives -1 with the
    // text itself as the name.
    EXPECT_EQ(demo, (QStringList{"0:", "0:", "-1:no such server"}));

    qsizetype historyRows = -1;
    api->AccountHistoryReceived.connect([&](QList<CAccountHistory> &rows) { historyRows = rows.size(); });
    QStringList cells(20, QStringLiteral("1"));
    // Two rows of twenty cells give two history records.
    dc().AccountHistoryRecieved.raise(false, {cells, cells}, 2, 20);
    EXPECT_EQ(historyRows, 2);

    // A requote's report: its ten fields in order and its own symbol view.
    auto view = std::make_shared<COSymbol>();
    QStringList timer;
    const COSymbol *passed = nullptr;
    api->OrderTimer.connect([&](qint32 &id, qint32 &account, kestro::OperationTypeEnum &side, double &lots,
                                COSymbol &symbol, double &oldPrice, double &newPrice, qint32 &openTicket,
                                qint16 &current, qint16 &all) {
        passed = &symbol;
        timer = QStringList{QString::number(id), QString::number(account), QString::number(side),
                            platform::numberText(lots), platform::numberText(oldPrice),
                            platform::numberText(newPrice), QString::number(openTicket),
                            QString::number(current), QString::number(all)};
    });
    // Timers come from the fake runtime.
    CMOrders orders([this] { return fake.runtime().createTimer(); });
    orders.Add(3, &am(), 1.3, 1.2, 70, 0, 2, kestro::SellType, view, 44);
    // The report passes the caller's view itself, not a copy.
    EXPECT_EQ(passed, view.get());
    // Traced from the Add call: 44 is the ID, 70 the account, the sell shows as -1, 2 the lots,
    // 1.2 the old price and 1.3 the new one; the first argument 3 appears as both the current and
    // the total count.
    EXPECT_EQ(timer, (QStringList{"44", "70", "-1", "2", "1.2", "1.3", "0", "3", "3"}));
}

TEST_F(ClientApiEvents, HighLowPricesUseTheObjectsOwnViewForSymbolsTheClientTrades)
{
    testsupport::SymbolListRow a, b;
    b.id = QStringLiteral("7");
    b.name = QStringLiteral("GBPUSD");
    auto &symbols = ClientApiProbe::symbolsManager(*api);
    // The default row has ID 2, as the lookups below show.
    ASSERT_TRUE(symbols.SymbolsRecieved(false, {a.cells(), b.cells()}, 2, testsupport::SymbolListRow::kColumns));
    // Each symbol gets a client parameter pointing back to it, which makes it one the client
    // trades.
    symbols.Symbols()->Item(QStringLiteral("2"))->setRef3(std::make_shared<kestro::CClientParamCl>());
    symbols.Symbols()->Item(QStringLiteral("7"))->setRef3(std::make_shared<kestro::CClientParamCl>());
    for (const char *key : {"2", "7"}) {
        auto param = std::static_pointer_cast<kestro::CClientParamCl>(symbols.Symbols()->Item(QString::fromLatin1(key))->Ref3());
        param->setSymbol(symbols.Symbols()->Item(QString::fromLatin1(key)));
    }
    std::vector<std::pair<const COSymbol *, qint32>> seen;
    api->SymbolHighLowChanged.connect([&](COSymbol &s) { seen.emplace_back(&s, s.ID()); });

    // Nothing is raised because all data are not yet marked loaded.
    symbols.HighLowDataReceived(QStringLiteral("2,1.3,1.1")); // before all data are loaded: nothing
    EXPECT_TRUE(seen.empty());
    ClientApiProbe::setAllDataLoaded(*api, true);
    symbols.HighLowDataReceived(QStringLiteral("2,1.31,1.1"));
    symbols.HighLowDataReceived(QStringLiteral("7,1.5,1.4"));
    // After its parameter is removed, symbol 7's next change raises nothing, leaving two events.
    symbols.Symbols()->Item(QStringLiteral("7"))->setRef3(nullptr); // no parameter for the client
    symbols.HighLowDataReceived(QStringLiteral("7,1.6,1.4"));
    ASSERT_EQ(seen.size(), 2u);
    // Both events pass the API's own high-low view; only its ID tells which symbol changed.
    EXPECT_EQ(seen[0].first, &ClientApiProbe::highLowSymbol(*api));
    EXPECT_EQ(seen[1].first, seen[0].first);
    EXPECT_EQ(seen[0].second, 2);
    EXPECT_EQ(seen[1].second, 7);
}

} // namespace
} // namespace orbiton
