// The entry orders, SL/TP orders and close by hedge of the accounts manager: each operation's
// checks in their order, every refusal with its code and nothing sent, and the exact request
// of a call that passes.

#include "platform/fault.h"
#include "tests/client_api/data_client_fixture.h"
#include "tests/client_api/trading_book_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <functional>

namespace {

using namespace orbiton;
using kestro::BuyType;
using kestro::SellType;

// The two WhoType values used by the cases; the dealer case shows the value passed through into
// the request.
constexpr auto Client = kestro::CLIENT_USER_TYPE;
constexpr auto Dealer = kestro::DEALER_USER_TYPE;

// Builds on the trading book fixture. The last tick time set here appears as "10:00:05" in every
// request that is sent.
class EntryOrdersTest : public orbiton::test::TradingBookTest
{
public:
    EntryOrdersTest()
    {
        manager.setLastTickTime("10:00:05");
        // Privilege "5" is granted by default; the hedge privilege case clears all privileges to
        // get NoPrivilegeResult.
        security->UserHasThesePrivs(QStringLiteral("5"));
    }
};

struct OrderCase
{
    const char *name;
    std::function<void(EntryOrdersTest &)> setup;
    std::function<CallingResultsEnum(CAccountsManager &)> call;
    CallingResultsEnum answer;
    qint16 token = 0;       // the request sent when the answer is SuccessResult
    QStringList params = {}; // its parameters up to the first unused one
};

const auto noSetup = [](EntryOrdersTest &) {};
// Locks account 6, the account whose id is the second parameter of every sent request.
const auto lock = [](EntryOrdersTest &t) { t.account(6)->setLocked(true); };
const auto readOnly = [](EntryOrdersTest &t) { t.accounts.setReadOnlyLogin(true); };
// Reset clears the selected account, which each operation answers with InvalidAccountResult.
const auto noSelection = [](EntryOrdersTest &t) { t.accounts.Reset(); };

// The operations that all start with the selection and lock checks.
const QList<std::pair<const char *, std::function<CallingResultsEnum(CAccountsManager &)>>> &operations()
{
    // Every call here uses ticket 999 and amount -5, values that would fail the later checks. A
    // case that expects a selection or lock refusal therefore also shows that those checks run
    // first.
    static const QList<std::pair<const char *, std::function<CallingResultsEnum(CAccountsManager &)>>> ops = {
        {"NewLimitOrder", [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 999, -5, 0, Client); }},
        {"UpdateLimitOrder", [](CAccountsManager &m) { return m.UpdateLimitOrder(999, -5, 0, Client); }},
        {"DeleteLimitOrder", [](CAccountsManager &m) { return m.DeleteLimitOrder("999", Client, ""); }},
        {"NewSLTPOrder", [](CAccountsManager &m) { return m.NewSLTPOrder(999, -5, Client); }},
        {"UpdateSLTPOrder", [](CAccountsManager &m) { return m.UpdateSLTPOrder(999, -5, Client); }},
        {"DeleteSLTPOrder", [](CAccountsManager &m) { return m.DeleteSLTPOrder("999", Client, ""); }},
        {"CloseByHedge", [](CAccountsManager &m) { return m.CloseByHedge(999, 998, -5, Client); }},
    };
    return ops;
}

QList<OrderCase> orderCases()
{
    QList<OrderCase> cases;
    // Each operation gets three cases: no selection, a locked account and a read-only login. Seven
    // operations give 21 cases before the specific ones below.
    for (const auto &[name, call] : operations()) {
        cases.append({name, noSelection, call, InvalidAccountResult});
        cases.append({name, lock, call, NoPrivilegeResult});
        cases.append({name, readOnly, call, NoPrivilegeResult});
    }
    // Marks symbol 2 as not in use, so a limit order on it is refused as an invalid symbol.
    const auto unused = [](EntryOrdersTest &t) { t.manager.Symbols()->Item(QStringLiteral("2"))->setIsUsed(false); };
    const auto noPriv = [](EntryOrdersTest &t) { t.security->UserHasThesePrivs(QString()); };
    // Within each operation the cases follow the order of its checks. Each case passes the checks
    // before it and fails only the one it names.
    cases += {
        // NewLimitOrder: symbol, amount, then the three prices.
        {"limit: no parameter", noSetup, [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 99, 1, 1.24, Client); },
         InvalidSymbolIDResult},
        {"limit: not in use", unused, [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 1, 1.24, Client); },
         InvalidSymbolIDResult},
        {"limit: amount", noSetup, [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 0.25, 1.24, Client); },
         InvalidAmountResult},
        {"limit: price too close", noSetup,
         [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 1, 1.2495, Client); }, InvalidPriceResult},
        {"limit: stop-loss on the wrong side", noSetup,
         [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 1, 1.24, Client, 1.25); }, InvalidPriceResult},
        {"limit: take-profit too close", noSetup,
         [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QString(), 1.2405); },
         InvalidPriceResult},
        {"limit: sent", noSetup,
         [](CAccountsManager &m) {
             return m.NewLimitOrder(SellType, 2, 1.5, 1.26, Client, 1.27, QString("1.25"), "tag-1", "my note");
         },
         SuccessResult, kestro::NEW_LIMIT_ORDER_TOKEN,
         {"5", "6", "2", "1.5", "1.26", "-1", "1.27", "1.25", "2", "-100", "0", "10:00:05", "10:00:00", "tag-1",
          "my note"}},
        {"limit: price and lots only, WhoType passed through", noSetup,
         [](CAccountsManager &m) { return m.NewLimitOrder(BuyType, 2, 1, 1.24, Dealer); }, SuccessResult,
         kestro::NEW_LIMIT_ORDER_TOKEN,
         {"5", "6", "2", "1", "1.24", "1", "", "", "1", "-100", "1", "10:00:05", "10:00:00", "", ""}},

        // UpdateLimitOrder: an entry order, the amount, then the prices seen from the new price.
        {"update limit: unknown", noSetup, [](CAccountsManager &m) { return m.UpdateLimitOrder(999, 1, 1.24, Client); },
         InvalidTicketResult},
        {"update limit: an SL/TP order", noSetup,
         [](CAccountsManager &m) { return m.UpdateLimitOrder(502, 1, 1.24, Client); }, InvalidTicketResult},
        {"update limit: amount", noSetup, [](CAccountsManager &m) { return m.UpdateLimitOrder(501, 11, 1.24, Client); },
         InvalidAmountResult},
        {"update limit: price", noSetup, [](CAccountsManager &m) { return m.UpdateLimitOrder(501, 1, 1.2491, Client); },
         InvalidPriceResult},
        {"update limit: take-profit below the new price", noSetup,
         [](CAccountsManager &m) { return m.UpdateLimitOrder(501, 1, 1.23, Client, QString(), 1.2305); },
         InvalidPriceResult},
        {"update limit: sent", noSetup,
         [](CAccountsManager &m) { return m.UpdateLimitOrder(501, 2, 1.23, Client, 1.22, 1.24, "t", "n"); },
         SuccessResult, kestro::UPDATE_LIMIT_ORDER_TOKEN,
         {"5", "6", "501", "2", "1.23", "0", "1.22", "1.24", "2", "-100", "2", "10:00:05", "10:00:00", "t", "n"}},

        // Deleting: every listed order must exist with the right kind; the list goes as given.
        {"delete limit: an SL/TP order", noSetup,
         [](CAccountsManager &m) { return m.DeleteLimitOrder("501,502", Client, ""); }, InvalidTicketResult},
        {"delete limit: a blank after the comma", noSetup,
         [](CAccountsManager &m) { return m.DeleteLimitOrder("501, 501", Client, ""); }, InvalidTicketResult},
        {"delete limit: a trailing comma", noSetup,
         [](CAccountsManager &m) { return m.DeleteLimitOrder("501,", Client, ""); }, InvalidTicketResult},
        {"delete limit: sent", noSetup, [](CAccountsManager &m) { return m.DeleteLimitOrder("501,501", Client, "x"); },
         SuccessResult, kestro::DELETE_LIMIT_ORDER_TOKEN, {"5", "6", "501,501", "2", "-100", "0", "x"}},
        {"delete limit: an empty list, without lookup", noSetup,
         [](CAccountsManager &m) { return m.DeleteLimitOrder("", Client, ""); }, SuccessResult,
         kestro::DELETE_LIMIT_ORDER_TOKEN, {"5", "6", "", "2", "-100", "0", ""}},
        {"delete SL/TP: an entry order", noSetup,
         [](CAccountsManager &m) { return m.DeleteSLTPOrder("502,501", Client, ""); }, InvalidTicketResult},
        {"delete SL/TP: sent", noSetup, [](CAccountsManager &m) { return m.DeleteSLTPOrder("502", Client, "y"); },
         SuccessResult, kestro::DELETE_SL_TP_ORDER_TOKEN, {"5", "6", "502", "2", "-100", "0", "y"}},

        // NewSLTPOrder: measured from the symbol's own closing price of the position's side.
        {"new SL/TP: unknown ticket", noSetup, [](CAccountsManager &m) { return m.NewSLTPOrder(3001, 1, Client, 1.2); },
         InvalidTicketResult},
        {"new SL/TP: amount", noSetup, [](CAccountsManager &m) { return m.NewSLTPOrder(1001, 0, Client, 1.2); },
         InvalidAmountResult},
        {"new SL/TP: neither value", noSetup, [](CAccountsManager &m) { return m.NewSLTPOrder(1001, 1, Client); },
         InvalidPriceResult},
        {"new SL/TP: stop-loss too close to the bid", noSetup,
         [](CAccountsManager &m) { return m.NewSLTPOrder(1001, 1, Client, 1.2478); }, InvalidPriceResult},
        {"new SL/TP: sent", noSetup,
         [](CAccountsManager &m) { return m.NewSLTPOrder(1001, 1, Client, 1.2477, QString(), "z"); }, SuccessResult,
         kestro::NEW_SL_TP_TOKEN,
         {"5", "6", "1001", "2", "1", "1.2477", "", "2", "-100", "0", "10:00:05", "10:00:00", "z"}},

        // UpdateSLTPOrder: an SL/TP order, the protected side seen from the client's price.
        {"update SL/TP: an entry order", noSetup,
         [](CAccountsManager &m) { return m.UpdateSLTPOrder(501, 1, Client, 1.2); }, InvalidTicketResult},
        {"update SL/TP: amount", noSetup, [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 0.05, Client, 1.2); },
         InvalidAmountResult},
        {"update SL/TP: neither value", noSetup, [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 1, Client); },
         InvalidPriceResult},
        {"update SL/TP: take-profit too close to the bid with spread", noSetup,
         [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 1, Client, QString(), 1.2508); }, InvalidPriceResult},
        {"update SL/TP: sent", noSetup,
         [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 1, Client, QString(), 1.2509, "w"); }, SuccessResult,
         kestro::UPDATE_SL_TP_ORDER_TOKEN,
         {"5", "6", "502", "2", "1", "0", "", "1.2509", "2", "-100", "10:00:05", "10:00:00", "w"}},

        // With a price offset of 5 pips the client's bid is 1.2503 while the symbol's stays 1.2498:
        // a new SL/TP order measures from the latter, a change from the former.
        {"new SL/TP: from the symbol's own bid", [](EntryOrdersTest &t) { t.param(2)->setPriceOffset(5); },
         [](CAccountsManager &m) { return m.NewSLTPOrder(1001, 1, Client, 1.2480); }, InvalidPriceResult},
        {"update SL/TP: from the client's bid", [](EntryOrdersTest &t) { t.param(2)->setPriceOffset(5); },
         [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 1, Client, QString(), 1.2512); }, InvalidPriceResult},
        {"update SL/TP: beyond the client's bid", [](EntryOrdersTest &t) { t.param(2)->setPriceOffset(5); },
         [](CAccountsManager &m) { return m.UpdateSLTPOrder(502, 1, Client, QString(), 1.2514); }, SuccessResult,
         kestro::UPDATE_SL_TP_ORDER_TOKEN,
         {"5", "6", "502", "2", "1", "0", "", "1.2514", "2", "-100", "10:00:05", "10:00:00", ""}},

        // CloseByHedge: privilege, tickets, symbols, sides, then the amount; the request carries
        // the first position's reference close price (EURUSD converts through USD: 1).
        {"hedge: no privilege", noPriv, [](CAccountsManager &m) { return m.CloseByHedge(1001, 1002, 1, Client); },
         NoPrivilegeResult},
        {"hedge: missing ticket", noSetup, [](CAccountsManager &m) { return m.CloseByHedge(1001, 3001, 1, Client); },
         InvalidTicketResult},
        {"hedge: different symbols", noSetup, [](CAccountsManager &m) { return m.CloseByHedge(1002, 1003, 1, Client); },
         InvalidSymbolIDResult},
        {"hedge: same side", noSetup,
         [](CAccountsManager &m) { return m.CloseByHedge(1001, 1001, 1, Client); }, InvalidTicketResult},
        {"hedge: above the smaller position", noSetup,
         [](CAccountsManager &m) { return m.CloseByHedge(1002, 1001, 1.5, Client); }, InvalidAmountResult},
        {"hedge: amount rule", noSetup, [](CAccountsManager &m) { return m.CloseByHedge(1002, 1001, 0.55, Client); },
         InvalidAmountResult},
        {"hedge: sent", noSetup, [](CAccountsManager &m) { return m.CloseByHedge(1002, 1001, 0.5, Client); },
         SuccessResult, kestro::CLOSE_HEDGE_TOKEN, {"5", "6", "1002", "1001", "0.5", "1", "2", "-100", "0"}},
    };
    return cases;
}

// Lets gtest print a case as its name when a failure message shows the parameter.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each parameter runs on a new fixture, so one case's setup never reaches another case.
class OrderChecks : public EntryOrdersTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(OrderChecks, AnswerAndRequest)
{
    const OrderCase &c = GetParam();
    // The setup runs before the call, on this test's own fixture.
    c.setup(*this);
    EXPECT_EQ(c.call(accounts), c.answer) << c.name;
    // A refusal must leave the recorder empty, meaning no request was sent.
    if (c.answer != SuccessResult) {
        EXPECT_EQ(recorder.count(), 0) << c.name;
        return;
    }
    // A passing call must send exactly one request, carrying the case's token.
    ASSERT_EQ(recorder.count(), 1) << c.name;
    EXPECT_EQ(recorder.last().token, c.token) << c.name;
    const QStringList sent = recorder.last().params;
    // Only the leading parameters are compared, joined into one string, so a mismatch prints both
    // full lists side by side.
    EXPECT_EQ(sent.mid(0, c.params.size()).join('|').toStdString(), c.params.join('|').toStdString()) << c.name;
    // The parameter right after the expected ones must be "!&NS&!". This means each case's list
    // covers every parameter before the first unused one.
    EXPECT_EQ(sent.value(c.params.size()), "!&NS&!") << c.name;
}

// Each instance is named after its index (case0, case1, and so on); the readable name appears
// through PrintTo and in the failure messages.
INSTANTIATE_TEST_SUITE_P(EntryOrders, OrderChecks, ::testing::ValuesIn(orderCases()),
                         [](const ::testing::TestParamInfo<OrderCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace

namespace {

// Through a real session: a note or tag holding a framing marker is refused with the
// session's fault, raised to the caller, and nothing goes out.
class FramingMarkers : public apitest::DataClientTest
{
protected:
    // Builds a logged-on session with symbols 1 (USD) and 2 (EURUSD), client 5 and its account 6
    // selected, and one Buy position with ticket 1001 on symbol 2.
    FramingMarkers()
    {
        using namespace orbiton::test;
        const QList<QStringList> rows = testsupport::symbolListRows({symbolRow(1, "USD", 1),
                                                                     symbolRow(2, "EURUSD", 1, "-4", "1.2498", "1.25")});
        // The column count passed is that of the first row, the same count that every row of the
        // list has.
        symbols.SymbolsRecieved(false, rows, 2, qint16(rows[0].size()));
        // The references are set before logging in, so the accounts manager sends through this
        // fixture's data client.
        accounts.SetRefs(symbols, *dc, security);
        logIn();
        const QString params = tradingParam(1, "0") + ',' + tradingParam(2);
        accounts.ClientsRecieved(false, {clientRow(5, params)}, 1, 13);
        // Selected without the selection's requests, so that the session's queue stays free.
        const QVariant zero(0);
        // The account is added to the model and selected directly, with zero values for the fields
        // the test does not read.
        accounts.setSelectedAccount(accounts.AccountsTransactions()->AddNewAccount(
            5, 6, 1, 0, zero, zero, zero, zero, zero, zero, zero, zero, false, true, true));
        // The comp-data answer gives account 6 the same parameters as client 5, including symbol
        // 2's trading parameter.
        accounts.CompDataResultReceived(1, 5, 6, 0, "", false, false, params);
        // Position 1001 exists so that NewSLTPOrder reaches its note before any ticket check could
        // refuse it.
        accounts.OpenPositionsReceived(false, {positionRow(5, 6, 1001, "Buy", "1", 2, "1.24")});
        // Traffic from logon and setup is cleared, so the checks below count only what the test's
        // calls send.
        conn->sent.clear();
    }

    orbiton::CSymbolsManager symbols{fake.runtime()};
    orbiton::CAccountsManager accounts{fake.runtime()};
};

TEST_F(FramingMarkers, InANoteOrATagReachTheCallerAndNothingIsSent)
{
    // Each marker is tried in four places: a limit order's note (after other text) and its tag, an
    // SL/TP order's note, and a delete's note.
    for (const QString &marker : {QStringLiteral("+3!"), QStringLiteral("G)_")}) {
        // The marker follows the text "a", so the note is refused even when the marker is not at
        // its start.
        EXPECT_THROW(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QString(), QString(), "tag", "a" + marker),
                     platform::Fault);
        EXPECT_THROW(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QString(), QString(), marker),
                     platform::Fault);
        EXPECT_THROW(accounts.NewSLTPOrder(1001, 1, Client, 1.2, QString(), marker), platform::Fault);
        EXPECT_THROW(accounts.DeleteLimitOrder("", Client, marker), platform::Fault);
    }
    // None of the refused calls produced a request, of this token or any other.
    EXPECT_EQ(sentWithToken(kestro::NEW_LIMIT_ORDER_TOKEN), 0);
    EXPECT_TRUE(conn->sent.isEmpty());

    // The queue is unharmed: the next request goes out.
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QString(), QString(), "tag", "note"), SuccessResult);
    // After the four faults, a request with a plain tag and note still passes and is sent exactly
    // once.
    EXPECT_EQ(sentWithToken(kestro::NEW_LIMIT_ORDER_TOKEN), 1);
}

} // namespace
