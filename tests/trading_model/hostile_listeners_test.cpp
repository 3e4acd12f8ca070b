// Listeners that tear the book down from inside an event: every loop of the engine that raises
// an event per item is run once for every event it raises and every hostile action, with the
// action taken at that event. Each run must end without a sanitizer report, either finished or
// with a platform::Fault to its caller, and leave a book that is consistent and takes a
// further price change.

#include "../support/engine_events.h"
#include "../support/manual_clock.h"
#include "engine_fixture.h"
#include "trading/model/alerts.h"
#include "trading/model/client_refs.h"

#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <optional>

namespace kestro::test {
namespace {

enum class Action { None, DeleteAccount, DeleteClient, Unload, ReloadSymbols };

const char *actionName(Action a)
{
    switch (a) {
    case Action::None:
        return "none";
    case Action::DeleteAccount:
        return "delete the account";
    case Action::DeleteClient:
        return "delete its client";
    case Action::Unload:
        return "unload";
    case Action::ReloadSymbols:
        return "clear and add the symbols again";
    }
    return "";
}

// A server-side book of four nodes (6 is a child of 3), one account each, positions on an open
// and a closed market, orders and alerts that every price hits, equity below the liquidation
// point and interest enabled: every loop of the engine has several items to walk.
class HostileBook
{
public:
    enum : qint32 { USD = 1, EURUSD = 2, GBPUSD = 3, GOLD = 5 };

    explicit HostileBook(ExecutionModeEnum mode)
    {
        engine.InitializeNeededData(symbols, mode);
        addSymbols();
        for (qint32 id : {3, 4, 5, 6})
            addNode(id, id == 6 ? QVariant(3) : QVariant::fromValue(nullptr));
        for (qint32 id : {3, 4, 5, 6}) {
            const qint32 account = id * 10;
            engine.AddNewAccount(id, account, 1, 0, 0, 500, 0, 1000, 0, 0, 0, 0, false, false, true);
            const qint32 ticket = id * 100;
            engine.AddNewOpenPosition(id, account, ticket, EURUSD, 1, 1.5, BuyType, 0, QString(), QString(), true);
            engine.AddNewOpenPosition(id, account, ticket + 1, EURUSD, 1, 1.5, BuyType, 0, QString(), QString(), true);
            engine.AddNewOpenPosition(id, account, ticket + 2, GBPUSD, 1, 1.5, BuyType, 0, QString(), QString(), true);
            engine.AddNewOpenPosition(id, account, ticket + 3, GOLD, 1, 1.5, BuyType, 0, QString(), QString(), true);
            engine.AddNewOrder(id, account, ticket + 10, LimitOrdersType, BuyType, 0, 1, EURUSD, 9, -1, -1, 0, 0,
                               QDateTime(), QString());
            engine.AddNewOrder(id, account, ticket + 11, SlTpType, SellType, ticket, 1, EURUSD, 0, 9, 0.5, 0, 0,
                               QDateTime(), QString());
            engine.AddNewAlert(id, ticket + 20, EURUSD, BID_GREATER, 0.1, SoundAlertType, true);
            engine.AddNewAlert(id, ticket + 21, EURUSD, ASK_GREATER, 0.1, SoundAlertType, true);
        }
        listenToAll();
    }

    void addSymbols()
    {
        addSymbol(USD, 1, 1, false);
        addSymbol(EURUSD, 1.1, 1.1002, false);
        addSymbol(GBPUSD, 1.3, 1.3003, false);
        addSymbol(GOLD, 1.2, 1.2004, true);
    }

    void addSymbol(qint32 id, double bid, double ask, bool closed)
    {
        const QString t = QStringLiteral("00:00");
        const auto symbol = engine.NewSymbol(
            1, 1, 1, 1000, QStringLiteral("04/03/2026 12:15:30"), 0, 0, bid, ask, true, true, USD, -4, symbol_type,
            QStringLiteral("S%1").arg(id), id, QStringLiteral("SUNDAY"), QStringLiteral("22:00"),
            QStringLiteral("SATURDAY"), t, QVariant::fromValue(nullptr), t, QVariant::fromValue(nullptr), t,
            QVariant::fromValue(nullptr), t, closed, QString(), false, 1, 1, false, false, 0, 0, QString(), false, 60,
            FromBidSpread, QString(), 0, 0);
        EXPECT_TRUE(symbol) << "symbol " << id;
    }

    void addNode(qint32 id, const QVariant &parent)
    {
        const auto node = engine.AddNewClient(id, paramList({{USD}, {EURUSD}, {GBPUSD}, {GOLD}}), parent, CLIENT_TYPE,
                                              true, EQUITY_LIQUIDATION, 1e9, QStringLiteral("F"), QString(),
                                              QString(), QStringLiteral("L"), QStringLiteral("u%1").arg(id), 1,
                                              ON_OPEN_TYPE);
        ASSERT_TRUE(node);
        node->setParamsLoaded(true);
    }

    void tick(qint32 id, double bid, double ask)
    {
        const auto symbol = symbols->Item(QString::number(id));
        symbol->setBid(bid);
        symbol->setAsk(ask);
        engine.DealWithChangedSymbolPrices(symbol);
    }

    // Every event of the engine, and the summaries' own event of each account, counts; the
    // armed action runs at the event whose number is `trigger`, on the account (or node) that
    // event names, else on the first account of the book.
    void listenToAll()
    {
        testsupport::listenToEveryEvent(
            engine, [this](qint32 client, qint32 account) { onEvent(client, account); },
            [this] { onEvent(std::nullopt, std::nullopt); });
        for (const auto &node : engine.Clients()->NewEnum()) {
            for (const auto &account : node->Accounts()->NewEnum()) {
                const qint32 c = account->ClientID();
                const qint32 a = account->AccountID();
                account->SummeryInfo()->DataChanged.connect([=, this] { onEvent(c, a); });
            }
        }
    }

    void onEvent(std::optional<qint32> client, std::optional<qint32> account)
    {
        ++events;
        if (events != trigger || action == Action::None)
            return;
        if (!client) {
            const auto first = engine.Clients()->Item(1);
            const auto firstAccount = first ? first->Accounts()->Item(1) : nullptr;
            if (!firstAccount)
                return;
            client = firstAccount->ClientID();
            account = firstAccount->AccountID();
        }
        acted = true;
        switch (action) {
        case Action::None:
            break;
        case Action::DeleteAccount:
            engine.DeleteAccount(*client, *account);
            break;
        case Action::DeleteClient:
            engine.DeleteClient(*client);
            break;
        case Action::Unload:
            engine.Unload();
            break;
        case Action::ReloadSymbols:
            symbols->ClearSymbols();
            addSymbols();
            reloaded = true;
            break;
        }
    }

    // The book after the run: counts agree, every listed account and node is whole, each
    // symbol's index names exactly live accounts of the book and every holder of a position
    // on it, and a further price change of every symbol goes through.
    void expectConsistent()
    {
        action = Action::None;
        if (reloaded)
            engine.RefreshSymbols(symbols); // what the owner does after loading a symbol list
        qint32 counted = 0;
        for (const auto &node : engine.Clients()->NewEnum()) {
            EXPECT_FALSE(node->isReleased());
            for (const auto &account : node->Accounts()->NewEnum()) {
                ++counted;
                EXPECT_FALSE(account->isReleased());
                EXPECT_EQ(account->Client(), node);
                EXPECT_EQ(engine.Account(node->ClientID(), account->AccountID()), account);
                for (const auto &position : account->OpenPositions()->NewEnum()) {
                    const qint32 symbolId = position->SymbolParam()->Symbol()->ID();
                    EXPECT_EQ(position->SymbolParam()->Symbol(), symbols->Item(QString::number(symbolId)));
                    EXPECT_TRUE(indexOf(symbolId)->AccountsHavePositions()->Item(account->IndexKey()))
                        << "account " << account->AccountID() << " missing from the index of " << symbolId;
                }
            }
        }
        EXPECT_EQ(engine.AccountsCount(), counted);
        for (const auto &symbol : symbols->Items()) {
            for (const auto &set : {indexOf(symbol->ID())->AccountsHavePositions(),
                                    indexOf(symbol->ID())->AccountsHaveOrders()}) {
                for (const auto &ref : set->NewEnum()) {
                    const auto account = ref->Account();
                    ASSERT_TRUE(account);
                    EXPECT_EQ(engine.Account(account->ClientID(), account->AccountID()), account);
                }
            }
        }
        for (qint32 id : {EURUSD, GBPUSD, GOLD})
            EXPECT_NO_THROW(tick(id, 1.01, 1.0102)) << "symbol " << id;
    }

    std::shared_ptr<CCurAccount> indexOf(qint32 symbol) const
    {
        return symbols->Item(QString::number(symbol))->Ref1();
    }

    std::shared_ptr<testsupport::ManualClock> clock =
        std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    std::shared_ptr<CSymbols> symbols = std::make_shared<CSymbols>(clock);
    CAccountsTransactions engine{clock};
    Action action = Action::None;
    int trigger = 0;
    int events = 0;
    bool acted = false;
    bool reloaded = false;
};

struct Loop
{
    const char *name;
    ExecutionModeEnum mode;
    std::function<void(HostileBook &)> run;
    bool staleArguments = false; // a later call is handed objects an earlier event may delete
};

const Loop loops[] = {
    {"client-side price road", CLIENT_SIDE_EXECUTION, [](HostileBook &b) { b.tick(HostileBook::EURUSD, 1.1, 1.1002); }},
    {"server-side price road: hits, summaries, liquidation", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.tick(HostileBook::EURUSD, 1.1, 1.1002); }},
    {"server-side price road of a closed market", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.tick(HostileBook::GOLD, 1.1, 1.1002); }},
    {"summaries update and its liquidation check", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.engine.UpdateAccountSummaries(3, 30, 0, 500, 0, 900, 0, 0, false, 0); }},
    {"interest run", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.engine.CalculateInterest(HostileBook::EURUSD, 1, 3650, 3650, 365); }},
    {"order arriving hit", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) {
         b.engine.AddNewOrder(3, 30, 77, SlTpType, SellType, 300, 1, HostileBook::EURUSD, 0, 0.9, 1.3, 11, 0,
                              QDateTime(), QString());
     }},
    {"direct order and alert checks", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) {
         const auto node = b.engine.Clients()->Item(QStringLiteral("3"));
         const auto param = node->SymbolParam(HostileBook::EURUSD);
         b.engine.CheckOrdersHit(node->Accounts()->Item(1), param);
         b.engine.CheckAlertsHit(node, param);
     },
     true},
    {"position removal and its orders", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.engine.DeleteOpenPosition(3, 30, 300); }},
    {"position update to no lots", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) {
         b.engine.UpdateOpenPosition(3, 30, 300, 0, 0, BuyType, HostileBook::EURUSD, 0, QString(), QString());
     }},
    {"position row adding a position", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) {
         CGenerals generals;
         b.engine.DefineOpenPosRow(3, 30, 399,
                                   generals.PosRowString(3, 30, 399, QStringLiteral("01/02/2024 10:00:00"), 1, 1.2,
                                                         HostileBook::EURUSD, QVariant(), QVariant(), 1, 0, 1,
                                                         QStringLiteral("S"), 0, QString(), QString()));
     }},
    {"closing all positions", SERVER_SIDE_EXECUTION, [](HostileBook &b) { b.engine.CloseAllPositions(3, 30); }},
    {"list view refresh", SERVER_SIDE_EXECUTION, [](HostileBook &b) { b.engine.RefreshListView(); }},
    {"deleting a client with a child", SERVER_SIDE_EXECUTION, [](HostileBook &b) { b.engine.DeleteClient(3); }},
    {"adding an account", SERVER_SIDE_EXECUTION,
     [](HostileBook &b) { b.engine.AddNewAccount(4, 41, 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, false, false, false); }},
};

class HostileListeners : public testing::TestWithParam<size_t>
{
};

TEST_P(HostileListeners, LoopSurvivesEveryActionAtEveryEvent)
{
    const Loop &loop = loops[GetParam()];
    int quietEvents = 0;
    {
        HostileBook quiet(loop.mode);
        quiet.events = 0;
        loop.run(quiet);
        quietEvents = quiet.events;
    }
    ASSERT_GT(quietEvents, 0) << loop.name << " raises nothing";
    for (const Action action : {Action::DeleteAccount, Action::DeleteClient, Action::Unload, Action::ReloadSymbols}) {
        for (int k = 1; k <= quietEvents; ++k) {
            SCOPED_TRACE(testing::Message() << loop.name << ": " << actionName(action) << " at event " << k);
            HostileBook book(loop.mode);
            book.events = 0;
            book.action = action;
            book.trigger = k;
            try {
                loop.run(book);
            } catch (const platform::Fault &fault) {
                // A loop may stop with a fault where the listener left it objects it cannot use:
                // positions priced on symbols the reload released, or arguments of a later call
                // that the listener deleted. Deleting and unloading alone never make it fail.
                if (action != Action::ReloadSymbols && !loop.staleArguments)
                    ADD_FAILURE() << "the loop failed: " << fault.message().toStdString();
            }
            book.expectConsistent();
            if (HasFailure())
                break; // the first failing event of an action says enough
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, HostileListeners, testing::Range(size_t(0), std::size(loops)),
                         [](const testing::TestParamInfo<size_t> &info) {
                             std::string name = loops[info.param].name;
                             std::string id;
                             bool upper = true;
                             for (char c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     id += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             return id;
                         });

} // namespace
} // namespace kestro::test
