// History rows, session records and the privilege table.

#include "../trading_infra/fault_of.h"
#include "trading/model/acc_history_row.h"
#include "trading/model/security.h"
#include "trading/model/session.h"
#include "trading/model/symbol.h"
#include "trading/model/symbols.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kestro::test {
namespace {

// ---- History rows

class HistoryRow : public ::testing::Test
{
protected:
    // Only symbol 2 is listed, so a row naming any other id finds no symbol.
    HistoryRow()
    {
        auto eur = std::make_shared<CSymbol>();
        eur->setID(2);
        symbols.AddByObject(eur);
    }

    // Cells 1 to 18 of a history row; the first `count` cells are joined.
    static QString row(qsizetype count = 18, const QString &symbolId = QStringLiteral("2"))
    {
        // Some cells carry surrounding spaces to show that the reader trims them. " 1 " is the
        // only cell written exactly that way, which lets later tests replace it alone.
        const QStringList cells{QStringLiteral(" 501 "), QStringLiteral("02/03/2026 10:00:00"), QStringLiteral("2"),
                                symbolId, QStringLiteral("  1.5 "), QStringLiteral("-1"),
                                QStringLiteral("01/03/2026 09:00:00"), QStringLiteral("1.1000"),
                                QStringLiteral("1.1050"), QStringLiteral("0"), QStringLiteral("-3.5"),
                                QStringLiteral("0.25"), QStringLiteral(" 1 "), QStringLiteral("1"),
                                QStringLiteral("-500"), QStringLiteral("EURUSD"), QStringLiteral("M"),
                                QStringLiteral("note")};
        // Cells are joined with the "R,@" separator; a smaller count gives a short row that ends
        // early.
        return cells.first(count).join(QStringLiteral("R,@"));
    }

    CSymbols symbols;
    CAccHistoryRow history;
};

// Only the first 16 cells are read. The trimmed " 1 " in cell 13 reads as a true checked mark.
TEST_F(HistoryRow, ReadsSixteenTrimmedCells)
{
    history.DefineRow(symbols, row());
    EXPECT_EQ(history.Ticket(), 501);
    EXPECT_EQ(history.HisTime(), QStringLiteral("02/03/2026 10:00:00"));
    EXPECT_EQ(history.HisType(), QStringLiteral("2"));
    EXPECT_EQ(history.Symbol(), symbols.Item(QStringLiteral("2")));
    EXPECT_EQ(history.lots(), QVariant(QStringLiteral("1.5"))) << "kept as trimmed text";
    EXPECT_EQ(history.BuySell(), QVariant(QStringLiteral("-1")));
    EXPECT_EQ(history.OpenTime(), QStringLiteral("01/03/2026 09:00:00"));
    EXPECT_EQ(history.OpenPrice(), QVariant(QStringLiteral("1.1000")));
    EXPECT_EQ(history.ClosePrice(), QVariant(QStringLiteral("1.1050")));
    EXPECT_EQ(history.AccTransAmount(), QVariant(QStringLiteral("0")));
    EXPECT_EQ(history.Comm(), QVariant(QStringLiteral("-3.5")));
    EXPECT_EQ(history.Interest(), QVariant(QStringLiteral("0.25")));
    EXPECT_TRUE(history.Checked());
    EXPECT_EQ(history.RefPrice(), QVariant(QStringLiteral("1")));
    EXPECT_EQ(history.Profit(), QVariant(QStringLiteral("-500")));
    EXPECT_EQ(history.SymbolName(), QVariant(QStringLiteral("EURUSD")));

    // Sixteen cells are enough. The unknown id gives no symbol, but the name from cell 16 is still
    // stored.
    history.DefineRow(symbols, row(16, QStringLiteral("99")));
    EXPECT_FALSE(history.Symbol()) << "a symbol the collection does not list";
    EXPECT_EQ(history.SymbolName(), QVariant(QStringLiteral("EURUSD")));
}

TEST_F(HistoryRow, ShortOrBadRowsStopWhereTheyFail)
{
    // With 10 cells, reading stops at the first missing one. Cells 1 to 10, up to the transfer
    // amount, are kept, and the commission in cell 11 stays unset.
    EXPECT_EQ(faultOf([&] { history.DefineRow(symbols, row(10)); }), platform::FaultKind::Subscript);
    EXPECT_EQ(history.Ticket(), 501);
    EXPECT_EQ(history.AccTransAmount(), QVariant(QStringLiteral("0")));
    EXPECT_FALSE(history.Comm().isValid());

    CAccHistoryRow badTicket;
    QString text = row();
    text.replace(QStringLiteral(" 501 "), QStringLiteral("x"));
    // The ticket is converted first, so a bad ticket faults before the time is stored.
    EXPECT_EQ(faultOf([&] { badTicket.DefineRow(symbols, text); }), platform::FaultKind::TypeMismatch);
    EXPECT_TRUE(badTicket.HisTime().isEmpty());

    CAccHistoryRow badMark;
    text = row();
    text.replace(QStringLiteral(" 1 "), QStringLiteral("maybe"));
    // The checked mark in cell 13 fails to convert. Cell 12, the interest, is already stored,
    // while the reference price in cell 14 is not.
    EXPECT_EQ(faultOf([&] { badMark.DefineRow(symbols, text); }), platform::FaultKind::TypeMismatch);
    EXPECT_EQ(badMark.Interest(), QVariant(QStringLiteral("0.25")));
    EXPECT_FALSE(badMark.RefPrice().isValid());

    CAccHistoryRow empty;
    // An empty row has no first cell and faults on it.
    EXPECT_EQ(faultOf([&] { empty.DefineRow(symbols, QString()); }), platform::FaultKind::Subscript);
}

TEST_F(HistoryRow, DefineStoresTheValuesAsGiven)
{
    // Values are kept as passed: lots stays a double variant, an empty transfer amount stays
    // invalid, and a null symbol is allowed.
    history.Define(QStringLiteral("77"), QStringLiteral("t"), QStringLiteral("1"), nullptr, 2.5, 1,
                   QStringLiteral("o"), 1.2, 1.3, QVariant(), -1, 0.5, true, 1, 100, QStringLiteral("GBP"));
    EXPECT_EQ(history.Ticket(), 77);
    EXPECT_EQ(history.lots(), QVariant(2.5));
    EXPECT_FALSE(history.AccTransAmount().isValid());
    EXPECT_EQ(history.SymbolName(), QVariant(QStringLiteral("GBP")));
    EXPECT_FALSE(history.Symbol());

    CAccHistoryRow other;
    EXPECT_EQ(faultOf([&] {
                  // Only the ticket text is converted, first, so "x" faults and nothing else is
                  // stored.
                  other.Define(QStringLiteral("x"), QStringLiteral("t"), {}, nullptr, {}, {}, {}, {}, {}, {}, {},
                               {}, false, {}, {}, {});
              }),
              platform::FaultKind::TypeMismatch);
    EXPECT_TRUE(other.HisTime().isEmpty());
}

// ---- Sessions

TEST(Session, StartsEmptyAndKeepsItsUser)
{
    CSession session;
    // A new session selects no client (-1), and its security table grants nothing.
    EXPECT_EQ(session.SelectedClientID(), -1);
    EXPECT_FALSE(session.NoResponse());
    EXPECT_FALSE(session.APILogin());
    EXPECT_TRUE(session.SymbolsPriv().isEmpty());
    ASSERT_TRUE(session.Security());
    EXPECT_FALSE(session.Security()->UserHasPriv(DepositPriv));

    session.setUserFirstName(QStringLiteral("Ann"));
    session.setUserLastName(QStringLiteral("Lee"));
    // First and last names are joined with three spaces.
    EXPECT_EQ(session.UserFullName(), QStringLiteral("Ann   Lee"));

    session.AddSymbolPriv(5);
    session.AddSymbolPriv(9);
    // Privileges are appended with commas and not deduplicated, so 5 shows twice.
    EXPECT_EQ(session.SymbolsPriv(), QStringLiteral("5,9"));
    session.AddSymbolPriv(5);
    EXPECT_EQ(session.SymbolsPriv(), QStringLiteral("5,9,5"));
}

TEST(Session, SplitBufferKeepsTheIncompleteTail)
{
    CSession session;
    QStringList rows;
    // "+3!" ends a row. The count of complete rows is returned, and the unfinished "c" is held
    // back.
    ASSERT_EQ(session.SplitBuffer(QStringLiteral("ab+3!c"), rows), 1);
    EXPECT_EQ(rows.first(), QStringLiteral("ab"));
    ASSERT_EQ(session.SplitBuffer(QStringLiteral("d+3!"), rows), 1);
    // The held tail is put in front of the next buffer to give "cd"; rows is refilled on each
    // call.
    EXPECT_EQ(rows.first(), QStringLiteral("cd"));
}

// ---- Privilege table

struct PrivListCase
{
    const char *list;
    // Privilege ids expected to be set once the call returns or faults.
    std::vector<int> flags; // set afterwards
    // Whether the call is expected to fault with a Subscript fault.
    bool fails;
};

TEST(Security, PrivilegeLists)
{
    // Each entry is read from its leading digits, so " 7", "7x" and "2.5" set 7, 7 and 2. An id of
    // 0 or over 200, an empty entry or a trailing comma faults. Ids parsed before the fault stay
    // set, as with "3,4,".
    const PrivListCase cases[] = {
        {"1,5,200", {1, 5, 200}, false},
        {"", {}, false},
        {" 7", {7}, false},
        {"7x", {7}, false},
        {"2.5", {2}, false},
        {"3,0,4", {3}, true},
        {"3,201", {3}, true},
        {"3,,4", {3}, true},
        {"3,4,", {3, 4}, true},
        {"-1", {}, true},
        {"abc", {}, true},
    };
    for (const PrivListCase &c : cases) {
        SCOPED_TRACE(c.list);
        CSecurity security;
        // Ids 9 and 10 appear in no expected set, which shows that every call clears the table
        // first, even one that then faults.
        security.UserHasThesePrivs(QStringLiteral("9,10")); // every list starts from a cleared table
        int notified = 0;
        security.ExecuteSecurityPrivs.connect([&] { ++notified; });
        const QString list = QString::fromLatin1(c.list);
        if (c.fails)
            EXPECT_EQ(faultOf([&] { security.UserHasThesePrivs(list); }), platform::FaultKind::Subscript);
        else
            security.UserHasThesePrivs(list);
        // ExecuteSecurityPrivs fires once after a full list and never after a fault.
        EXPECT_EQ(notified, c.fails ? 0 : 1);
        std::vector<int> set;
        for (int id = 1; id <= CSecurity::MaxPriv; ++id) {
            if (security.UserHasPriv(PrivsEnum(id)))
                set.push_back(id);
        }
        EXPECT_EQ(set, c.flags);
    }
}

TEST(Security, SinglePrivilegeQuery)
{
    CSecurity security;
    // NonePriv reads as granted even on an empty table.
    EXPECT_TRUE(security.UserHasPriv(NonePriv));
    EXPECT_FALSE(security.UserHasPriv(ShowClientsNames));
    security.UserHasThesePrivs(QStringLiteral("131"));
    EXPECT_TRUE(security.UserHasPriv(ShowClientsNames));
    // Ids outside the table fault on lookup instead of reading false.
    EXPECT_EQ(faultOf([&] { security.UserHasPriv(PrivsEnum(201)); }), platform::FaultKind::Subscript);
    EXPECT_EQ(faultOf([&] { security.UserHasPriv(PrivsEnum(-1)); }), platform::FaultKind::Subscript);
}

} // namespace
} // namespace kestro::test
