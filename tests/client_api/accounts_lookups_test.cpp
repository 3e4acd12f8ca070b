// What the accounts manager answers about the loaded book: symbols in the client and the
// back-office flavour, clients and accounts, figures and history of any loaded account, and
// the selected client's parameter values for one symbol.

#include "platform/numbers.h"
#include "tests/client_api/trading_book_fixture.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/summaries.h"

namespace {

using namespace orbiton;

const QString NotSent = QStringLiteral("!&NS&!");

using LookupsTest = orbiton::test::TradingBookTest;

TEST_F(LookupsTest, ClientFlavourFindsTheSelectedClientsSymbolsInUse)
{
    // Symbol 4 has a parameter of the selected client but is not in use, so every client-flavour
    // lookup of it below gives nothing.
    ASSERT_TRUE(param(4)) << "the parameter exists";
    const QList<std::pair<const char *, std::shared_ptr<COSymbol>>> cases = {
        {"index 2", accounts.SymbolByIndex(2)},     {"index 4 (not in use)", accounts.SymbolByIndex(4)},
        {"index 5", accounts.SymbolByIndex(5)},     {"id 3", accounts.SymbolByID(3)},
        {"id 4 (not in use)", accounts.SymbolByID(4)}, {"id 99", accounts.SymbolByID(99)},
        {"name EURUSD", accounts.SymbolByName("EURUSD")}, {"name eurusd", accounts.SymbolByName("eurusd")},
        {"name XAUUSD", accounts.SymbolByName("XAUUSD")},
    };
    // Names in the same order as the cases; an empty name means no view. Lookup by name is
    // case-sensitive, since "eurusd" misses where "EURUSD" hits.
    const QStringList expected = {"EURUSD", "", "", "GBPUSD", "", "", "EURUSD", "", ""};
    for (int i = 0; i < cases.size(); ++i) {
        const auto &view = cases[i].second;
        EXPECT_EQ(view ? view->Name() : QString(), expected[i]) << cases[i].first;
    }
    // The client's prices, and a new view per call.
    const auto a = accounts.SymbolByID(2);
    const auto b = accounts.SymbolByID(2);
    // Each lookup builds its own view object, so the two pointers differ.
    EXPECT_NE(a.get(), b.get());
    // The view shows the client's price, an ask of 1.25.
    EXPECT_EQ(a->Ask(), 1.25);

    accounts.Reset();
    // After Reset nothing is selected, so no client lookup finds a symbol.
    EXPECT_FALSE(accounts.SymbolByIndex(1));
    EXPECT_FALSE(accounts.SymbolByID(2));
    EXPECT_FALSE(accounts.SymbolByName("EURUSD"));
}

TEST_F(LookupsTest, BackOfficeFlavourReadsEveryViewThroughTheOneDefaultParameter)
{
    // The reset shows that back-office lookups need no selected account.
    accounts.Reset(); // no selection needed
    const auto first = accounts.SymbolByIDBO(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "EURUSD");
    // The lookup points the one default parameter at symbol 2, and its parent at symbol 1.
    EXPECT_EQ(accounts.DefParam()->Symbol(), symbol(2));
    EXPECT_EQ(accounts.DefParam()->Parent()->Symbol(), symbol(1)) << "the parent shows the reference symbol";

    const auto second = accounts.SymbolByNameBO("GBPUSD");
    ASSERT_TRUE(second);
    // Views from back-office lookups share the default parameter, so the later lookup of GBPUSD
    // re-points the view taken for EURUSD.
    EXPECT_EQ(first->Name(), "GBPUSD") << "each back-office lookup re-points the views made before";
    EXPECT_EQ(accounts.SymbolByIndexBO(1)->Name(), "USD");
    EXPECT_FALSE(accounts.SymbolByIDBO(4)) << "not in use";
    EXPECT_FALSE(accounts.SymbolByIndexBO(9));
    EXPECT_FALSE(accounts.SymbolByNameBO("CHFJPY"));

    // The model's own symbol only when it is both in use and privileged.
    EXPECT_EQ(accounts.CSymbolByIDBO(3), symbol(3));
    EXPECT_FALSE(accounts.CSymbolByIDBO(4));
    symbol(3)->setHasPriv(false);
    EXPECT_FALSE(accounts.CSymbolByIDBO(3));
    EXPECT_FALSE(accounts.CSymbolByIDBO(99));
}

TEST_F(LookupsTest, ClientSymbolAndCopySymbolPointTheSharedView)
{
    COSymbol *shared = accounts.ClientSymbol(2, 80);
    ASSERT_TRUE(shared);
    // For account 80, whose client has no spread of its own, the shared view's ask equals the
    // model symbol's ask.
    EXPECT_EQ(shared->Ask(), symbol(2)->Ask()) << "client 8 has no spread of its own";
    COSymbol *again = accounts.ClientSymbol(2, 6);
    // ClientSymbol gives one shared view each time; asked again for account 6, the same object is
    // re-pointed and its ask reads 1.25.
    EXPECT_EQ(again, shared);
    EXPECT_EQ(shared->Ask(), 1.25);
    EXPECT_FALSE(accounts.ClientSymbol(3, 80)) << "client 8 has no parameter for 3";
    EXPECT_FALSE(accounts.ClientSymbol(2, 999));
    EXPECT_TRUE(accounts.ClientSymbol(4, 6)) << "no in-use test here";

    COSymbol view;
    // CopySymbol fills a caller's view from a parameter.
    accounts.CopySymbol(view, param(3));
    EXPECT_EQ(view.Name(), "GBPUSD");
    accounts.CopySymbol(view, nullptr);
    // A null parameter leaves the view as it was.
    EXPECT_EQ(view.Name(), "GBPUSD");
    // The back-office copy reads the model's symbol directly, with no parameter.
    accounts.CopySymbolBO(view, symbol(1));
    EXPECT_EQ(view.Name(), "USD");
}

TEST_F(LookupsTest, ClientsAndAccounts)
{
    EXPECT_EQ(accounts.ClientsCount(), 3);
    // Index 2 of the three clients is client 9.
    EXPECT_EQ(accounts.ClientByIndex(2)->ClientID(), 9);
    EXPECT_FALSE(accounts.ClientByIndex(4));
    const auto bo = accounts.ClientByID(8);
    ASSERT_TRUE(bo);
    EXPECT_EQ(bo->FirstName(), "Bo");
    // Each ClientByID call gives a new view object.
    EXPECT_NE(accounts.ClientByID(8).get(), bo.get());
    EXPECT_FALSE(accounts.ClientByID(99));

    // Matching ignores case and surrounding spaces; an unknown or empty name gives -1.
    const QList<std::pair<QString, qint32>> names = {{"ann", 5}, {"  ANN ", 5}, {"Desk", 9}, {"nobody", -1}, {"", -1}};
    for (const auto &[name, id] : names)
        EXPECT_EQ(accounts.ClientID(name), id) << name.toStdString();

    // A client counts as its own child; 5 is not a child of 9, and 8 is not a child of 5.
    EXPECT_TRUE(accounts.isChild(9, 5));
    EXPECT_TRUE(accounts.isChild(5, 5));
    EXPECT_FALSE(accounts.isChild(5, 9));
    EXPECT_FALSE(accounts.isChild(8, 5));

    // Client 5 has 2 accounts, client 9 is known but has none, and the unknown client 99 gives -1.
    EXPECT_EQ(accounts.AccountsCount(5), 2);
    EXPECT_EQ(accounts.AccountsCount(9), 0);
    EXPECT_EQ(accounts.AccountsCount(99), -1);

    // One shared account view.
    COAccount *six = accounts.Account(6);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->AccountID(), 6);
    COAccount *seven = accounts.AccountByID(7);
    // Account and AccountByID hand back the same shared view, re-pointed at each lookup, so the
    // pointer taken for 6 now shows 7.
    EXPECT_EQ(seven, six);
    EXPECT_EQ(six->AccountID(), 7);
    EXPECT_FALSE(accounts.Account(999));
    EXPECT_EQ(six->AccountID(), 7) << "an unknown id keeps what the view showed";
    // The index is 1-based within the client's own accounts: client 8 has only account 80.
    EXPECT_EQ(accounts.AccountByIndex(8, 1)->AccountID(), 80);
    EXPECT_FALSE(accounts.AccountByIndex(8, 2));
    EXPECT_FALSE(accounts.AccountByIndex(99, 1));

    accounts.Reset();
    // With no selection, id -1 gives the placeholder view, which reports id -1.
    COAccount *placeholder = accounts.Account(-1);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->AccountID(), -1);
}

TEST_F(LookupsTest, FiguresAndHistoryOfAnyLoadedAccount)
{
    accounts.Reset();
    // Sets account 80's summary without any selection, to show that AccountSummaries reads any
    // loaded account.
    model().UpdateAccountSummaries(8, 80, -5, -500, 100.123456, 10000, 250, 0, false, -2);
    double v[7] = {-9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(accounts.AccountSummaries(80, v[0], v[1], v[2], v[3], v[4], v[5], v[6]), SuccessResult);
    const auto &s = *account(80)->SummeryInfo();
    EXPECT_EQ(QList<double>(std::begin(v), std::end(v)),
              QList<double>({s.Balance(), s.FloatingProfitLoss(), s.Credit(), s.Equity(), s.MarginRequirement(),
                             s.marginLevel(), s.EffectiveMargin()}));
    // The balance is 10000 + 100.123456 - 5 - 2 = 10093.123456, with no rounding.
    EXPECT_EQ(v[0], 10000 + 100.123456 - 5 - 2) << "unrounded";

    double u[7] = {-9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(accounts.AccountSummaries(999, u[0], u[1], u[2], u[3], u[4], u[5], u[6]), InvalidAccountResult);
    // An unknown account gives InvalidAccountResult and leaves every output at the -9 it held.
    EXPECT_EQ(QList<double>(std::begin(u), std::end(u)), QList<double>(7, -9));

    EXPECT_EQ(accounts.GetAccountHistory(999, "01/01/2026", "31/01/2026"), InvalidAccountResult);
    // History of an unknown account sends no request.
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(accounts.GetAccountHistory(7, "anything", ""), SuccessResult);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().token, kestro::GET_ACCOUNT_HISTORY_TOKEN);
    // The second and third arguments are sent as given, with no check of their form.
    EXPECT_EQ(recorder.last().params.mid(0, 7), QStringList({" 5", " 7", "-1", "", "anything", "", NotSent}));
}

TEST_F(LookupsTest, ParameterValuesOfTheSelectedClient)
{
    // The selected client's values for symbol 2.
    EXPECT_EQ(accounts.MinimumAmount(2), 0.1);
    EXPECT_EQ(accounts.MaximumAmount(2), 10);
    EXPECT_EQ(accounts.Commission(2), 1.5);
    EXPECT_EQ(accounts.LimitOffset(2), 10);
    EXPECT_EQ(accounts.StopOffset(2), 20);
    EXPECT_EQ(accounts.Spread(2).toDouble(), 2);
    // Answers for a symbol without a parameter, and with no selection.
    const auto minusOnes = [this](qint32 id) {
        // Each answer reads -1 when no parameter is found, whether because the symbol has none or
        // because nothing is selected.
        EXPECT_EQ(accounts.MinimumAmount(id), -1);
        EXPECT_EQ(accounts.MaximumAmount(id), -1);
        EXPECT_EQ(accounts.Commission(id), -1);
        EXPECT_EQ(accounts.LimitOffset(id), -1);
        EXPECT_EQ(accounts.StopOffset(id), -1);
        const QVariant spread = accounts.Spread(id);
        EXPECT_EQ(spread.typeId(), QMetaType::Short);
        EXPECT_EQ(spread.toInt(), -1);
    };
    minusOnes(99);
    // Client 8's parameter has no spread of its own: Null.
    accounts.SelectAccount(80);
    // Client 8's parameter has no spread of its own, so Spread gives a null but valid variant
    // rather than -1.
    EXPECT_TRUE(accounts.Spread(2).isNull() && accounts.Spread(2).isValid());
    accounts.Reset();
    minusOnes(2);
}

} // namespace
