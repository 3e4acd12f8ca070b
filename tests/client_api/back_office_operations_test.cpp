// The accounts manager's back-office operations: each operation's checks in their order (a
// refusal sends nothing), the request a passing call hands on, and the answer handlers that
// update the client tree.

#include "client_api/protocol/manager_reports.h"
#include "tests/client_api/order_book_fixture.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/delivery_items.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

namespace {

using namespace orbiton;
using apitest::OrderBookTest;

// Fixture for the back-office tests: it routes report requests into the shared recorder and adds
// two office levels, so the tree runs 7 under 8, 8 under 9 and 9 under 10.
class BackOfficeTest : public OrderBookTest
{
protected:
    BackOfficeTest()
    {
        // Report requests go to the same recorder the tests read, so RequestReport can be compared
        // with a reference CManagerReports request further down.
        dc->Reports->SetEventManager(recorder.eventManager());
        // Offices 9 below 8 and 10 below 9.
        model().AddNewClient(9, "", 8, kestro::OFFICE_TYPE, false, kestro::EQUITY_LIQUIDATION, 0, "Nine", "", "", "",
                             "nine", 1, kestro::ON_CLOSE_TYPE);
        // Office 10 uses ON_OPEN_TYPE while office 9 uses ON_CLOSE_TYPE, so the office created
        // under 10 later shows that a new node copies its own parent's commission type.
        model().AddNewClient(10, "", 9, kestro::OFFICE_TYPE, false, kestro::EQUITY_LIQUIDATION, 0, "Ten", "", "", "",
                             "ten", 1, kestro::ON_OPEN_TYPE);
    }

    // One refusal case: a setup that breaks a single precondition, the call to run, and the result
    // code the call must return.
    struct Row
    {
        // Appended to every failed expectation, so a failure names its row.
        const char *name;
        // Runs before the recorder is cleared, so nothing the setup itself sends is counted
        // against the call.
        std::function<void()> setup;
        std::function<int()> call;
        // Compared with the call's return value; 2, 3, 5, 7, 8 and 10 appear in the rows below.
        int code;
    };
    // Every row refuses with its code and sends nothing; the state is restored after each.
    void refusals(const QList<Row> &rows)
    {
        // Rows run in list order, and each row sees the fixture state restored by the row before
        // it.
        for (const Row &r : rows) {
            // Setup comes first and the clear comes after it, so only the call's own requests are
            // counted.
            r.setup();
            recorder.clear();
            EXPECT_EQ(r.call(), r.code) << r.name;
            // A refusal must send nothing, so this count must be zero as well as the code
            // matching.
            EXPECT_EQ(recorder.count(), 0) << r.name;
            // Privileges, the read-only flag, the selected account and the logon are all put back,
            // so each row breaks exactly one thing.
            security->UserHasThesePrivs(allPrivs);
            accounts.setReadOnlyLogin(false);
            accounts.SelectAccount(70);
            if (!dc->LogedOn())
                logIn();
        }
        // Requests sent by the final restore, such as a new logIn, are dropped so later
        // recorder.last and count checks see only the test's own calls.
        recorder.clear();
    }
    // Ends the session; the rows use this for the logon check.
    void loggedOff() { dc->Disconnect(); }
    // An empty list grants no privilege at all.
    void noPrivileges() { security->UserHasThesePrivs(""); }

    // The full set restored after every refusal row; the tests below also grant smaller subsets of
    // these numbers to show that one missing entry refuses.
    const QString allPrivs = "1,29,30,31,60,67,75,103,118,119,120,121,122,123,127";
};

// The rows show the order of checks: logon and privilege both give 2 before any client lookup, an
// unknown client or parent gives 10, a non-office target gives 3, and a move into its own subtree
// or onto itself gives 2.
TEST_F(BackOfficeTest, BroadcastAndTransferCheckLogonPrivilegeAndTheTree)
{
    refusals({
        {"broadcast logged off", [&] { loggedOff(); }, [&] { return accounts.BroadcastMessage(7, "hi"); }, 2},
        {"broadcast without privilege", [&] { noPrivileges(); }, [&] { return accounts.BroadcastMessage(7, "hi"); }, 2},
        {"broadcast to no client", [] {}, [&] { return accounts.BroadcastMessage(99, "hi"); }, 10},
        {"transfer logged off", [&] { loggedOff(); }, [&] { return accounts.TransferClient(7, 9); }, 2},
        {"transfer without privilege", [&] { noPrivileges(); }, [&] { return accounts.TransferClient(7, 9); }, 2},
        {"transfer of no client", [] {}, [&] { return accounts.TransferClient(99, 9); }, 10},
        {"transfer to no parent", [] {}, [&] { return accounts.TransferClient(7, 99); }, 10},
        {"transfer to a plain client", [] {}, [&] { return accounts.TransferClient(9, 7); }, 3},
        {"transfer below itself", [] {}, [&] { return accounts.TransferClient(8, 10); }, 2},
        {"transfer to itself", [] {}, [&] { return accounts.TransferClient(9, 9); }, 2},
    });
    // On success the client id and text are forwarded unchanged.
    EXPECT_EQ(accounts.BroadcastMessage(7, "hi"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.BroadcastMessage(7, "hi"); }));
    // Moving 7 under 10 passes because 10 is an office and is not below 7.
    EXPECT_EQ(accounts.TransferClient(7, 10), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.ExecuteTransfer(7, 10); }));
}

// ParentisChild(a, b) is true when b is found by walking up from a; the optional third argument
// makes a node count as its own parent.
TEST_F(BackOfficeTest, ParentisChildWalksUpTheTreeAndStopsAtACycle)
{
    // A node is not its own parent unless the third argument asks for that.
    EXPECT_FALSE(accounts.ParentisChild(7, 7));
    EXPECT_TRUE(accounts.ParentisChild(7, 7, true));
    EXPECT_TRUE(accounts.ParentisChild(7, 8));
    // Found two steps up: 10's parent is 9 and 9's parent is 8.
    EXPECT_TRUE(accounts.ParentisChild(10, 8));
    EXPECT_FALSE(accounts.ParentisChild(8, 10));
    // An unknown start node gives false rather than an error.
    EXPECT_FALSE(accounts.ParentisChild(99, 8));
    // Two nodes that name each other as parent: the walk ends.
    model().AddNewClient(20, "", 21, kestro::OFFICE_TYPE, false, kestro::EQUITY_LIQUIDATION, 0, "", "", "", "", "c1",
                         1, kestro::ON_OPEN_TYPE);
    // Each of 20 and 21 names the other as parent, so a walk from either never reaches the root.
    model().AddNewClient(21, "", 20, kestro::OFFICE_TYPE, false, kestro::EQUITY_LIQUIDATION, 0, "", "", "", "", "c2",
                         1, kestro::ON_OPEN_TYPE);
    // 21 is 20's direct parent, so the match is found on the first step.
    EXPECT_TRUE(accounts.ParentisChild(20, 21));
    // 8 lies outside the loop 20 → 21 → 20; the walk must stop and give false instead of looping
    // forever.
    EXPECT_FALSE(accounts.ParentisChild(20, 8));
    EXPECT_FALSE(accounts.ParentisChild(21, 99, false));
}

// NewPosition takes comma-separated lists that must all have the same number of entries, and every
// account must be loaded, or it gives 3; ClosePosition looks up the account first, so an unknown
// account gives 3 even without privilege.
TEST_F(BackOfficeTest, PositionsByHandCheckPrivilegeListsAndAccounts)
{
    refusals({
        {"no privilege", [&] { noPrivileges(); },
         [&] { return accounts.NewPosition("70", "1", "0.5", "2", "0.85", "n"); }, 2},
        {"lists of different lengths", [] {},
         [&] { return accounts.NewPosition("70,80", "1,-1", "0.5", "2,2", "0.85,0.86", "a,b"); }, 3},
        {"an empty note counts as one", [] {},
         [&] { return accounts.NewPosition("70,80", "1,-1", "0.5,1", "2,2", "0.85,0.86", ""); }, 3},
        {"an account not loaded", [] {},
         [&] { return accounts.NewPosition("70,99", "1,-1", "0.5,1", "2,2", "0.85,0.86", "a,b"); }, 3},
        {"close for no account", [&] { noPrivileges(); },
         [&] { return accounts.ClosePosition(99, 1001, 1, 0.85, 1.3, 2.5); }, 3},
        {"close without privilege", [&] { noPrivileges(); },
         [&] { return accounts.ClosePosition(70, 1001, 1, 0.85, 1.3, 2.5); }, 2},
    });
    // Logging off first shows that neither call checks the logon.
    loggedOff(); // no logon test here
    // The two accounts 70 and 80 become clients 7 and 8 at the front of the request. The fourth
    // input list, "2,3", is sent third, and the constants 1, 0, 0 and -200 are inserted before the
    // notes.
    EXPECT_EQ(accounts.NewPosition("70,80", "1,-1", "0.5,1", "2,3", "0.85,1.3", "a,b"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  r.NewPosition("7,8", "70,80", "2,3", "1,-1", "0.5,1", "0.85,1.3", 1, 0, 0, -200, "a,b", "");
              }));
    // With one account, an empty note is exactly one entry, so the list lengths agree.
    EXPECT_EQ(accounts.NewPosition("70", "1", "0.5", "2", "0.85", ""), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  r.NewPosition("7", "70", "2", "1", "0.5", "0.85", 1, 0, 0, -200, "", "");
              })) << "one empty note";
    // The close request puts client 7 in front of account 70 and adds the constant arguments 1, 1,
    // 1, 0 and -200.
    EXPECT_EQ(accounts.ClosePosition(70, 1001, 1, 0.85, 1.3, 2.5), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.ClosePosition(7, 70, 1001, 1, 0.85, 1.3, 1, 2.5, 1, 0, -200); }));
}

// ChangeParam returns whether it sent a request; the symbols string is passed by reference and may
// be rewritten even when nothing is sent.
TEST_F(BackOfficeTest, ChangeParamChecksValueSymbolsAndThePrivilegeOfItsType)
{
    // One case: the privileges to grant, the node's username, the parameter, the symbols string
    // going in, and both outcomes.
    struct Case
    {
        const char *name;
        QString privs;
        QString user;
        kestro::ParamTypeEnum type;
        bool inherit;
        QString value;
        QString symbolsIn;
        bool sent;
        // What the symbols string must hold after the call, whether or not the call sent.
        QString symbolsOut;
    };
    // Tree, value and symbol checks leave the symbols as given. A general type such as
    // LiquidationPointType rewrites them to -1 even when it is then refused. The username " ANN "
    // still finds ann, an inherited value may be empty, and SpreadSourcePlusType passes with no
    // privileges granted.
    const QList<Case> cases = {
        {"unknown node", allPrivs, "nobody", kestro::SpreadType, false, "3", "2", false, "2"},
        {"blank value", allPrivs, "ann", kestro::SpreadType, false, "  ", "2", false, "2"},
        {"value not a number", allPrivs, "ann", kestro::SpreadType, false, "abc", "2", false, "2"},
        {"negative symbol id", allPrivs, "ann", kestro::LimitOffsetType, false, "3", "-3", false, "-3"},
        {"symbols not a number", allPrivs, "ann", kestro::LimitOffsetType, false, "3", "x2", false, "x2"},
        {"spread without its privilege", "118", "ann", kestro::SpreadType, false, "3", "2", false, "2"},
        {"offset without its privilege", "60", "ann", kestro::StopOffsetType, false, "3", "2", false, "2"},
        {"general type", "123", "ann", kestro::LiquidationPointType, false, "5", "2", true, "-1"},
        {"general type without privilege", "60", "ann", kestro::EnableNewsType, false, "1", "2", false, "-1"},
        {"prefix takes any text", "123", " ANN ", kestro::AccountIDPrefixType, false, "AB", "x", true, "-1"},
        {"inherited value may be empty", "60", "ann", kestro::SpreadType, true, "", "0", true, "0"},
        {"type needing no privilege", "", "ann", kestro::SpreadSourcePlusType, false, "2", "3", true, "3"},
    };
    // Each case grants its own privileges first, so none depends on what the case before it left
    // behind.
    for (const Case &c : cases) {
        security->UserHasThesePrivs(c.privs);
        recorder.clear();
        QString symbols = c.symbolsIn;
        EXPECT_EQ(accounts.ChangeParam(c.user, c.type, c.inherit, c.value, symbols), c.sent) << c.name;
        EXPECT_EQ(symbols, c.symbolsOut) << c.name;
        if (c.sent)
            EXPECT_EQ(recorder.last(), expected([&](CClientServer &r) {
                          // The request names client 7, the id of the node "ann", and carries the
                          // symbols after any rewrite.
                          r.ChangeParam(7, c.type, c.inherit, c.value, c.symbolsOut);
                      })) << c.name;
        else
            EXPECT_EQ(recorder.count(), 0) << c.name;
    }
}

// A node's parent is given by username and must be an office; offices and groups need privileges
// beyond the one CreateClient needs, and an answer with a positive id adds the node to the tree.
TEST_F(BackOfficeTest, CreatingNodesChecksTheParentAndTheAnswerAddsTheNode)
{
    const auto createClient = [&](const QString &parent) {
        // The two numeric arguments are sent as text, and the fax argument moves behind "pob" in
        // the request (see the expected call below).
        return accounts.CreateClient(parent, "F", "S", "T", "L", "newbie", "pw", 12345, "fax", 67890, "tp", "pob",
                                     "EG", "e@x", "addr", true, false, "tag-c");
    };
    refusals({
        {"no such parent", [] {}, [&] { return createClient("nobody"); }, 3},
        {"without privilege", [&] { noPrivileges(); }, [&] { return createClient("bo"); }, 2},
        {"a plain client as parent", [] {}, [&] { return createClient("ann"); }, 3},
        {"office without privilege", [&] { security->UserHasThesePrivs("30,103"); },
         [&] { return accounts.CreateOffice("bo", "Desk", "desk", "pw", false, false, "", "", "", "", "", "", "", ""); },
         2},
        {"group without privilege", [&] { security->UserHasThesePrivs("30,31"); },
         [&] { return accounts.CreateGroup("bo", "Grp", "grp", "pw", false, "", "", "", "", "", "", "", ""); }, 2},
    });

    // The parent "bo" is sent as its id, 8.
    EXPECT_EQ(createClient("bo"), SuccessfulClientResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  r.CreateClient(8, "F", "S", "T", "L", "newbie", "pw", "12345", "67890", "tp", "pob", "fax", "e@x",
                                 "addr", true, false, "EG", "tag-c");
              }));
    QStringList results;
    // The three result signals record the result code and tag in the order they are raised.
    accounts.CreateClientResult.connect([&](CreateClientResultEnum &r, QString &tag) { results << QString("%1 %2").arg(r).arg(tag); });
    accounts.CreateOfficeResult.connect([&](CreateClientResultEnum &r, QString &tag) { results << QString("%1 %2").arg(r).arg(tag); });
    accounts.CreateGroupResult.connect([&](CreateClientResultEnum &r, QString &tag) { results << QString("%1 %2").arg(r).arg(tag); });
    // A negative id raises result 4 and adds no node.
    accounts.CreateClientResultRecieved(-1, "tag-c");
    EXPECT_EQ(model().Clients()->Count(), 4) << "nothing added";
    // The answer carries only an id and a tag, yet the new node gets the parent and names of the
    // request sent with "tag-c".
    accounts.CreateClientResultRecieved(55, "tag-c");
    const auto added = client(55);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ParentID().toInt(), 8);
    EXPECT_EQ(added->ClientType(), kestro::CLIENT_TYPE);
    EXPECT_EQ(QStringList({added->FirstName(), added->SecondName(), added->ThirdName(), added->LastName(),
                           added->Username()}),
              QStringList({"F", "S", "T", "L", "newbie"}));
    // The new client takes its commission type from its parent, 8.
    EXPECT_EQ(added->CommCalcType(), client(8)->CommCalcType());

    // The office request inserts three zeros after the name and sends false before the two flags
    // it was given.
    EXPECT_EQ(accounts.CreateOffice("ten", "Desk", "desk", "pw", true, false, "1", "2", "3", "4", "5", "6", "7", "t-o"),
              SuccessfulClientResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  r.CreateOffice(10, "Desk", 0, 0, 0, "desk", "pw", false, true, false, "1", "2", "3", "4", "5", "6",
                                 "7", "t-o");
              }));
    accounts.CreateOfficeResultRecieved(56, "t-o");
    EXPECT_EQ(accounts.CreateGroup("nine", "Grp", "grp", "pw", true, "1", "2", "3", "4", "5", "6", "7", "t-g"),
              SuccessfulClientResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  r.CreateGroup(9, "Grp", "grp", "pw", true, "1", "2", "3", "4", "5", "6", "7", "t-g");
              }));
    accounts.CreateGroupResultRecieved(57, "t-g");
    // The failure raised 4; each of the three creations raised 1 with its own tag.
    EXPECT_EQ(results, QStringList({"4 tag-c", "1 tag-c", "1 t-o", "1 t-g"}));
    const auto office = client(56);
    const auto group = client(57);
    ASSERT_TRUE(office && group);
    EXPECT_EQ(office->ClientType(), kestro::OFFICE_TYPE);
    EXPECT_EQ(office->ParentID().toInt(), 10);
    // ON_OPEN_TYPE is office 10's type, not office 8's, so the value comes from the node's own
    // parent.
    EXPECT_EQ(office->CommCalcType(), kestro::ON_OPEN_TYPE);
    // An office gets one name, so the second name stays empty.
    EXPECT_EQ(QStringList({office->FirstName(), office->SecondName(), office->Username()}),
              QStringList({"Desk", "", "desk"}));
    // A group is filed as OTHER_GROUPS_TYPE under parent 9.
    EXPECT_EQ(group->ClientType(), kestro::OTHER_GROUPS_TYPE);
    EXPECT_EQ(group->ParentID().toInt(), 9);
    EXPECT_EQ(QStringList({group->FirstName(), group->Username()}), QStringList({"Grp", "grp"}));
}

// CreateAccount looks up the client by username, sends the request, and files the account under
// that client once an answer with a positive number arrives.
TEST_F(BackOfficeTest, TheCreatedAccountIsFiledUnderItsClientWithTheFlagsSent)
{
    const auto create = [&](const QString &user) {
        return accounts.CreateAccount(user, 700, kestro::AccountTypeEnum(2), 1000, true, true, true, true, "t-a");
    };
    refusals({{"no such client", [] {}, [&] { return create("nobody"); }, 3},
              {"without privilege", [&] { noPrivileges(); }, [&] { return create("ann"); }, 2}});
    // " Ann" still finds client ann (id 7).
    EXPECT_EQ(create(" Ann"), SuccessfulAccountResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  // The constant 12 is inserted after the second flag of the request.
                  r.CreateAccount(7, 700, kestro::AccountTypeEnum(2), 1000, true, true, 12, true, true, "t-a");
              }));
    QStringList results;
    accounts.CreateAccountResult.connect([&](CreateAccountResultEnum &r, QString &tag) { results << QString("%1 %2").arg(r).arg(tag); });
    // -1 raises 4 and adds nothing; 700 raises 1 and files the account.
    accounts.CreateAccountResultRecieved(-1, "t-a");
    accounts.CreateAccountResultRecieved(700, "t-a");
    EXPECT_EQ(results, QStringList({"4 t-a", "1 t-a"}));
    // The account is found under client 7 and number 700.
    const auto added = model().Account(7, 700);
    ASSERT_TRUE(added) << "filed under the client the request named";
    EXPECT_EQ(added->AccountType(), kestro::AccountTypeEnum(2));
    EXPECT_TRUE(added->DemoAccount());
    EXPECT_TRUE(added->Locked());
    EXPECT_TRUE(added->DontLiquidate()) << "the flag the server was sent";
    EXPECT_TRUE(added->SummeryInfo()->MarginAccount());
}

// SMS needs a loaded or selected account (3). The delivery-item calls need a logon (2) and a
// symbol known to the model (5). A report request is the same one CManagerReports builds.
TEST_F(BackOfficeTest, MessagesReportsAndDeliveryItemUpkeep)
{
    refusals({
        {"SMS to no account", [] {}, [&] { return accounts.SendSMS(99, "t"); }, 3},
        {"SMS without selection", [&] { accounts.Reset(); }, [&] { return accounts.SendSMSToSelectedAccount("t"); }, 3},
        {"items logged off", [&] { loggedOff(); }, [&] { return accounts.GetDeliveryItems(5); }, 2},
        {"add logged off", [&] { loggedOff(); }, [&] { return accounts.AddDeliveryItem(5, "A", "", "", "", "1", true); }, 2},
        {"add to a symbol not in use", [] {}, [&] { return accounts.AddDeliveryItem(4, "A", "", "", "", "1", true); }, 5},
        {"update of no symbol", [] {}, [&] { return accounts.UpdateDeliveryItem(99, "A", "", "", "", "1", true); }, 5},
        {"delete of no symbol", [] {}, [&] { return accounts.DeleteDeliveryItem(99, "A"); }, 5},
    });
    // Account 80 is sent as its client, 8.
    EXPECT_EQ(accounts.SendSMS(80, "to eighty"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.SendSMS(8, "to eighty"); }));
    // The selected account, 70, is sent as client 7.
    EXPECT_EQ(accounts.SendSMSToSelectedAccount("mine"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) { r.SendSMS(7, "mine"); }));

    EXPECT_EQ(accounts.RequestReport(AccountsStatusReport, "a,b"), SuccessResult);
    // A separate CManagerReports on its own recorder builds the reference request, so the test
    // fixes only that both paths agree.
    testsupport::RequestRecorder reference;
    CManagerReports reports;
    reports.SetEventManager(reference.eventManager());
    reports.RequestReportFromServer(AccountsStatusReport, "a,b");
    EXPECT_EQ(recorder.last(), reference.last());

    // Cleared so the count below covers exactly the four item calls.
    recorder.clear();
    EXPECT_EQ(accounts.GetDeliveryItems(5), SuccessResult);
    EXPECT_EQ(accounts.AddDeliveryItem(5, "A", "img", "Bar", "desc", "2", true), SuccessResult);
    EXPECT_EQ(accounts.UpdateDeliveryItem(5, "A", "img", "Bar", "desc", "3", false), SuccessResult);
    EXPECT_EQ(accounts.DeleteDeliveryItem(5, "A"), SuccessResult);
    ASSERT_EQ(recorder.count(), 4);
    EXPECT_EQ(recorder.requests()[0], expected([](CClientServer &r) { r.GetDeliveryItems(5); }));
    // Add and update carry the same kind of arguments, so the tokens are checked as well to tell
    // them apart.
    EXPECT_EQ(recorder.requests()[1].token, kestro::NEW_DELIVERY_ITEM_TOKEN);
    EXPECT_EQ(recorder.requests()[1], expected([](CClientServer &r) { r.AddDeliveryItems(5, "A", "img", "Bar", "desc", "2", true); }));
    EXPECT_EQ(recorder.requests()[2].token, kestro::UPDATE_DELIVERY_ITEM_TOKEN);
    EXPECT_EQ(recorder.requests()[2], expected([](CClientServer &r) { r.UpdateDeliveryItem(5, "A", "img", "Bar", "desc", "3", false); }));
    EXPECT_EQ(recorder.requests()[3], expected([](CClientServer &r) { r.DeleteDeliveryItem(5, "A"); }));
}

// Deliver checks the selection, the login, the count, the position, the symbol's items and the
// equity, then sends an order or a position whose note names the delivery process.
TEST_F(BackOfficeTest, DeliverChecksThePositionItemAndEquityAndSendsTheNote)
{
    // Symbol 5 is the symbol of positions 1003 and 1002 and of every delivery request below.
    const auto gold = symbols.Symbols()->Item("5");
    // Before any items are attached to symbol 5, the item lookup refuses with 5.
    refusals({{"no item set", [] {}, [&] { QString c; return accounts.Deliver(1003, 1, "A", Pick_Up_From_Office, c); }, 5}});

    auto items = std::make_shared<kestro::CDeliveryItems>();
    for (const auto &[id, weight] : {std::pair<QString, double>{"A", 2}, {"B", 0.01}}) {
        auto item = std::make_shared<kestro::CDeliveryItem>();
        item->setID(id);
        item->setWeight(weight);
        items->Add(item);
    }
    // The item list is stored on the symbol through setRef4, which is where Deliver looks for the
    // item IDs.
    gold->setRef4(items);
    const double equity = account(70)->SummeryInfo()->Equity();
    // The number of units account 70's equity covers at 100 each, rounded down.
    const auto affordable = qint16(equity / 100); // position 1003 was opened at 100
    // More than 2 units must be affordable so the later deliveries of 2 pass the equity check, and
    // the B rows must stay light, so that only the equity can refuse the B row.
    ASSERT_GT(affordable, 2);
    ASSERT_LT(affordable * 0.01, 5);

    const auto deliver = [&](qint32 ticket, qint16 n, const QString &item) {
        QString comment = "x";
        return accounts.Deliver(ticket, n, item, Pick_Up_From_Office, comment);
    };
    // A zero count gives 8, and an unknown or sell position gives 7. A symbol without items gives
    // 2 and an unknown item 5; too much weight and too little equity both give 8.
    refusals({
        {"no selection", [&] { accounts.Reset(); }, [&] { return deliver(1003, 1, "A"); }, 3},
        {"locked account", [&] { accounts.SelectAccount(71); }, [&] { return deliver(1003, 1, "A"); }, 2},
        {"read-only login", [&] { accounts.setReadOnlyLogin(true); }, [&] { return deliver(1003, 1, "A"); }, 2},
        {"no items", [] {}, [&] { return deliver(1003, 0, "A"); }, 8},
        {"no such position", [] {}, [&] { return deliver(9999, 1, "A"); }, 7},
        {"a sell position", [] {}, [&] { return deliver(1002, 1, "A"); }, 7},
        {"no delivery for the symbol", [] {}, [&] { return deliver(1001, 1, "A"); }, 2},
        {"no such item", [] {}, [&] { return deliver(1003, 1, "Z"); }, 5},
        {"heavier than the position", [] {}, [&] { return deliver(1003, 3, "A"); }, 8},
        {"more than the equity buys", [] {}, [&] { return deliver(1003, qint16(affordable + 1), "B"); }, 8},
    });

    // Exactly the affordable count passes; one more was refused above.
    EXPECT_EQ(deliver(1003, affordable, "B"), SuccessResult) << "up to the equity passes";
    // A non-empty comment gets " // " and the process text appended, an empty one becomes just the
    // process text, and process 0 is written as Pick up from Office.
    const QList<std::tuple<QString, DeliveryProcessEnum, QString>> notes = {
        {"x", Pick_Up_From_Office, "x // Delivery Process: Pick up from Office"},
        {"", Deliver_To_Door_Step, "Delivery Process: Deliver to door step"},
        {"", DeliveryProcessEnum(0), "Delivery Process: Pick up from Office"},
    };
    for (const auto &[comment, process, note] : notes) {
        QString c = comment;
        EXPECT_EQ(accounts.Deliver(1003, 2, "A", process, c), SuccessResult);
        EXPECT_EQ(c, note);
        EXPECT_EQ(recorder.last(), expected([&, note = note](CClientServer &r) {
                      // The delivery goes out as a buy order for client 7 on account 70, with the
                      // note and an "item,count" string at the end.
                      r.NewOrder(7, 70, 5, kestro::BuyType, 1, 1, 0, 12, "10:00:01", "10:00:00", "", note, "A,2");
                  }));
    }

    // Under another login type the delivery is a position by hand, which needs privilege 75.
    dc->SetLoginType("DEALER");
    // Under this login type the row with no privileges is refused with 2.
    refusals({{"no privilege", [&] { noPrivileges(); }, [&] { return deliver(1003, 2, "A"); }, 2}});
    dc->SetLoginType("DEALER");
    // Privilege 75 alone is enough for the delivery under this login type.
    security->UserHasThesePrivs("75");
    EXPECT_EQ(deliver(1003, 2, "A"), SuccessResult);
    EXPECT_EQ(recorder.last(), expected([](CClientServer &r) {
                  // The note is built from the lambda's comment "x".
                  r.NewPosition("7", "70", "5", "1", "1", "1", 1, 0, 0, 12, "x // Delivery Process: Pick up from Office",
                                "A,2");
              }));
}

// Each answer handler turns a raw server result into the enum its signal raises.
TEST_F(BackOfficeTest, AnswerHandlersMapTheirResults)
{
    QList<int> raised;
    accounts.NewPosResult.connect([&](NewOrderResultEnum &r) { raised << r; });
    // "-2" maps to 2, but " -2" with a leading space maps to 1 like a list, 0 or a positive
    // number; "-5" maps to 3.
    for (const QString ret : {"12,13", "-2", " -2", "-5", "0", "44"})
        accounts.NewPosResultRecieved(ret, "t");
    EXPECT_EQ(raised, QList<int>({1, 2, 1, 3, 1, 1}));

    raised.clear();
    accounts.ClosePosResult.connect([&](NewOrderResultEnum &r, qint32 &ticket) { raised << r << ticket; });
    // -12, -10, -5, -2 and 0 map to 7, 6, 3, 2 and 9, while -11 and 5 map to 1; the ticket is
    // passed through unchanged.
    for (const qint32 ret : {-12, -10, -5, -2, 0, -11, 5})
        accounts.ClosePosResultRecieved(ret, "t", 1001);
    EXPECT_EQ(raised, QList<int>({7, 1001, 6, 1001, 3, 1001, 2, 1001, 9, 1001, 1, 1001, 1, 1001}));

    QStringList values;
    accounts.ChangeParamResult.connect([&](QString &v) { values << v; });
    // The text reaches the signal unchanged, spaces included.
    accounts.ChangeParamResultRecieved(" 3,x ");
    EXPECT_EQ(values, QStringList({" 3,x "}));
}

} // namespace
