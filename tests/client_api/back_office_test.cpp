// The back-office request objects: online sessions, money transactions and reports.

#include "client_api/protocol/accounts_model_holder.h"
#include "client_api/protocol/manager_reports.h"
#include "client_api/protocol/money_trans.h"
#include "client_api/protocol/online_sessions.h"
#include "client_api/protocol/security.h"
#include "platform/fault.h"
#include "tests/support/request_recorder.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/clients.h"
#include "trading/model/symbols.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orbiton;
using testsupport::RequestRecorder;

namespace {

// Filler that padded() appends; the recorded requests are compared against parameter lists filled
// with it.
const QString NS = QStringLiteral("!&NS&!");

// Appends NS until the list holds 50 entries, so a two-item list such as {"7", "1"} becomes those
// two followed by 48 fillers; a list of 50 or more comes back unchanged.
QStringList padded(QStringList params)
{
    while (params.size() < 50)
        params << NS;
    return params;
}

// A trading model with client 3 (account 30) and client 4 (account 40), held as the accounts
// manager holds it.
class ModelHolder : public IAccountsModelHolder
{
public:
    // Each EXPECT_TRUE fails the test that builds the holder if the model refuses a client or an
    // account, so later lookups of clients 3 and 4 can rely on them.
    ModelHolder()
    {
        model->InitializeNeededData(std::make_shared<kestro::CSymbols>(), kestro::CLIENT_SIDE_EXECUTION);
        for (qint32 client : {3, 4}) {
            EXPECT_TRUE(model->AddNewClient(client, QString(), QVariant::fromValue(nullptr), kestro::CLIENT_TYPE, false,
                                            kestro::EQUITY_LIQUIDATION, 0, "F", "", "", "L", "u", 1,
                                            kestro::ON_OPEN_TYPE));
            // The account number is the client times ten: client 3 gets account 30 and client 4
            // gets account 40.
            EXPECT_TRUE(model->AddNewAccount(client, client * 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, true));
        }
    }
    // Hands out the same shared model that the field exposes, so tests can reach it directly
    // through holder.model.
    std::shared_ptr<kestro::CAccountsTransactions> AccountsTransactions() const override { return model; }

    std::shared_ptr<kestro::CAccountsTransactions> model = std::make_shared<kestro::CAccountsTransactions>();
};

// --- online sessions

QStringList sessionRow(const QString &sid, const QString &userType = "2", const QString &dealerPriv = "0")
{
    // Cells in order: SID, login time, username, name, IP, user type, user ID, API flag and dealer
    // privilege; for example sessionRow("6", "1", "3") reads back as UserID 76, UserType 1,
    // APILogin true and DealerPriv 3.
    return {sid, "10:00", "user" + sid, "Name " + sid, "10.0.0." + sid, userType, "7" + sid, "1", dealerPriv};
}

// The cell number is one-based: withCell(row, 7, "7a") replaces the user ID at index 6.
QStringList withCell(QStringList row, int cell, const QString &text)
{
    row[cell - 1] = text;
    return row;
}
QStringList withName(QStringList row, const QString &name) { return withCell(row, 4, name); }

class OnlineSessionsTest : public ::testing::Test
{
protected:
    // Sends the object's requests to the recorder and counts each AllSessionsLoaded so tests can
    // tell whether an answer finished.
    OnlineSessionsTest()
    {
        sessions.SetEventManager(recorder.eventManager());
        sessions.AllSessionsLoaded.connect([this] { ++loaded; });
    }
    // Keys come back in the collection's order, which the expected lists rely on.
    QStringList keys() const
    {
        QStringList out;
        for (const auto &s : sessions.OnlineSessions())
            out << QString::number(s->SID);
        return out;
    }
    // Delivers the rows as an online sessions result: the no-rows flag is set only for an empty
    // list, and the column count comes from the first row (0 when there is none). Returns true
    // when the object threw platform::Fault.
    bool answer(const qdc::ResultRows &rows)
    {
        try {
            sessions.MultiRowsResultsreceived(kestro::GET_ONLINE_SESSIONS_TOKEN, rows.isEmpty(), rows,
                                              qint32(rows.size()), rows.isEmpty() ? 0 : qint16(rows[0].size()));
        } catch (const platform::Fault &) {
            return true;
        }
        return false;
    }

    RequestRecorder recorder;
    COnlineSessions sessions;
    // Incremented once per AllSessionsLoaded.
    int loaded = 0;
};

// AddSession and RemoveSession return false in every call here, so only the collection's contents
// show what each one did.
TEST_F(OnlineSessionsTest, CollectionMembers)
{
    auto first = std::make_shared<COnlineSession>();
    first->SID = 5;
    first->Name = "first";
    auto second = std::make_shared<COnlineSession>();
    second->SID = 5;
    second->Name = "second";
    EXPECT_FALSE(sessions.AddSession(first));
    EXPECT_FALSE(sessions.AddSession(second)); // the key is present: unchanged
    EXPECT_EQ(sessions.Item("5")->Name, "first");
    EXPECT_EQ(sessions.Item("6"), nullptr);
    COnlineSession other;
    other.SID = 6;
    EXPECT_FALSE(sessions.RemoveSession(other));
    EXPECT_FALSE(sessions.RemoveSession(*second)); // by key: removes the first
    EXPECT_EQ(sessions.OnlineSessions().Count(), 0);
    sessions.AddSession(first);
    sessions.Clear();
    EXPECT_EQ(sessions.OnlineSessions().Count(), 0);

    // The request carries the passed 7 followed by "1".
    sessions.RequestOnlineSessionsFromServer(7);
    EXPECT_EQ(recorder.last(), (testsupport::RecordedRequest{kestro::GET_ONLINE_SESSIONS_TOKEN, padded({"7", "1"})}));
}

// Of the two user-type-1 rows, the one naming 3 (a client in the holder's model) is kept and the
// one naming 9 (absent from the model) is left out.
TEST_F(OnlineSessionsTest, AnswerAddsNewSessionsAndKeepsDealersOfTheModel)
{
    auto holder = std::make_shared<ModelHolder>();
    sessions.SetAccountsManagerRef(holder);
    // A second reference is ignored; the object keeps the holder passed first.
    sessions.SetAccountsManagerRef(std::make_shared<ModelHolder>()); // the first stays
    qdc::ResultRows rows{sessionRow("5"), sessionRow("5"), sessionRow("6", "1", "3"), sessionRow("8", "1", "9"),
                         sessionRow("9.6", "3")};
    // The eighth cell of the last row is its API flag; a zero with spaces around it still reads as
    // false, as the check on session 10 shows.
    rows[4][7] = " 0 ";
    EXPECT_FALSE(answer(rows));
    // The duplicate "5" is stored once and the SID "9.6" is stored under key 10.
    EXPECT_EQ(keys(), QStringList({"5", "6", "10"}));
    // One answer raises AllSessionsLoaded once, even with a duplicate and a skipped row in it.
    EXPECT_EQ(loaded, 1);
    const auto s = sessions.Item("6");
    EXPECT_EQ(s->LoginTime, "10:00");
    EXPECT_EQ(s->Username, "user6");
    EXPECT_EQ(s->Name, "Name 6");
    EXPECT_EQ(s->IP, "10.0.0.6");
    EXPECT_EQ(s->UserType, 1);
    EXPECT_EQ(s->UserID, 76);
    EXPECT_TRUE(s->APILogin);
    EXPECT_EQ(s->DealerPriv, 3);
    EXPECT_FALSE(sessions.Item("10")->APILogin);

    // Records are never updated by an answer; no rows still announces the end.
    EXPECT_FALSE(answer({withName(sessionRow("5"), "changed")}));
    EXPECT_EQ(sessions.Item("5")->Name, "Name 5");
    EXPECT_FALSE(answer({}));
    // Three answers so far, the empty one included, give three events.
    EXPECT_EQ(loaded, 3);
    holder.reset(); // not owned: the reference goes with the manager
}

// In every case the first row is accepted and the second throws, so session 5 stays and
// AllSessionsLoaded is never raised.
TEST_F(OnlineSessionsTest, ABadCellStopsTheAnswer)
{
    const struct
    {
        const char *what;
        qdc::ResultRows rows;
    } cases[] = {
        {"user type", {sessionRow("5"), sessionRow("6", "x")}},
        {"user id", {sessionRow("5"), withCell(sessionRow("6"), 7, "7a")}},
        {"API flag", {sessionRow("5"), withCell(sessionRow("6"), 8, "")}},
        {"dealer priv", {sessionRow("5"), sessionRow("6", "2", "1e10")}},
        {"a dealer without a manager", {sessionRow("5"), sessionRow("6", "1", "3")}},
    };
    for (const auto &c : cases) {
        // The collection and counter persist across cases, so both are reset before each one.
        sessions.Clear();
        loaded = 0;
        EXPECT_TRUE(answer(c.rows)) << c.what;
        EXPECT_EQ(keys(), QStringList{"5"}) << c.what;
        EXPECT_EQ(loaded, 0) << c.what;
    }
}

// --- money transactions

TEST(MoneyTransTest, ChecksThenSends)
{
    auto security = std::make_shared<CSecurity>();
    ModelHolder holder;
    RequestRecorder recorder;
    CMoneyTrans money;
    // Calling before SetRefs throws instead of sending.
    EXPECT_THROW(money.MakeMoneyTrans(30, kestro::DepositAccTrans, 1, 9, "d"), platform::Fault);
    money.SetRefs(security, holder.model);
    money.SetEventManager(recorder.eventManager());
    // The order of the checks shows in the answers: an unknown account gives 3 even with a zero
    // amount, and a zero deposit gives 8 even without privileges. Each type needs its own
    // privilege (deposit 3, withdrawal 71, adjustment 72, credit in 73, credit out 74);
    // adjustments accept zero and negative amounts, and a delivery is sent without any.
    const struct
    {
        qint32 account;
        kestro::AccountTransTypeEnum type;
        double amount;
        QString privs;
        qint16 answer;
    } cases[] = {
        {99, kestro::DepositAccTrans, 100, "3", 3},
        {99, kestro::DepositAccTrans, 0, "3", 3},
        {30, kestro::DepositAccTrans, 0, "", 8},
        {30, kestro::WithdrawalAccTrans, -5, "71", 8},
        {30, kestro::AdjustmentAccTrans, 0, "72", 1},
        {30, kestro::AdjustmentAccTrans, -5, "", 2},
        {30, kestro::DepositAccTrans, 100, "71,72,73,74", 2},
        {30, kestro::DepositAccTrans, 100, "3", 1},
        {30, kestro::WithdrawalAccTrans, 100, "3,72,73,74", 2},
        {30, kestro::WithdrawalAccTrans, 100, "71", 1},
        {30, kestro::AdjustmentAccTrans, 100, "3,71,73,74", 2},
        {30, kestro::CreditInAccTrans, 100, "3,71,72,74", 2},
        {30, kestro::CreditInAccTrans, 100, "73", 1},
        {30, kestro::CreditOutAccTrans, 100, "3,71,72,73", 2},
        {30, kestro::CreditOutAccTrans, 100, "74", 1},
        {40, kestro::DeliveryAccTrans, 100, "", 1},
    };
    for (const auto &c : cases) {
        recorder.clear();
        security->UserHasThesePrivs(c.privs);
        EXPECT_EQ(money.MakeMoneyTrans(c.account, c.type, c.amount, 9, "why"), c.answer)
            << c.account << " " << c.type << " " << c.amount;
        // Only answer 1 sends a request, and it sends exactly one.
        EXPECT_EQ(recorder.count(), c.answer == 1 ? 1 : 0) << c.account << " " << c.type;
    }
    // The delivery on account 40 leads with client 4, the owner of account 40; the fifth field
    // differs by type, here -4 against 1 for a deposit.
    EXPECT_EQ(recorder.last(),
              (testsupport::RecordedRequest{kestro::ACCOUNT_TRANS_TOKEN, padded({"4", "40", "100", "", "-4", "9", "why"})}));
    recorder.clear();
    security->UserHasThesePrivs("3");
    money.MakeMoneyTrans(30, kestro::DepositAccTrans, 0.1, -2, "");
    // The amount goes as "0.1", and the -2 and the empty text pass through unchanged.
    EXPECT_EQ(recorder.last().params.mid(0, 7), QStringList({"3", "30", "0.1", "", "1", "-2", ""}));

    // Every answer is reported as done.
    int done = 0;
    money.MoneyTransResultReceived.connect([&](bool d) { done += d; });
    // A "-1" row and an empty result both raise the event with true.
    money.OneRowResultreceived(kestro::ACCOUNT_TRANS_TOKEN, 1, {"-1"});
    money.OneRowResultreceived(kestro::ACCOUNT_TRANS_TOKEN, 0, {});
    EXPECT_EQ(done, 2);
}

// --- reports

TEST(ManagerReportsTest, RequestAndAnswer)
{
    testsupport::TempDataFolder folder; // without manage/
    RequestRecorder recorder;
    CManagerReports reports;
    reports.SetEventManager(recorder.eventManager());
    // The report type travels as its number, here 4, followed by the passed text.
    reports.RequestReportFromServer(MarketOrdersHistoryReport, "x");
    EXPECT_EQ(recorder.last(), (testsupport::RecordedRequest{kestro::GET_REPORT_TOKEN, padded({"4", "x"})}));
    EXPECT_EQ(reports.ReportType(), MarketOrdersHistoryReport);
    reports.SetAccountNode(QVariant(5), true);
    EXPECT_EQ(reports.AccountNode(), QVariant(5));

    QStringList events;
    // Records the no-rows flag, the row count and the size of the buffer file at the moment the
    // event is raised.
    reports.ReportDataReceived.connect([&](bool noRows, const qdc::ResultRows &rows) {
        events << QStringLiteral("%1 %2 %3").arg(noRows).arg(rows.size()).arg(
            QFileInfo(folder.filePath("manage/manager_report.buf")).size());
    });
    folder.write("manage/manager_report.buf", "old report\r\n");
    reports.MultiRowsResultsreceived(kestro::GET_REPORT_TOKEN, false, {{"a", "b"}}, 1, 2);
    // The old report's bytes are gone before listeners run, so the size read during the event is
    // 0.
    EXPECT_EQ(events, QStringList{"0 1 0"}); // emptied before the event
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    // The folder was emptied just above, yet after this answer the buffer file exists again under
    // a new manage/ folder.
    reports.MultiRowsResultsreceived(kestro::GET_REPORT_TOKEN, true, {}, 0, 0);
    EXPECT_EQ(events.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("manage/manager_report.buf")));

    // The type kept is the last one asked for.
    reports.RequestReportFromServer(SMSReport, "y");
    EXPECT_EQ(recorder.last().params.mid(0, 2), QStringList({QString::number(SMSReport), "y"}));
    EXPECT_EQ(reports.ReportType(), SMSReport);
}

TEST(ManagerReportsTest, LayoutsAreKept)
{
    QStringList titles;
    int withTotals = 0;
    for (const ReportLayout &l : kReportLayouts) {
        titles << l.title;
        withTotals += QString(l.totals).isEmpty() ? 0 : 1;
        // A layout without totals is an empty C string; one with totals has one slot per header
        // column, so their comma counts match.
        if (*l.totals) {
            EXPECT_EQ(QString(l.totals).count(','), QString(l.headers).count(',')) << l.title;
        }
    }
    EXPECT_EQ(titles, QStringList({"Net Trading - Symbol Types", "Transactions Log", "Money Transactions",
                                   "Market Orders History", "Pending Orders", "Net Trading - Symbols",
                                   "Accounts Status", "Detailed Open Positions", "Net Open Positions",
                                   "Accounts Information", "SMS Details", "Maintenance Margin call"}));
    // Seven of the twelve layouts have a totals row.
    EXPECT_EQ(withTotals, 7);
    // Layouts are indexed by report type minus one, the types counting from 1.
    EXPECT_STREQ(kReportLayouts[AccountsStatusReport - 1].headers,
                 "Account,Balance,Floating P/L,Credit,Equity,Margin Req,Margin Level,Eff Margin,Net Credit,Net Equity");
    EXPECT_STREQ(kReportLayouts[MaintenanceMCallReport - 1].headers,
                 "Account,Balance,Floating P/L,Credit,Equity,Margin Req,Margin Call");
    EXPECT_STREQ(kReportLayouts[DpWdAjCiCoReport - 1].alignments, "LEFT,LEFT,LEFT,LEFT,CENTER");
    EXPECT_STREQ(kReportLayouts[SMSReport - 1].totals, ",,,CNT,");
}

} // namespace
