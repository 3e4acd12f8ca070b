// Results of the request objects as the data client's own events, and the market-order
// acknowledgement.

#include "tests/client_api/data_client_fixture.h"
#include "tests/client_api/event_log.h"

#include "client_api/protocol/manager_reports.h"
#include "client_api/protocol/money_trans.h"
#include "platform/fault.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/chat_orders.h"

using apitest::DataClientTest;

namespace {

// A value per argument type and position, so that a relay that drops or swaps an argument shows.
template <typename T, typename V = std::remove_cvref_t<T>>
V sample(int position)
{
    // Chooses the value by the argument's type, so each position gives a distinct value: position
    // 3 yields "s3" as a QString, true as a bool (odd positions are true), 3.5 as a double, the
    // single row [r3,c] as rows, and V(13) for any other type, such as whole numbers and enums.
    if constexpr (std::is_same_v<V, QString>)
        return QStringLiteral("s%1").arg(position);
    else if constexpr (std::is_same_v<V, bool>)
        return position % 2 == 1;
    else if constexpr (std::is_same_v<V, double>)
        return position + 0.5;
    else if constexpr (std::is_same_v<V, qdc::ResultRows>) {
        // A single row of two cells whose first cell carries the position, so it logs as "[r2,c]"
        // when it is the second argument.
        qdc::ResultRows rows;
        rows.append(QStringList{QStringLiteral("r%1").arg(position), QStringLiteral("c")});
        return rows;
    }
    else
        return V(10 + position);
}

// Raises the event once with sample values at positions 1 to N, so a relay that drops, repeats or
// swaps an argument gives a different line than the source's.
template <typename... Args>
void raiseSamples(const platform::Event<Args...> &event)
{
    // The immediately called template lambda unpacks the index sequence, giving each argument its
    // own index I.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        // The values live in a tuple for the whole raise, so the event gets references to objects
        // that outlive the call; positions start at 1, not 0.
        std::tuple<std::remove_cvref_t<Args>...> values{sample<Args>(int(I) + 1)...};
        event.raise(std::get<I>(values)...);
    }(std::index_sequence_for<Args...>{});
}

using Raise = std::function<void(orbiton::CDataClient &)>;
// Builds one case: the event's name as text, the number the data client's log writes before it,
// and a raise of sample values on the client server's event of that name.
#define PLAIN(EVENT, NUMBER) {#EVENT, NUMBER, [](orbiton::CDataClient &d) { raiseSamples(d.ClientServer->EVENT); }}

// Each plain relay must reach the data client's log once, as "<number> " plus the exact line the
// client server's own log wrote for the same raise.
TEST_F(DataClientTest, EveryResultEventIsRelayed)
{
    const struct
    {
        const char *name;
        int number;
        Raise raise;
    } cases[] = {
        PLAIN(SymbolsRecieved, 12), PLAIN(DealersRecieved, 4), PLAIN(AccountsRecieved, 13),
        PLAIN(ClientsRecieved, 14), PLAIN(FloatingStatusRecieved, 15), PLAIN(PrivsRecieved, 23),
        PLAIN(TransferResultRecieved, 1), PLAIN(AcceptResultReceived, 25), PLAIN(RejectResultReceived, 27),
        PLAIN(ChangeResultReceived, 26), PLAIN(OpenPositionsRecieved, 29), PLAIN(AccountHistoryRecieved, 30),
        PLAIN(PendingOrdersRecieved, 31), PLAIN(SummariesResultReceived, 28), PLAIN(CompDataReceived, 32),
        PLAIN(NewOrderResultRecieved, 37), PLAIN(NewPosResultRecieved, 43),
        PLAIN(ChangeSymbolSettingsResultRecieved, 44), PLAIN(ChangeParamResultRecieved, 45),
        PLAIN(CreateClientResultRecieved, 46), PLAIN(CreateOfficeResultRecieved, 47),
        PLAIN(CreateGroupResultRecieved, 48), PLAIN(CreateAccountResultRecieved, 49),
        PLAIN(ClosePosResultRecieved, 50), PLAIN(CloseByHedgeResultReceived, 51),
        PLAIN(NewLimitOrderResultRecieved, 52), PLAIN(UpdateLimitOrderResultRecieved, 53),
        PLAIN(DeleteLimitOrderResultRecieved, 54), PLAIN(NewSLTPOrderResultRecieved, 55),
        PLAIN(UpdateSLTPOrderResultRecieved, 56), PLAIN(DeleteSLTPOrderResultRecieved, 57),
        PLAIN(AcceptOrderResultRecieved, 39), PLAIN(RejectOrderResultRecieved, 40),
        PLAIN(SendSMSResultReceived, 60), PLAIN(SwitchChatResultRecieved, 65), PLAIN(DeliveryItemsRecieved, 68),
    };
    // Logs the client server's own events, so its line can serve as the expected text and its
    // listen count shows that every event has a case.
    apitest::EventLog source(*dc->ClientServer);
    for (const auto &c : cases) {
        // Both logs are cleared so that only this case's raise is compared.
        log.entries.clear();
        source.entries.clear();
        c.raise(*dc);
        // Exactly one source line must exist before entries[0] is read; ASSERT stops the test
        // instead of indexing an empty list.
        ASSERT_EQ(source.entries.size(), 1) << c.name;
        // The same arguments, as the client server's own log writes them.
        EXPECT_EQ(log.entries, QStringList{QStringLiteral("%1 %2").arg(c.number).arg(source.entries[0])}) << c.name;
    }

    // The relays that differ, and the back-office objects' events.
    const struct
    {
        // The expected list is exact, and empty means no relay: VariablesRecieved loses its eighth
        // argument (positions 1 to 7 give s1|s2|s3|4.5|15|16|True); each list argument of
        // CloseOrderResultRecieved is one entry such as "s1" that reads as 0;
        // SwitchOrderResultReceived comes twice, the second time with 1 in place of 11.
        const char *name;
        Raise raise;
        QStringList expected;
    } others[] = {
        {"variables", [](auto &d) { raiseSamples(d.ClientServer->VariablesRecieved); },
         {"36 VariablesRecieved(s1|s2|s3|4.5|15|16|True)"}},
        {"close order", [](auto &d) { raiseSamples(d.ClientServer->CloseOrderResultRecieved); },
         {"42 CloseOrderResultRecieved(0|0|s3|14|15|0|0|0|0|0|s11)"}},
        {"switch order", [](auto &d) { raiseSamples(d.ClientServer->SwitchOrderResultReceived); },
         {"61 SwitchOrderResultReceived(11|12)", "61 SwitchOrderResultReceived(1|12)"}},
        {"timer expired", [](auto &d) { raiseSamples(d.ClientServer->TimerExpiredResultRecieved); }, {}},
        {"money", [](auto &d) { raiseSamples(d.MoneyTrans->MoneyTransResultReceived); },
         {"62 MoneyTransResultReceived(True)"}},
        {"sessions", [](auto &d) { raiseSamples(d.OnlineSessions->AllSessionsLoaded); }, {"11 AllSessionsLoaded()"}},
        {"report", [](auto &d) { raiseSamples(d.Reports->ReportDataReceived); },
         {"58 ReportDataReceived(True|[r2,c])"}},
    };
    // The source log is not cleared here; the back-office objects' events are not on the client
    // server, so only the data client's log counts.
    for (const auto &c : others) {
        log.entries.clear();
        c.raise(*dc);
        EXPECT_EQ(log.entries, c.expected) << c.name;
    }
    // Every event of the client server was raised once above.
    EXPECT_EQ(std::size(cases) + 4, std::size_t(source.eventsListened()));
}
#undef PLAIN

// The same switch answer is relayed twice: for 7 and 0 the second event carries 1, while -2 and -1
// come through unchanged both times; the second argument 5 never changes.
TEST_F(DataClientTest, SwitchOrderResultIsRaisedTwice)
{
    const struct
    {
        qint32 result;
        QStringList expected;
    } cases[] = {
        {7, {"61 SwitchOrderResultReceived(7|5)", "61 SwitchOrderResultReceived(1|5)"}},
        {-2, {"61 SwitchOrderResultReceived(-2|5)", "61 SwitchOrderResultReceived(-2|5)"}},
        {-1, {"61 SwitchOrderResultReceived(-1|5)", "61 SwitchOrderResultReceived(-1|5)"}},
        {0, {"61 SwitchOrderResultReceived(0|5)", "61 SwitchOrderResultReceived(1|5)"}},
    };
    for (const auto &c : cases) {
        log.entries.clear();
        dc->ClientServer->SwitchOrderResultReceived.raise(c.result, 5);
        EXPECT_EQ(log.entries, c.expected) << c.result;
    }
}

// The listener still reads the previous list; afterwards both hold the new one, also when empty.
TEST_F(DataClientTest, ServerVariablesKeepTheExceptionTokensAfterTheEvent)
{
    dc->SetExceptionTokens("1,2");
    QStringList seen;
    // The listener reads the data client's tokens while it is being told of the event, which shows
    // that they change only after the relay.
    dc->VariablesRecieved.connect([&](const QString &, const QString &, const QString &, double, qint16, qint32, bool) {
        seen << dc->ExceptionTokens();
    });
    // Taken by value from the list of C strings; the second pass checks that an empty list also
    // replaces the stored one.
    for (const QString tokens : {"102,107", ""}) {
        dc->ClientServer->VariablesRecieved.raise("g", "t", "v", 2, 3, 4, true, tokens);
        EXPECT_EQ(dc->ExceptionTokens(), tokens);
        EXPECT_EQ(session().ExceptionTokens(), tokens);
    }
    EXPECT_EQ(seen, QStringList({"1,2", "102,107"}));
    // The relayed line keeps only the first seven arguments; the eighth, the tokens, is stored and
    // not relayed.
    EXPECT_EQ(log.entries.last(), "36 VariablesRecieved(g|t|v|2|3|4|True)");
}

// Each Ret entry gives one event, with the same entry of each other list and the two whole numbers
// 12 and 34 passed as they are.
TEST_F(DataClientTest, CloseOrderResultIsOneEventPerEntry)
{
    // The eight comma-separated lists in the order the event takes them.
    struct Lists
    {
        QString ret, kind, date, ticket, lots, side, price, symbol;
    };
    const struct
    {
        const char *what;
        Lists lists;
        QStringList expected;
        bool faults;
    } cases[] = {
        {"no entries", {"", "1,2", "d", "1", "1", "1", "1", "1"}, {}, false},
        {"two entries",
         {"1,1", "1,2", "d1,d2", "100,101", "0.5,1", "1,-1", "1.25,1.3", "3,4"},
         {"42 CloseOrderResultRecieved(1|1|d1|12|34|100|0.5|1|1.25|3|tag)",
          "42 CloseOrderResultRecieved(1|2|d2|12|34|101|1|-1|1.3|4|tag)"},
         false},
        {"lenient numbers",
         {"5abc", "2.5", "x", "t", "y", "3.5", "p", "1e2"},
         {"42 CloseOrderResultRecieved(5|2|x|12|34|0|0|4|0|100|tag)"},
         false},
        {"an empty entry", {"1,,2", "1,,1", "a,,c", "1,,1", "1,,1", "1,,1", "1,,1", "1,,1"},
         {"42 CloseOrderResultRecieved(1|1|a|12|34|1|1|1|1|1|tag)",
          "42 CloseOrderResultRecieved(0|0||12|34|0|0|0|0|0|tag)",
          "42 CloseOrderResultRecieved(2|1|c|12|34|1|1|1|1|1|tag)"},
         false},
        {"a list shorter than Ret",
         {"1,1", "1,1", "d1,d2", "100", "1,1", "1,1", "1,1", "1,1"},
         {"42 CloseOrderResultRecieved(1|1|d1|12|34|100|1|1|1|1|tag)"},
         true},
        {"a number out of range", {"1", "99999", "d", "1", "1", "1", "1", "1"}, {}, true},
    };
    // The fault is caught per case, so both the events written before it and whether it came can
    // be checked.
    for (const auto &c : cases) {
        log.entries.clear();
        const Lists &l = c.lists;
        bool faulted = false;
        try {
            // With "two entries", the second event takes the second entry of each list: 1, 2, d2,
            // 101, 1, -1, 1.3 and 4.
            dc->ClientServer->CloseOrderResultRecieved.raise(l.ret, l.kind, l.date, 12, 34, l.ticket, l.lots, l.side,
                                                             l.price, l.symbol, "tag");
        } catch (const platform::Fault &) {
            faulted = true;
        }
        // The cases show how entries are read: an empty Ret gives no event, however long the other
        // lists are; "5abc" reads 5, "2.5" as a kind reads 2, "3.5" as a side 4, "1e2" 100, text
        // 0; an empty entry gives zeros and an empty date; a list shorter than Ret faults after
        // the events before it; "99999" as a kind faults before any event.
        EXPECT_EQ(log.entries, c.expected) << c.what;
        EXPECT_EQ(faulted, c.faults) << c.what;
    }
}

// Counting the entries in 16 bits would fail past 32,767 and drop the session.
TEST_F(DataClientTest, CloseOrderResultWithManyEntries)
{
    // 40,000 entries, past the 32,767 a qint16 can hold.
    QStringList ones(40000, QStringLiteral("1"));
    const QString list = ones.join(',');
    int events = 0;
    dc->CloseOrderResultRecieved.connect([&](qint32, qint16, const QString &, qint32, qint32, qint32, double,
                                             kestro::OperationTypeEnum, double, qint32, const QString &) { ++events; });
    // Every list has the same 40,000 entries, so only the count can fail.
    dc->ClientServer->CloseOrderResultRecieved.raise(list, list, list, 1, 2, list, list, list, list, list, "t");
    EXPECT_EQ(events, 40000);
}

// A close-order answer over the session: a short list faults, the session drops and logs in again.
TEST_F(DataClientTest, AShortCloseOrderAnswerDropsTheSession)
{
    logIn();
    // Two tickets are asked for, so the answer's ticket list "100" below is one entry short of its
    // Ret list "1,1".
    dc->ClientServer->CloseOrder(12, 34, "100,101", "3,3", "1.1,1.1", "1,1", "1,1", 12, 100, "t", "q", "tag");
    serverSends(qdg::RESULT_TOKEN, {"1,1", "1,1", "d1,d2", "12", "34", "100", "1,1", "1,1", "1.1,1.1", "3,3", "tag"});
    // The first entry is relayed before the fault on the second.
    EXPECT_EQ(log.entries.filter("CloseOrder").size(), 1);
    expectLoginAgain();
}

// An acknowledgement goes out while an earlier request still waits for its answer, instead of
// queuing behind it.
TEST_F(DataClientTest, MarketOrderAcknowledgementLeavesAtOnce)
{
    logIn();
    // Sent first, so the acknowledgements are the second and third messages.
    dc->ClientServer->GetClients(3); // outstanding: its answer has not come
    ASSERT_EQ(conn->sent.size(), 1);
    // With no order, the order parameter is -1; with an order, it is the order's ID, 4321 here,
    // and the first parameter 12 is the logged-in user.
    dc->MarketOrderReceived();
    auto order = std::make_shared<kestro::CChatOrder>();
    order->setID(4321);
    dc->MarketOrderReceived(order);
    ASSERT_EQ(conn->sent.size(), 3);
    EXPECT_EQ(sentWithToken(kestro::MARKET_ORDER_RECIEVED_TOKEN), 2);
    EXPECT_EQ(sentParameters(1), QStringList({"12", "-1"}));
    EXPECT_EQ(sentParameters(2), QStringList({"12", "4321"}));

    // Logged off, the session refuses it: nothing leaves, nothing fails.
    dc->Disconnect();
    conn->sent.clear();
    int refused = 0;
    // Counts the session's refusal, which is how a logged-off call shows without a fault.
    session().NotConnected.connect([&] { ++refused; });
    dc->MarketOrderReceived(order);
    EXPECT_TRUE(conn->sent.isEmpty());
    EXPECT_EQ(refused, 1);
}

} // namespace
