// The API object's members that forward to its accounts manager, over the trading book: each
// call through the API gives the same answer and the same requests as the manager called
// directly with the arguments it must receive, on a fresh book each. The account lookups hand
// out the manager's one account view.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/client_api/trading_book_fixture.h"
#include "trading/model/delivery_items.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace orbiton {
namespace {

// Entry-order, SL/TP and close-by-hedge requests of the API are the client's own.
constexpr kestro::UserTypeEnum kClient = kestro::CLIENT_USER_TYPE;
// Fails the build if the client user type is no longer 2, the value the direct calls below pass to
// the manager where the API member takes no user type.
static_assert(kClient == 2);

// An API object whose own symbols and accounts managers hold the trading book, with the
// server variables read (GMT offset 2.5, server GMT 3, first white label 17), the privilege to
// close positions, distinct figures on accounts 6 and 7, and item "BAR" (0.5 lots) deliverable
// on EURUSD; its requests are recorded.
struct ApiBook
{
    // Every book builds its own runtime, API object and recorder, so two books in one test start
    // from equal state and neither sees the other's requests.
    ApiBook()
    {
        // The recorder is attached before any loading, so it also captures the setup traffic; that
        // traffic is dropped at the end of the constructor.
        ClientApiProbe::dataClient(*api).ClientServer->SetEventManager(recorder.eventManager());
        const QList<QStringList> rows = test::tradingBookSymbols();
        // The column count is taken from the first row, so every row of the book is read at that
        // width. The call must succeed, or the rest of the book has no symbols to refer to.
        EXPECT_TRUE(ClientApiProbe::symbolsManager(*api).SymbolsRecieved(false, rows, qint32(rows.size()),
                                                                         qint16(rows[0].size())));
        // The API object's own release, version and patch are passed as the library version, so
        // the version gate passes and the values are stored. The final false leaves the login not
        // read-only.
        accounts().VariablesRecieved(ClientApiProbe::globalVar(*api), "1,0,10,2,0,30,60,,3", "10:00:05", "10,5,2",
                                     api->Release(), api->Version(), api->Patch(), 2.5, 3, 17, false);
        // The privilege list "5" is what gives the close-position privilege named in the struct
        // comment.
        ClientApiProbe::security(*api)->UserHasThesePrivs("5");
        test::loadTradingBook(accounts());

        // Account 6 gets only its deposit of 10000. Account 7 gets a distinct value in every
        // figure, so a swapped or dropped output of AccountSummaries changes the compared text.
        auto &model = *accounts().AccountsTransactions();
        // Previous margin, deposit, commission, margin requirement, net profit, credit, interest.
        model.AccountByAccountID(6)->SummeryInfo()->SetValues(0, 10000, 0, 0, 0, 0, 0);
        model.AccountByAccountID(7)->SummeryInfo()->SetValues(100, 5000, -7, 250, 30, 400, -3);

        // Symbol id "2" is the EURUSD named in the struct comment. Enabling delivery and putting a
        // one-item set in Ref4 makes "BAR" (weight 0.5) deliverable on it.
        const auto eurusd = ClientApiProbe::symbolsManager(*api).Symbols()->Item(QStringLiteral("2"));
        eurusd->setEnableDelivery(true);
        auto items = std::make_shared<kestro::CDeliveryItems>();
        auto bar = std::make_shared<kestro::CDeliveryItem>();
        bar->setID(QStringLiteral("BAR"));
        bar->setWeight(0.5);
        items->Add(bar);
        eurusd->setRef4(items);
        // Everything recorded during setup is discarded, so requests() and recorder.count() cover
        // only the call under test.
        recorder.clear();
    }

    // Gives direct access to the API object's own accounts manager. It is used both to load the
    // book and as the callee of the direct side.
    CAccountsManager &accounts() { return ClientApiProbe::accountsManager(*api); }

    // The requests sent so far, one "token:parameters" text each.
    QString requests() const
    {
        // Each request becomes "token:p1|p2|…", and the requests are joined by " / " in the order
        // sent. Equal strings therefore mean the same tokens, the same parameters and the same
        // order.
        QStringList out;
        for (const auto &r : recorder.requests())
            out << QString::number(r.token) + u':' + r.params.join(u'|');
        return out.join(QStringLiteral(" / "));
    }

    testsupport::FakeRuntime fake;
    std::unique_ptr<COrbitonClientAPI> api = std::make_unique<COrbitonClientAPI>(fake.runtime());
    testsupport::RequestRecorder recorder;
};

// Account id, client id and balance are all printed, so two lookups compare equal only when their
// views show matching figures. A null view prints "none".
QString text(const COAccount *view)
{
    return view ? QStringLiteral("account %1 of %2, balance %3").arg(view->AccountID()).arg(view->ClientID()).arg(view->Balance())
                : QStringLiteral("none");
}

QString text(const std::shared_ptr<COClient> &view)
{
    return view ? QStringLiteral("client %1 %2").arg(view->ClientID()).arg(view->FirstName()) : QStringLiteral("none");
}

// The optional client is copied into a shared pointer so the overload above can print it, and both
// kinds of client lookup print alike.
QString text(const std::optional<COClient> &view)
{
    return view ? text(std::make_shared<COClient>(*view)) : QStringLiteral("none");
}

QString text(double value)
{
    return QString::number(value);
}

// The call's result comes first, then the seven output figures in argument order, separated by
// spaces. Because the callers zero-initialise the outputs, any output left unwritten shows as 0.
QString figures(CallingResultsEnum result, const double (&f)[7])
{
    QStringList out{QString::number(result)};
    for (double v : f)
        out << QString::number(v);
    return out.join(u' ');
}

// Every limit and SL/TP relation, for each side.
template <typename Limit, typename SlTp>
QString relations(Limit limit, SlTp slTp)
{
    // For each of the four sides, the limit relation is followed by the SL and TP relations and
    // then a space. The resulting string differs if any of the twelve answers differs.
    QString out;
    for (const auto side : {kestro::BuyType, kestro::SellType, kestro::BuyStopType, kestro::SellStopType})
        out += limit(side) + slTp(side, QStringLiteral("SL")) + slTp(side, QStringLiteral("TP")) + u' ';
    return out;
}

struct ForwardCase
{
    // Names the case in failure output and becomes the generated test name.
    const char *member;
    // Calls the member through the API object with the API's own argument list.
    std::function<QString(COrbitonClientAPI &)> viaApi;
    // Calls the manager with the arguments the API is expected to pass on, including the user type
    // the API member does not take.
    std::function<QString(CAccountsManager &)> direct;
    bool sends = false; // the call must send exactly one request
};

// Prints only the member name, so gtest failure messages name the case instead of dumping the
// std::function members.
void PrintTo(const ForwardCase &c, std::ostream *os)
{
    *os << c.member;
}

class ClientApiForwards : public ::testing::TestWithParam<ForwardCase>
{
};

const auto kBuy = kestro::BuyType;

// Each case pairs an API call with the manager call whose answer and requests it must equal. Where
// the manager takes a user type, the direct call inserts kClient at its position. Deliver's item
// and amount swap places between the two signatures.
INSTANTIATE_TEST_SUITE_P(
    Members, ClientApiForwards,
    ::testing::Values(
        ForwardCase{"Account", [](COrbitonClientAPI &a) { return text(a.Account(7)); },
                    [](CAccountsManager &m) { return text(m.Account(7)); }},
        ForwardCase{"AccountByID", [](COrbitonClientAPI &a) { return text(a.AccountByID(80)); },
                    [](CAccountsManager &m) { return text(m.AccountByID(80)); }},
        ForwardCase{"AccountByIndex", [](COrbitonClientAPI &a) { return text(a.AccountByIndex(5, 2)); },
                    [](CAccountsManager &m) { return text(m.AccountByIndex(5, 2)); }},
        ForwardCase{"AccountSummaries",
                    [](COrbitonClientAPI &a) {
                        double f[7] = {};
                        const auto r = a.AccountSummaries(7, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
                        return figures(r, f);
                    },
                    [](CAccountsManager &m) {
                        double f[7] = {};
                        const auto r = m.AccountSummaries(7, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
                        return figures(r, f);
                    }},
        ForwardCase{"ClientsCount", [](COrbitonClientAPI &a) { return text(a.ClientsCount()); },
                    [](CAccountsManager &m) { return text(m.ClientsCount()); }},
        ForwardCase{"ClientByIndex", [](COrbitonClientAPI &a) { return text(a.ClientByIndex(2)); },
                    [](CAccountsManager &m) { return text(m.ClientByIndex(2)); }},
        ForwardCase{"ClientByID", [](COrbitonClientAPI &a) { return text(a.ClientByID(8)); },
                    [](CAccountsManager &m) { return text(m.ClientByID(8)); }},
        ForwardCase{"AccountsCount", [](COrbitonClientAPI &a) { return text(a.AccountsCount(5)); },
                    [](CAccountsManager &m) { return text(m.AccountsCount(5)); }},
        ForwardCase{"GMTOffset", [](COrbitonClientAPI &a) { return text(a.GMTOffset()); },
                    [](CAccountsManager &m) { return text(m.GMTOffset()); }},
        ForwardCase{"FirstWhiteLabel", [](COrbitonClientAPI &a) { return text(a.FirstWhiteLabel()); },
                    [](CAccountsManager &m) { return text(m.FirstWhiteLabel()); }},
        ForwardCase{"Relations",
                    [](COrbitonClientAPI &a) {
                        return relations([&](auto side) { return a.LimitRelation(side); },
                                         [&](auto side, const QString &s) { return a.SlTpRelation(side, s); });
                    },
                    [](CAccountsManager &) {
                        // LimitRelation and SlTpRelation are called as static members of the
                        // manager, so the direct side needs no manager and ignores its parameter.
                        return relations([](auto side) { return CAccountsManager::LimitRelation(side); },
                                         [](auto side, const QString &s) { return CAccountsManager::SlTpRelation(side, s); });
                    }},
        ForwardCase{"NewLimitOrder",
                    [](COrbitonClientAPI &a) { return text(a.NewLimitOrder(kBuy, 2, 1, 1.24, 1.2, 1.3, "t", "n")); },
                    [](CAccountsManager &m) { return text(m.NewLimitOrder(kBuy, 2, 1, 1.24, kClient, 1.2, 1.3, "t", "n")); },
                    true},
        ForwardCase{"UpdateLimitOrder",
                    [](COrbitonClientAPI &a) { return text(a.UpdateLimitOrder(501, 1, 1.238, 1.2, 1.3, "t", "n")); },
                    [](CAccountsManager &m) {
                        // The user type sits after the price and before the SL and TP values, the
                        // same position as in the NewLimitOrder case.
                        return text(m.UpdateLimitOrder(501, 1, 1.238, kClient, 1.2, 1.3, "t", "n"));
                    },
                    true},
        ForwardCase{"DeleteLimitOrder", [](COrbitonClientAPI &a) { return text(a.DeleteLimitOrder("501", "t")); },
                    [](CAccountsManager &m) { return text(m.DeleteLimitOrder("501", kClient, "t")); }, true},
        ForwardCase{"NewSLTPOrder", [](COrbitonClientAPI &a) { return text(a.NewSLTPOrder(1003, 1, 1.2, 1.4, "t")); },
                    [](CAccountsManager &m) { return text(m.NewSLTPOrder(1003, 1, kClient, 1.2, 1.4, "t")); }, true},
        ForwardCase{"UpdateSLTPOrder",
                    [](COrbitonClientAPI &a) { return text(a.UpdateSLTPOrder(502, 1, 1.23, 1.27, "t")); },
                    [](CAccountsManager &m) { return text(m.UpdateSLTPOrder(502, 1, kClient, 1.23, 1.27, "t")); },
                    true},
        ForwardCase{"DeleteSLTPOrder", [](COrbitonClientAPI &a) { return text(a.DeleteSLTPOrder("502", "t")); },
                    [](CAccountsManager &m) { return text(m.DeleteSLTPOrder("502", kClient, "t")); }, true},
        ForwardCase{"CloseByHedge", [](COrbitonClientAPI &a) { return text(a.CloseByHedge(1001, 1002, 1)); },
                    [](CAccountsManager &m) { return text(m.CloseByHedge(1001, 1002, 1, kClient)); }, true},
        // The caller's comment comes back as the note sent.
        ForwardCase{"Deliver",
                    [](COrbitonClientAPI &a) {
                        QString comment = "gift";
                        // The comment is passed by reference and appended after the result, so
                        // what the call writes back into it is compared too.
                        return text(a.Deliver(1001, "BAR", 2, Deliver_To_Door_Step, comment)) + u' ' + comment;
                    },
                    [](CAccountsManager &m) {
                        QString comment = "gift";
                        // In the manager's order the amount 2 comes before the item "BAR".
                        return text(m.Deliver(1001, 2, "BAR", Deliver_To_Door_Step, comment)) + u' ' + comment;
                    },
                    true}),
    [](const auto &info) { return std::string(info.param.member); });

TEST_P(ClientApiForwards, AnswerAndRequestsAsTheManagersOwn)
{
    // Separate books, so the direct call runs on a book the API call has not touched, and each
    // recorder holds only its own requests.
    ApiBook viaApi, direct;
    const QString got = GetParam().viaApi(*viaApi.api);
    const QString expected = GetParam().direct(direct.accounts());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(viaApi.requests(), direct.requests());
    // Query members must send nothing, and request members exactly one. On failure the answer text
    // is printed to show what the call returned.
    EXPECT_EQ(viaApi.recorder.count(), GetParam().sends ? 1 : 0) << got.toStdString();
}

TEST(ClientApiAccountView, EveryLookupGivesTheOneViewPointedAtTheLastAccount)
{
    ApiBook book;
    COrbitonClientAPI &api = *book.api;
    // Both lookups return the same pointer. Because it shows the account looked up last, the
    // earlier result of Account(6) now reads as account 7.
    COAccount *six = api.Account(6);
    COAccount *seven = api.Account(7);
    ASSERT_TRUE(six);
    EXPECT_EQ(six, seven);
    EXPECT_EQ(six->AccountID(), 7);
    // Trace for account 7: deposit 5000 + previous margin 100 + net profit 30 − commission 7 −
    // interest 3 = 5120. The margin requirement 250 and the credit 400 play no part.
    EXPECT_EQ(six->Balance(), 5000 + 100 + 30 - 7 - 3);

    // The same view now shows the account found under 80, which belongs to client 8.
    EXPECT_EQ(api.AccountByID(80), six);
    EXPECT_EQ(six->ClientID(), 8);
    // Index 1 of client 5 yields account 6, so these indices count from 1.
    EXPECT_EQ(api.AccountByIndex(5, 1), six);
    EXPECT_EQ(six->AccountID(), 6);
    // None for an unknown account; the view keeps what it showed.
    EXPECT_FALSE(api.Account(99));
    // Index 3 of client 5 finds nothing, and the failed lookups leave the view showing account 6.
    EXPECT_FALSE(api.AccountByIndex(5, 3));
    EXPECT_EQ(six->AccountID(), 6);
}

} // namespace
} // namespace orbiton
