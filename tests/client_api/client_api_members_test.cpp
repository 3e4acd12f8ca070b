// The API object's public members: what they answer without a selected account, the members
// that work on their own, and the delivery items attached from the server's rows.

#include "client_api/facade/client_api.h"
#include "client_api/protocol/data_client.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/symbol_list_row.h"
#include "trading/infrastructure/global_var.h"
#include "trading/model/delivery_items.h"
#include "trading/model/symbols.h"

#include <gtest/gtest.h>

#include <functional>

namespace orbiton {
namespace {

// Every test gets a fresh API object on a fake runtime with no login, so no account is selected
// and no connection is open.
class ClientApiMembers : public ::testing::Test
{
protected:
    CDataClient &dc() { return ClientApiProbe::dataClient(*api); }

    testsupport::FakeRuntime fake;
    std::unique_ptr<COrbitonClientAPI> api = std::make_unique<COrbitonClientAPI>(fake.runtime());
};

// Lookups that return a pointer are folded to 1 or 0, so every member's answer fits one double for
// comparison.
struct NoAccountCase
{
    const char *member;
    std::function<double(COrbitonClientAPI &)> call;
    double expected;
};

class NoAccount : public ClientApiMembers, public ::testing::WithParamInterface<NoAccountCase>
{
};

const auto kBuy = kestro::BuyType;

// With no selected account, the counts and the price, amount, commission, offset and spread
// queries answer -1, the pointer lookups find nothing, and each listed order request answers 3.
INSTANTIATE_TEST_SUITE_P(
    Members, NoAccount,
    ::testing::Values(
        NoAccountCase{"OpenPositionsCount", [](COrbitonClientAPI &a) { return a.OpenPositionsCount(); }, -1},
        NoAccountCase{"OrdersCount", [](COrbitonClientAPI &a) { return a.OrdersCount(); }, -1},
        NoAccountCase{"SymbolByIndex", [](COrbitonClientAPI &a) { return a.SymbolByIndex(1) ? 1 : 0; }, 0},
        NoAccountCase{"SymbolByID", [](COrbitonClientAPI &a) { return a.SymbolByID(2) ? 1 : 0; }, 0},
        NoAccountCase{"SymbolByName", [](COrbitonClientAPI &a) { return a.SymbolByName("EURUSD") ? 1 : 0; }, 0},
        NoAccountCase{"OpenPositionByIndex", [](COrbitonClientAPI &a) { return a.OpenPositionByIndex(1) ? 1 : 0; }, 0},
        NoAccountCase{"OpenPositionByTicket", [](COrbitonClientAPI &a) { return a.OpenPositionByTicket(5) ? 1 : 0; }, 0},
        NoAccountCase{"OrderByIndex", [](COrbitonClientAPI &a) { return a.OrderByIndex(1) ? 1 : 0; }, 0},
        NoAccountCase{"OrderByID", [](COrbitonClientAPI &a) { return a.OrderByID(5) ? 1 : 0; }, 0},
        NoAccountCase{"NewMarketOrder", [](COrbitonClientAPI &a) { return a.NewMarketOrder(kBuy, 2, 1); }, 3},
        NoAccountCase{"NewLimitOrder", [](COrbitonClientAPI &a) { return a.NewLimitOrder(kBuy, 2, 1, 1.1); }, 3},
        NoAccountCase{"UpdateLimitOrder", [](COrbitonClientAPI &a) { return a.UpdateLimitOrder(5, 1, 1.1); }, 3},
        NoAccountCase{"DeleteLimitOrder", [](COrbitonClientAPI &a) { return a.DeleteLimitOrder("5", ""); }, 3},
        NoAccountCase{"CloseMarketOrder", [](COrbitonClientAPI &a) { return a.CloseMarketOrder("5", "1", ""); }, 3},
        NoAccountCase{"NewSLTPOrder", [](COrbitonClientAPI &a) { return a.NewSLTPOrder(5, 1, 1.0); }, 3},
        NoAccountCase{"UpdateSLTPOrder", [](COrbitonClientAPI &a) { return a.UpdateSLTPOrder(5, 1, 1.0); }, 3},
        NoAccountCase{"DeleteSLTPOrder", [](COrbitonClientAPI &a) { return a.DeleteSLTPOrder("5", ""); }, 3},
        NoAccountCase{"LimitPrice", [](COrbitonClientAPI &a) { return a.LimitPrice(kBuy, 2); }, -1},
        NoAccountCase{"SlTpPrice", [](COrbitonClientAPI &a) { return a.SlTpPrice(kBuy, 2, "SL", 1.1); }, -1},
        NoAccountCase{"MinimumAmount", [](COrbitonClientAPI &a) { return a.MinimumAmount(2); }, -1},
        NoAccountCase{"MaximumAmount", [](COrbitonClientAPI &a) { return a.MaximumAmount(2); }, -1},
        NoAccountCase{"Commission", [](COrbitonClientAPI &a) { return a.Commission(2); }, -1},
        NoAccountCase{"LimitOffset", [](COrbitonClientAPI &a) { return a.LimitOffset(2); }, -1},
        NoAccountCase{"StopOffset", [](COrbitonClientAPI &a) { return a.StopOffset(2); }, -1},
        NoAccountCase{"Spread", [](COrbitonClientAPI &a) { return a.Spread(2).toDouble(); }, -1}),
    [](const auto &info) { return std::string(info.param.member); });

TEST_P(NoAccount, AnswersAsWithoutASelection)
{
    // A symbol list is loaded: the answers come from the missing selection, not an empty table.
    testsupport::SymbolListRow row;
    // A single default row at the helper's column count is enough to give the symbol table
    // content.
    ASSERT_TRUE(ClientApiProbe::symbolsManager(*api).SymbolsRecieved(false, {row.cells()}, 1,
                                                                       testsupport::SymbolListRow::kColumns));
    EXPECT_EQ(GetParam().call(*api), GetParam().expected);
}

TEST_F(ClientApiMembers, OwnMembersAndSessionValues)
{
    // The library's own version is 10.5.2 before any session exists.
    EXPECT_EQ(api->Release(), 10);
    EXPECT_EQ(api->Version(), 5);
    EXPECT_EQ(api->Patch(), 2);
    // With no variables read, the server offset is 0.
    EXPECT_EQ(api->ServerGMTOffset(), 0);
    // The ninth comma field of the variables text becomes the server GMT offset, here 3.5.
    ClientApiProbe::globalVar(*api).SetValues(QStringLiteral("0,0,0,0,0,0,0,0,3.5"));
    EXPECT_EQ(api->ServerGMTOffset(), 3.5);

    api->SetLoginInfo(QStringLiteral("joe"), QStringLiteral("pw"), QStringLiteral("10.0.0.1"), 4401);
    // The port written into the data client after SetLoginInfo is the one ServerPort rounds:
    // 4401.5 becomes 4402.
    dc().SetServerPort(4401.5);
    EXPECT_EQ(api->ServerPort(), 4402); // halves to even
    dc().SetServerAddress(QStringLiteral("localhost")); // as a re-route leaves it
    // ServerIP reads the data client's current address, not the address given to SetLoginInfo.
    EXPECT_EQ(api->ServerIP(), "localhost");
    EXPECT_EQ(api->LoginUsername(), "joe");
    EXPECT_EQ(api->LoginPassword(), "pw");

    // Nothing to send while logged off; the demo account is never asked for.
    int demoResults = 0;
    // Counts any demo-account result, so the check below can show that none was reported.
    api->OpenDemoAccountResultRecieved.connect([&](auto &, auto &) { ++demoResults; });
    api->OpenDemoAccount("1.2.3.4", 1, "a", "e", "n", "m", "c", 100, "p");
    // While logged off, the delivery-items request answers NoPrivilegeResult and sends nothing.
    EXPECT_EQ(api->RequestDeliveryItems(), NoPrivilegeResult);
    // No fake connection was asked to connect or given a message.
    for (size_t i = 0; i < fake.connectionCount(); ++i) {
        EXPECT_EQ(fake.connection(i)->connectCalls, 0);
        EXPECT_TRUE(fake.connection(i)->sent.isEmpty());
    }
    EXPECT_EQ(demoResults, 0);
}

// The 32769 symbols exceed the 32767 a qint16 can hold, and SymbolsCount must still report all of
// them. Each row gets its own id and the name "S" followed by that id, so no two rows share an id
// or a name.
TEST_F(ClientApiMembers, SymbolsAreCountedPastASixteenBitNumber)
{
    qdc::ResultRows rows;
    testsupport::SymbolListRow row;
    for (int id = 1; id <= 32769; ++id) {
        row.id = QString::number(id);
        row.name = QStringLiteral("S") + row.id;
        rows << row.cells();
    }
    // Only the column count is passed as qint16; the row count goes in as qint32.
    ASSERT_TRUE(ClientApiProbe::symbolsManager(*api).SymbolsRecieved(false, rows, qint32(rows.size()),
                                                                       testsupport::SymbolListRow::kColumns));
    EXPECT_EQ(api->SymbolsCount(), 32769);
}

TEST_F(ClientApiMembers, DeliveryRowsAttachToTheirSymbolsFirstRowOfAnIdWins)
{
    // Symbols 7 and 8 exist and 9 does not. Renaming eight to GBPUSD keeps the two symbol names
    // distinct.
    testsupport::SymbolListRow seven, eight;
    seven.id = QStringLiteral("7");
    eight.id = QStringLiteral("8");
    eight.name = QStringLiteral("GBPUSD");
    ASSERT_TRUE(ClientApiProbe::symbolsManager(*api).SymbolsRecieved(false, {seven.cells(), eight.cells()}, 2,
                                                                       testsupport::SymbolListRow::kColumns));
    int updates = 0;
    api->DeliveryItemsUpdated.connect([&] { ++updates; });
    // Row layout: symbol id, item id, image, name, description, weight 2.5 and enabled flag, seven
    // cells in all.
    auto row = [](const char *symbol, const char *id, const char *name, const char *enabled) {
        return QStringList{symbol, id, "img", name, "desc", "2.5", enabled};
    };
    // Trace of the five rows: A "first" is taken, A "second" is dropped as a repeated id, B is
    // dropped because symbol 9 is unknown, C is taken, and D is dropped as disabled. That leaves
    // two items on symbol 7.
    dc().DeliveryItemsRecieved.raise(false,
                                     {row("7", "A", "first", "1"), row("7", "A", "second", "1"),
                                      row("9", "B", "unknown", "1"), row("7", "C", "third", "1"),
                                      row("7", "D", "off", "0")},
                                     5, 7);
    // One update event is raised for the whole answer, not one per row.
    EXPECT_EQ(updates, 1);
    const auto set = api->GetDeliveryItems(7);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->Item(QStringLiteral("A"))->Name(), "first");
    EXPECT_EQ(set->Item(QStringLiteral("C"))->Weight(), 2.5);
    // Symbol 8 exists but got no rows, so it has no set.
    EXPECT_FALSE(api->GetDeliveryItems(8)); // no set
    EXPECT_FALSE(api->GetDeliveryItems(9)); // unknown

    // A later answer adds to the set and never removes from it.
    dc().DeliveryItemsRecieved.raise(false, {row("7", "A", "changed", "0"), row("7", "E", "new", "1")}, 2, 7);
    EXPECT_EQ(updates, 2);
    // The same set object is kept, so anything holding it sees the added item.
    EXPECT_EQ(api->GetDeliveryItems(7), set);
    EXPECT_EQ(set->Count(), 3);
    EXPECT_EQ(set->Item(QStringLiteral("A"))->Name(), "first");

    // A row too short to read faults to the session; the rows before it stay.
    EXPECT_THROW(dc().DeliveryItemsRecieved.raise(false, {row("8", "F", "f", "1"), {"8", "G"}}, 2, 7),
                 platform::Fault);
    // F, read before the short row, stays attached to symbol 8.
    ASSERT_TRUE(api->GetDeliveryItems(8));
    EXPECT_EQ(api->GetDeliveryItems(8)->Count(), 1);
}

} // namespace
} // namespace orbiton
