// The accounts manager's state and its loading road: binding, reset, the accounts and clients
// answers, selection with its four requests, and the answers of one selection.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/open_pos_refs.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "platform/fault.h"
#include "tests/client_api/account_rows.h"
#include "tests/client_api/book_fixture.h"
#include "tests/client_api/data_client_fixture.h"
#include "tests/support/request_recorder.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/clients.h"

#include <functional>

namespace orbiton {

class AccountsManagerProbe
{
public:
    // Reaches private members of the manager, so the manager has to grant this class access; the
    // probe only reads them.
    static const COAccount &accountView(const CAccountsManager &m) { return m.m_accountView; }
    static const kestro::CLogFile &log(const CAccountsManager &m) { return *m.m_log; }
    static const std::shared_ptr<kestro::CClientParamCl> &defParam(const CAccountsManager &m) { return m.m_defParam; }
};

} // namespace orbiton

namespace {

using namespace orbiton;
using orbiton::test::accountRow;
using orbiton::test::clientRow;
using orbiton::test::orderRow;
using orbiton::test::paramEntry;
using orbiton::test::positionRow;
using orbiton::test::symbolRow;

const QString NotSent = QStringLiteral("!&NS&!");

// Symbols 1 (USD), 2 (EURGBP, converting through 3) and 3 (GBPUSD, through 1); client 7 has
// parameters for all three and accounts 70 and 71, client 8 a parameter for symbol 2 and
// account 80. Requests sent by the data client's request builder are recorded.
class AccountsManagerTest : public orbiton::test::SymbolsManagerTest
{
protected:
    AccountsManagerTest()
    {
        EXPECT_TRUE(load({symbolRow(2, "EURGBP", 3, "-4", "0.85", "0.8502"), symbolRow(3, "GBPUSD", 1, "-4", "1.3", "1.3002"),
                          symbolRow(1, "USD", 1)}));
        // Routes the data client's outgoing requests to the recorder, so tests compare what would
        // have been sent.
        dc.ClientServer->SetEventManager(recorder.eventManager());
        // Binds the manager to the symbols manager, the data client and the security object; the
        // first test checks the state this leaves.
        accounts.SetRefs(manager, dc, security);
    }

    void loadClients()
    {
        const QList<QStringList> rows = {clientRow(7, client7Params()), clientRow(8, paramEntry(2, "1"))};
        // Loads client 7 with parameters for all three symbols and client 8 with one for symbol 2
        // alone.
        accounts.ClientsRecieved(false, rows, 2, 13);
    }
    // Clients, then accounts; the accounts answer selects account 70.
    void loadBook()
    {
        loadClients();
        const QList<QStringList> rows = {accountRow(7, 70), accountRow(7, 71), accountRow(8, 80)};
        accounts.AccountsRecieved(false, rows, 3, 7);
    }
    // The complement-data answer for account 70, which loads client 7's parameters.
    void loadParamsOf70() { accounts.CompDataResultReceived(1, 7, 70, 0, "", false, false, client7Params()); }
    static QString client7Params()
    {
        // The second value of each entry becomes that parameter's spread, so symbol 2 gets 3 for
        // client 7.
        return paramEntry(1, "0") + ',' + paramEntry(2, "3") + ',' + paramEntry(3, "2");
    }

    kestro::CAccountsTransactions &model() { return *accounts.AccountsTransactions(); }
    std::shared_ptr<kestro::CAccount> account(qint32 id) { return model().AccountByAccountID(id); }
    std::shared_ptr<kestro::CClient> client(qint32 id) { return model().Clients()->Item(QString::number(id)); }
    QList<qint16> sentTokens() const
    {
        // Tokens keep the order in which the requests were made.
        QList<qint16> tokens;
        for (const auto &r : recorder.requests())
            tokens << r.token;
        return tokens;
    }
    // The client parameter a symbol is linked to for price events; none when it is not linked.
    std::shared_ptr<kestro::CClientParam> linkedParam(qint32 symbolId) const
    {
        // The third reference slot holds the linked parameter; an empty pointer means the symbol
        // is unlinked.
        return std::static_pointer_cast<kestro::CClientParam>(symbol(symbolId)->Ref3());
    }
    std::shared_ptr<COpenPosRefs> positionSet(qint32 symbolId) const
    {
        return std::static_pointer_cast<COpenPosRefs>(symbol(symbolId)->Ref2());
    }

    orbiton::CDataClient dc{fake.runtime()};
    testsupport::RequestRecorder recorder;
    std::shared_ptr<CSecurity> security = std::make_shared<CSecurity>();
    // Declared after the data client and the security object it is bound to in the constructor.
    CAccountsManager accounts{fake.runtime()};
};

TEST_F(AccountsManagerTest, BindingAndResetLeaveNoSelectionAndAPlaceholderAccount)
{
    // The model works on the symbols manager's own collection, not on a copy.
    EXPECT_EQ(model().Symbols(), manager.Symbols());
    EXPECT_EQ(model().ExecutionSide(), kestro::CLIENT_SIDE_EXECUTION);
    EXPECT_EQ(accounts.SelectedAccount(), nullptr);
    EXPECT_EQ(accounts.APIType(), ClientAPIType);
    EXPECT_FALSE(accounts.ReadOnlyLogin());
    EXPECT_EQ(recorder.count(), 0);

    const COAccount &view = AccountsManagerProbe::accountView(accounts);
    // Before any selection the manager's account view is the placeholder, with id -1 and no name.
    EXPECT_EQ(view.AccountID(), -1);
    EXPECT_EQ(view.FullName(), "");

    const kestro::CLogFile &log = AccountsManagerProbe::log(accounts);
    EXPECT_EQ(log.FileName(), "c:\\log.txt");
    EXPECT_TRUE(log.LogEnabled());
    EXPECT_EQ(log.LogLevel(), 1);

    const auto &def = AccountsManagerProbe::defParam(accounts);
    // The default parameter has a parent object of its own, and the spread of both reads as null
    // but valid.
    ASSERT_TRUE(def->Parent());
    EXPECT_NE(def->Parent(), def);
    for (const kestro::CClientParam *p : {static_cast<kestro::CClientParam *>(def.get()), def->Parent().get()})
        EXPECT_TRUE(p->Spread().isNull() && p->Spread().isValid());

    // Reset after a selection: the selection ends and the position sets go.
    loadBook();
    loadParamsOf70();
    // A position on symbol 2 for the selected account 70 creates that symbol's position set.
    accounts.OpenPositionsReceived(false, {positionRow(7, 70, 1001, "Buy", "1", 2, "0.84")});
    ASSERT_TRUE(positionSet(2));
    accounts.Reset();
    EXPECT_EQ(accounts.SelectedAccount(), nullptr);
    // Reset ends the selection and drops symbol 2's position set, while the accounts stay in the
    // model.
    EXPECT_EQ(positionSet(2), nullptr);
    EXPECT_EQ(AccountsManagerProbe::accountView(accounts).AccountID(), -1);
    EXPECT_TRUE(account(70)) << "the model keeps its book until the next login empties it";
}

TEST_F(AccountsManagerTest, AccountsAnswerStartsTheMarketThenSelectsTheFirstAccount)
{
    loadBook();
    ASSERT_TRUE(accounts.SelectedAccount());
    EXPECT_EQ(accounts.SelectedAccount()->AccountID(), 70);
    EXPECT_TRUE(account(71) && account(80));

    // One request starts the market, then four follow for the selected account, in this fixed
    // order.
    ASSERT_EQ(sentTokens(), QList<qint16>({103, 224, 106, 102, 111}));
    // The first request leaves all 50 of its parameter slots unset.
    EXPECT_EQ(recorder.requests()[0].params, QStringList(50, NotSent));
    for (int i = 1; i < 5; ++i) {
        const QStringList &p = recorder.requests()[i].params;
        // The four account requests carry client 7 and account 70 in their first two slots and
        // leave the third unset.
        EXPECT_EQ(p.mid(0, 2), QStringList({" 7", "70"})) << i;
        EXPECT_EQ(p[2], NotSent) << i;
    }
}

TEST_F(AccountsManagerTest, LockedAndMarginFlagsNeedACellReadingTheNumberOne)
{
    loadClients();
    const QList<std::pair<QString, bool>> cases = {
        {"1", true}, {"1.0", true}, {" 1", true}, {"0", false}, {"", false}, {"yes", false}, {"2", false}};
    QList<QStringList> rows;
    for (int i = 0; i < cases.size(); ++i)
        rows << accountRow(7, 100 + i, cases[i].first, cases[i].first);
    accounts.AccountsRecieved(false, rows, qint32(rows.size()), 7);
    for (int i = 0; i < cases.size(); ++i) {
        const auto a = account(100 + i);
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(a->Locked(), cases[i].second) << cases[i].first.toStdString();
        EXPECT_EQ(a->SummeryInfo()->MarginAccount(), cases[i].second) << cases[i].first.toStdString();
    }
}

TEST_F(AccountsManagerTest, AFirstRowOfAnUnknownClientStillSelectsTheFirstAccountLoaded)
{
    loadClients();
    const QList<QStringList> rows = {accountRow(99, 990), accountRow(7, 71), accountRow(7, 70)};
    accounts.AccountsRecieved(false, rows, 3, 7);
    // The row of unknown client 99 loads no account, and selection falls to 71, the first account
    // loaded, ahead of 70.
    EXPECT_FALSE(account(990));
    ASSERT_TRUE(accounts.SelectedAccount());
    EXPECT_EQ(accounts.SelectedAccount()->AccountID(), 71);
    EXPECT_EQ(sentTokens(), QList<qint16>({103, 224, 106, 102, 111}));
}

TEST_F(AccountsManagerTest, ClientsAnswerBuildsTheTreeWithTypesNamesAndParameters)
{
    const QList<QStringList> rows = {clientRow(7, client7Params()),
                                     clientRow(9, "", "7", kestro::OFFICE_TYPE, kestro::ON_CLOSE_TYPE, "Main", "office")};
    accounts.ClientsRecieved(false, rows, 2, 13);

    const auto office = client(9);
    ASSERT_TRUE(office);
    EXPECT_EQ(office->ClientType(), kestro::OFFICE_TYPE);
    EXPECT_EQ(office->CommCalcType(), kestro::ON_CLOSE_TYPE);
    EXPECT_EQ(office->ParentID().toString(), "7");
    EXPECT_EQ(office->FullName(), "Main B. Smith");
    EXPECT_EQ(office->Username(), "office");
    EXPECT_EQ(office->Params()->Count(), 0);

    const auto seven = client(7);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->ClientType(), kestro::CLIENT_TYPE);
    EXPECT_EQ(seven->CommCalcType(), kestro::ON_OPEN_TYPE);
    ASSERT_EQ(seven->Params()->Count(), 3);
    // Client parameters are stored as CClientParamCl objects.
    EXPECT_TRUE(std::dynamic_pointer_cast<kestro::CClientParamCl>(seven->SymbolParam(2)));
    // A clients answer does not mark the parameters loaded; that waits for the complement-data
    // answer.
    EXPECT_FALSE(seven->ParamsLoaded());
}

TEST_F(AccountsManagerTest, SelectAccountSendsTheFourRequestsOrRefusesAnUnknownId)
{
    loadBook();
    loadParamsOf70();
    accounts.OpenPositionsReceived(false, {positionRow(7, 70, 1001, "Buy", "1", 2, "0.84")});
    recorder.clear();

    // An unknown id is refused before any request is sent, and account 70 stays selected.
    EXPECT_EQ(accounts.SelectAccount(12345), InvalidAccountResult);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(accounts.SelectedAccount()->AccountID(), 70);

    EXPECT_EQ(accounts.SelectAccount(71), SuccessResult);
    EXPECT_EQ(accounts.SelectedAccount()->AccountID(), 71);
    // Reselecting sends only the four account requests, without the market request of the first
    // load.
    ASSERT_EQ(sentTokens(), QList<qint16>({224, 106, 102, 111}));
    for (const auto &r : recorder.requests())
        EXPECT_EQ(r.params.mid(0, 2), QStringList({" 7", "71"})) << r.token;
    // Switching accounts leaves account 70's positions in the model.
    EXPECT_EQ(account(70)->OpenPositions()->Count(), 1);
}

TEST_F(AccountsManagerTest, SelectingAnotherClientsAccountUnlinksTheSymbolsThatClientLacks)
{
    loadBook();
    for (qint32 id : {1, 2, 3})
        EXPECT_EQ(linkedParam(id), client(7)->SymbolParam(id)) << id;

    accounts.SelectAccount(80);
    EXPECT_EQ(linkedParam(2), client(8)->SymbolParam(2));
    // Client 8 has a parameter for symbol 2 only, so symbols 1 and 3 lose their links when its
    // account 80 is selected.
    EXPECT_EQ(linkedParam(1), nullptr);
    EXPECT_EQ(linkedParam(3), nullptr);
}

TEST_F(AccountsManagerTest, ComplementDataLoadsOnlyTheSelectedAccountsParameters)
{
    loadBook();
    accounts.CompDataResultReceived(1, 8, 80, 0, "", false, false, paramEntry(2, "9"));
    // Account 80 is not selected, so its complement data changes nothing, and symbol 2 keeps the
    // spread of 1 from the clients answer.
    EXPECT_FALSE(client(8)->ParamsLoaded());
    EXPECT_EQ(client(8)->SymbolParam(2)->Spread().toDouble(), 1);

    // For the selected account 70, the answer loads client 7's parameters and marks them loaded,
    // with spread 5.
    accounts.CompDataResultReceived(1, 7, 70, 0, "", false, false, paramEntry(2, "5"));
    EXPECT_TRUE(client(7)->ParamsLoaded());
    EXPECT_EQ(client(7)->SymbolParam(2)->Spread().toDouble(), 5);

    accounts.Reset();
    accounts.CompDataResultReceived(1, 7, 70, 0, "", false, false, paramEntry(2, "6"));
    // After Reset no account is selected, so the answer is dropped and the spread stays 5.
    EXPECT_EQ(client(7)->SymbolParam(2)->Spread().toDouble(), 5);
}

TEST_F(AccountsManagerTest, SummariesGoToTheSelectedAccountAndReportItsSevenFigures)
{
    QList<QList<double>> raised;
    accounts.SummariesChanged.connect([&](double &b, double &f, double &c, double &e, double &m, double &l, double &eff) {
        raised << QList<double>{b, f, c, e, m, l, eff};
    });
    accounts.SummariesResultReceived(0, -5, -2, -500, 100, 10000, 250, 20);
    // With no selection the answer is dropped and nothing is raised.
    EXPECT_TRUE(raised.isEmpty()) << "nothing is selected yet";

    loadBook();
    // TotComm -5, TotInt -2, margin -500, net profit 100, deposit 10000, credit 250, previous margin 20.
    accounts.SummariesResultReceived(0, -5, -2, -500, 100, 10000, 250, 20);
    // The balance is deposit + previous margin + net profit + commission + interest = 10000 + 20 +
    // 100 - 5 - 2 = 10113, and equity adds credit: 10363.
    const double balance = 10000 + 20 + 100 - 5 - 2;
    const double equity = balance + 250;
    ASSERT_EQ(raised.size(), 1);
    // Floating P/L is 0 with no positions; the margin level is 10363 / 500 = 20.726, and the
    // effective margin is 10113 + 250 - 500 = 9863.
    EXPECT_EQ(raised[0], QList<double>({balance, 0, 250, equity, -500, equity / 500, balance + 250 - 500}));
    const auto &s = *account(70)->SummeryInfo();
    // The seven answer figures are stored on the selected account 70 as they came, with no sign
    // change.
    EXPECT_EQ(QList<double>({s.PreviousMargin(), s.TotalDeposit(), s.TotalCommission(), s.MarginRequirement(),
                             s.NetProfit(), s.Credit(), s.TotalInterest()}),
              QList<double>({20, 10000, -5, -500, 100, 250, -2}));
}

TEST_F(AccountsManagerTest, OpenPositionsTakeTheirSideFromItsNameAndFillThePositionSets)
{
    loadBook();
    loadParamsOf70();
    const QList<QStringList> rows = {positionRow(7, 70, 1001, "Buy", "1.5", 2, "0.84", "0.5", "first"),
                                     positionRow(7, 70, 1002, "Sell", "2", 2, "0.86"),
                                     positionRow(7, 70, 1003, "Buy", "1", 3, "1.29"),
                                     positionRow(7, 70, 1004, "Hold", "1", 3, "1.29"),
                                     positionRow(8, 80, 2001, "Buy", "1", 2, "0.84")}; // parameters not loaded
    // Only rows of the selected account 70 are kept; the row of account 80, whose parameters are
    // not loaded, is not stored.
    accounts.OpenPositionsReceived(false, rows);

    const auto &positions = *account(70)->OpenPositions();
    ASSERT_EQ(positions.Count(), 4);
    const QList<kestro::OperationTypeEnum> sides = {kestro::BuyType, kestro::SellType, kestro::BuyType,
                                                    kestro::OperationTypeEnum(0)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(positions.Item(QString::number(1001 + i))->Type_no(), sides[i]) << i;
    const auto first = positions.Item("1001");
    EXPECT_EQ(first->lots(), 1.5);
    EXPECT_EQ(first->Price(), 0.84);
    EXPECT_EQ(first->Interest(), 0.5);
    EXPECT_EQ(first->Note(), "first");
    EXPECT_EQ(first->PosTime(), "01/02/2026 10:00:00");
    EXPECT_EQ(account(80)->OpenPositions()->Count(), 0);

    ASSERT_TRUE(positionSet(2) && positionSet(3));
    EXPECT_EQ(positionSet(2)->Count(), 2);
    // A set holds references to the model's position objects and does not copy them.
    EXPECT_EQ(positionSet(2)->Item("1002")->OpenPosRef(), positions.Item("1002"));
    EXPECT_EQ(positionSet(3)->Count(), 2);
    // Symbol 1 has no position, so it gets no set.
    EXPECT_EQ(positionSet(1), nullptr);

    // Another account without positions: its empty answer leaves no set behind.
    accounts.SelectAccount(71);
    // Selecting account 71 leaves the old sets in place until its position answer arrives.
    ASSERT_TRUE(positionSet(2));
    // The empty answer for 71 clears the sets of every symbol.
    accounts.OpenPositionsReceived(true, {});
    for (qint32 id : {1, 2, 3})
        EXPECT_EQ(positionSet(id), nullptr) << id;
}

TEST_F(AccountsManagerTest, PendingOrdersKeepEntryAndSlTpKindsForTheSelectedAccount)
{
    loadBook();
    loadParamsOf70();
    // The links are refreshed first, also for an answer without rows.
    symbol(2)->setRef3(nullptr);
    // Symbol 2 was unlinked just above, and even this answer with no rows links it again.
    accounts.PendingOrdersReceived(true, {});
    EXPECT_EQ(linkedParam(2), client(7)->SymbolParam(2));

    const QList<QStringList> rows = {orderRow(501, "LO", kestro::SellType, 2, "0.8612"),
                                     orderRow(502, "ST", kestro::BuyType, 2, "0", 1001, "0.83", "0.87"),
                                     orderRow(503, "MO", kestro::BuyType, 2, "0.85"),
                                     orderRow(504, "lo", kestro::BuyType, 2, "0.85")};
    // Only the "LO" and "ST" rows are kept: "MO" and lower-case "lo" are dropped, so kinds match
    // by exact text.
    accounts.PendingOrdersReceived(false, rows);

    const auto &orders = *account(70)->Orders();
    ASSERT_EQ(orders.Count(), 2);
    const auto entry = orders.Item("501");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->OrderType(), kestro::LimitOrdersType);
    EXPECT_EQ(entry->operationType(), kestro::SellType);
    EXPECT_EQ(entry->lots(), 0.5);
    EXPECT_EQ(entry->LimitPrice(), 0.8612);
    // An entry order without stop or target gets -1 for both.
    EXPECT_EQ(entry->slPrice(), -1);
    EXPECT_EQ(entry->tpPrice(), -1);
    EXPECT_EQ(entry->status(), 1);
    // The hit time is set from the runtime's clock at the moment the row is read.
    EXPECT_EQ(entry->hitTime(), fake.clock().now());
    EXPECT_EQ(entry->OrderTime(), "01/02/2026 11:00:00");
    EXPECT_EQ(entry->SymbolParam(), client(7)->SymbolParam(2));
    const auto slTp = orders.Item("502");
    ASSERT_TRUE(slTp);
    EXPECT_EQ(slTp->OrderType(), kestro::SlTpType);
    EXPECT_EQ(slTp->IoID(), 1001);
    EXPECT_EQ(slTp->slPrice(), 0.83);
    EXPECT_EQ(slTp->tpPrice(), 0.87);

    // Without a selection a kept row has no account to go to; skipped kinds still pass.
    accounts.Reset();
    // A dropped kind is skipped before an account is needed, so the "MO" row passes, while a kept
    // "LO" row with no selection faults.
    EXPECT_NO_THROW(accounts.PendingOrdersReceived(false, {orderRow(505, "MO", kestro::BuyType, 2, "0.85")}));
    EXPECT_THROW(accounts.PendingOrdersReceived(false, {orderRow(506, "LO", kestro::BuyType, 2, "0.85")}),
                 platform::Fault);
    // The failed answer adds nothing to account 70's orders.
    EXPECT_EQ(orders.Count(), 2);
}

TEST_F(AccountsManagerTest, HistorySkipsRowsMarkedNAndTrimsEveryCell)
{
    const auto historyRow = [](const QString &third) {
        QStringList row;
        for (int c = 1; c <= 18; ++c)
            row << QStringLiteral(" v%1 ").arg(c);
        // The third cell decides the row: rows where it trims to "N" are skipped.
        row[2] = third;
        return row;
    };
    const QList<CAccountHistory> history =
        accounts.AccountHistoryReceived(false, {historyRow("N"), historyRow("  N "), historyRow(" C ")});
    ASSERT_EQ(history.size(), 1);
    const CAccountHistory &h = history[0];
    // Every cell is trimmed, so " v1 " becomes "v1" and " C " becomes "C".
    EXPECT_EQ(QVariantList({h.Ticket(), h.HisTime(), h.HisType(), h.SymbolID(), h.Lots(), h.BuySell(), h.OpenTime(),
                            h.OpenPrice(), h.ClosePrice(), h.AccTransAmount(), h.Comm(), h.Interest(), h.Checked(),
                            h.RefPrice(), h.Profit(), h.SymbolName(), h.Method(), h.Comment()}),
              QVariantList({"v1", "v2", "C", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14",
                            "v15", "v16", "v17", "v18"}));
    // An empty answer gives an empty list.
    EXPECT_TRUE(accounts.AccountHistoryReceived(true, {}).isEmpty());
}

TEST_F(AccountsManagerTest, ATableNarrowerThanTheColumnsReadFaultsAndKeepsTheRowsBefore)
{
    loadClients();
    const auto narrow = [](QStringList row) {
        // Drops the last column, leaving the table one column narrower than the reader needs.
        row.removeLast();
        return qdc::ResultRows{row};
    };
    const QList<std::pair<const char *, std::function<void()>>> cases = {
        {"accounts", [&] { accounts.AccountsRecieved(false, narrow(accountRow(7, 70)), 1, 6); }},
        {"clients", [&] { accounts.ClientsRecieved(false, narrow(clientRow(9, "")), 1, 12); }},
        {"positions", [&] { accounts.OpenPositionsReceived(false, narrow(positionRow(7, 70, 1, "Buy", "1", 2, "1"))); }},
        {"history", [&] { (void)accounts.AccountHistoryReceived(false, narrow(QStringList(18))); }},
    };
    for (const auto &[name, run] : cases)
        EXPECT_THROW(run(), platform::Fault) << name;
    // The faulting answers stored nothing.
    EXPECT_FALSE(account(70));
    EXPECT_FALSE(client(9));

    // Two accounts announced, one delivered: the first stays, nothing is sent.
    EXPECT_THROW(accounts.AccountsRecieved(false, {accountRow(7, 70)}, 2, 7), platform::Fault);
    EXPECT_TRUE(account(70));
    EXPECT_EQ(recorder.count(), 0);

    // Orders are read only up to column 10.
    accounts.SelectAccount(70);
    // Orders are read only up to the tenth column, so ten columns are enough.
    QStringList order = orderRow(501, "LO", kestro::BuyType, 2, "0.85").mid(0, 10);
    EXPECT_NO_THROW(accounts.PendingOrdersReceived(false, {order}));
    order.removeLast();
    // Nine columns fault.
    EXPECT_THROW(accounts.PendingOrdersReceived(false, {order}), platform::Fault);
}

// A summaries answer of -1 logs the session in again from inside the session's own result
// handler, and raises nothing.
class SummariesRelogin : public apitest::DataClientTest
{
protected:
    CSymbolsManager symbols{fake.runtime()};
    CAccountsManager accounts{fake.runtime()};
};

TEST_F(SummariesRelogin, MinusOneLogsTheSessionInAgain)
{
    accounts.SetRefs(symbols, *dc, security);
    // Forwards the data client's result to the manager, as the manager's own wiring would.
    dc->SummariesResultReceived.connect([&](qint16 r, double a, double b, double c, double d, double e, double f,
                                            double g) { accounts.SummariesResultReceived(r, a, b, c, d, e, f, g); });
    int raised = 0;
    accounts.SummariesChanged.connect([&](double &, double &, double &, double &, double &, double &, double &) {
        ++raised;
    });
    logIn();
    dc->ClientServer->GetAccSummaries(7, 70);
    // A result of -1 to the summaries request logs the session out, and no SummariesChanged is
    // raised.
    serverSends(qdg::RESULT_TOKEN, {"-1", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_FALSE(dc->LogedOn());
    EXPECT_EQ(raised, 0);

    conn->sent.clear();
    conn->setState(platform::StateConnected);
    // When the connection reports connected again, exactly one login request is sent.
    EXPECT_EQ(sentWithToken(qdg::LOGIN_TOKEN), 1);
}

} // namespace
