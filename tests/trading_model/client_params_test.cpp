/*
 * Checks the per-symbol client parameters. The client variant keeps a numeric spread and prices
 * from its bound symbol, while the bare placeholder and the server variant keep less. The
 * parameter set links each entry to the entry of its symbol's reference symbol. Reloading from
 * server text is covered too: a node already in the tree refuses an unreadable list as a whole,
 * while a new node only loses the symbol whose cell cannot be read and logs one warning. The
 * Market fixture supplies the symbols, the client and the param lookup.
 */
#include "model_fixture.h"

#include "trading/model/alerts.h"

#include "platform/fault.h"

using namespace kestro;
using namespace kestro::testing;

namespace {

// A cleared spread is stored as a null-typed variant, not an invalid one, so the check compares
// type ids.
bool isNull(const QVariant &v) { return v.typeId() == QMetaType::Nullptr; }

} // namespace

TEST(ClientParam, SpreadKeepsOnlyNumbers)
{
    CClientParamCl p;
    // Empty text, an invalid variant, an explicit null and non-numeric text are all stored as
    // null. Each round starts from spread 7, so an old value that was kept would show.
    for (const QVariant &blank : {QVariant(QString()), QVariant(), QVariant::fromValue(nullptr),
                                  QVariant(QStringLiteral("abc"))}) {
        p.setSpread(7);
        p.setSpread(blank);
        EXPECT_TRUE(isNull(p.Spread())) << blank.toString().toStdString();
    }
    // Numeric text is stored as text and a number as a number; neither is converted to the other.
    p.setSpread(QStringLiteral("2.5"));
    EXPECT_EQ(p.Spread(), QVariant(QStringLiteral("2.5")));
    p.setSpread(3);
    EXPECT_EQ(p.Spread(), QVariant(3));
}

TEST(ClientParam, BarePlaceholderAndServerVariantKeepLess)
{
    // The bare CClientParam ignores these setters: commission stays 0, spread stays invalid,
    // symbol stays null, and its bid is 0.
    CClientParam bare;
    bare.setCommission(4);
    bare.setSpread(3);
    bare.setSymbol(std::make_shared<CSymbol>());
    EXPECT_EQ(bare.Commission(), 0);
    EXPECT_FALSE(bare.Spread().isValid());
    EXPECT_FALSE(bare.Symbol());
    EXPECT_EQ(bare.BidWithSpread(), 0);

    CClientParams params;
    const auto symbol = makeSymbol(2, 2, -4, 1.2, 1.2);
    // Kinds 0 and 2 give the server variant. It reports 0 for max and min lots and both offsets,
    // but keeps spread, source plus, commission and price offset. Each entry is removed before the
    // next Add for the same symbol.
    for (qint16 kind : {0, 2}) {
        const auto svr = params.Add(3, 4, 5, 100, 0.1, 6, 7, 8, symbol, kind);
        ASSERT_TRUE(svr);
        EXPECT_EQ(svr->MaxLots() + svr->MinLots() + svr->LimitOffset() + svr->StopOffset(), 0);
        EXPECT_EQ(svr->Spread(), QVariant(3));
        EXPECT_EQ(svr->SourcePlus(), 4);
        EXPECT_EQ(svr->Commission(), 5);
        EXPECT_EQ(svr->PriceOffset(), 8);
        params.Remove(1);
    }
    // Kind 1 gives the client variant, which keeps lots and offsets. Its commission value is
    // commission times lots: 5 × 2.5 = 12.5.
    const auto cl = params.Add(3, 4, 5, 100, 0.1, 6, 7, 8, symbol, 1);
    EXPECT_EQ(cl->MaxLots(), 100);
    EXPECT_EQ(cl->MinLots(), 0.1);
    EXPECT_EQ(cl->LimitOffset(), 6);
    EXPECT_EQ(cl->StopOffset(), 7);
    EXPECT_EQ(cl->CommissionValue(2.5), 5 * 2.5);
}

TEST_F(Market, ClientPricesComeFromTheSymbolWithTheClientsSpread)
{
    const auto p = param(2);
    ASSERT_TRUE(p);
    // With the fixture's spread, the bid stays 1.2000 and the ask becomes 1.2003. BuyType opens at
    // the ask and closes at the bid, while the sell types shown open at the bid and close at the
    // ask.
    EXPECT_DOUBLE_EQ(p->BidWithSpread(), 1.2000);
    EXPECT_DOUBLE_EQ(p->AskWithSpread(), 1.2003);
    EXPECT_DOUBLE_EQ(p->PriceWithSpread(BuyType), 1.2003);
    EXPECT_DOUBLE_EQ(p->PriceWithSpread(SellStopType), 1.2000);
    EXPECT_DOUBLE_EQ(p->ClosePriceWithSpread(BuyType), 1.2000);
    EXPECT_DOUBLE_EQ(p->ClosePriceWithSpread(SellType), 1.2003);
    // A price offset of 2 lifts the bid by 0.0002, to 1.2002.
    p->setPriceOffset(2);
    EXPECT_DOUBLE_EQ(p->BidWithSpread(), 1.2002);
    EXPECT_EQ(p->CommissionValue(2), 7);

    CClientParamCl unbound;
    // A client variant with no bound symbol has nothing to price from, so it throws
    // platform::Fault.
    EXPECT_THROW(unbound.BidWithSpread(), platform::Fault);
}

TEST_F(Market, LoadingLinksReferenceParameters)
{
    EXPECT_EQ(client->Params()->Count(), 2);
    EXPECT_EQ(param(2)->Parent(), param(3));
    EXPECT_EQ(param(3)->Parent(), param(3)); // its own reference
    // Symbol 2's lots and offsets come from the fixture's list, and its spread is kept as the text
    // read there.
    EXPECT_EQ(param(2)->MaxLots(), 100);
    EXPECT_EQ(param(2)->LimitOffset(), 5);
    EXPECT_EQ(param(2)->StopOffset(), 6);
    EXPECT_EQ(param(2)->Spread(), QVariant(QStringLiteral("3")));
    EXPECT_FALSE(param(9));
    EXPECT_EQ(client->Params()->ItemByIndex(1), param(2));

    // A reference symbol that is not listed gives no parent.
    usd->setRefID(8);
    // SetParamsRefParams relinks from the symbols' current reference ids, so a reference id with
    // no entry clears the parent.
    client->Params()->SetParamsRefParams();
    EXPECT_FALSE(param(3)->Parent());

    // A second object for a listed symbol is refused.
    EXPECT_FALSE(client->Params()->Add(1, 0, 0, 0, 0, 0, 0, 0, eur, 1));
    EXPECT_FALSE(client->Params()->Add(1, 0, 0, 0, 0, 0, 0, 0, nullptr, 1));
    EXPECT_EQ(client->Params()->Count(), 2);
    // Removing an unknown key does nothing.
    client->Params()->Remove(QStringLiteral("99"));
    EXPECT_EQ(client->Params()->Count(), 2);
}

TEST_F(Market, RefreshUpdatesInPlaceAndSkipsUnknownSymbols)
{
    const auto before = param(2);
    // The refresh updates the existing object in place, and the empty spread cell stores null. The
    // group for symbol 99, which the symbol table lacks, is skipped without adding an entry.
    client->RefreshClientParams(QStringLiteral("2,,4,1,1,9,50,0.5,1,99,2,0,0,0,0,0,0,0"), symbols, nullptr, false, 1);
    EXPECT_EQ(param(2), before);
    EXPECT_TRUE(isNull(before->Spread()));
    EXPECT_EQ(before->SourcePlus(), 4);
    EXPECT_EQ(before->Commission(), 9);
    EXPECT_EQ(before->MaxLots(), 50);
    EXPECT_EQ(before->MinLots(), 0.5);
    EXPECT_EQ(before->PriceOffset(), 1);
    EXPECT_EQ(client->Params()->Count(), 2);

    // Blank text changes nothing. A trailing group with too few cells throws platform::Fault, and
    // so does a non-numeric symbol id.
    client->RefreshClientParams(QStringLiteral("   "), symbols, nullptr, false, 1);
    EXPECT_EQ(client->Params()->Count(), 2);
    EXPECT_THROW(client->RefreshClientParams(QStringLiteral("2,1,0,0,0,0,0,0,0,3"), symbols, nullptr, false, 1),
                 platform::Fault);
    EXPECT_THROW(client->RefreshClientParams(QStringLiteral("x,1,0,0,0,0,0,0,0"), symbols, nullptr, false, 1),
                 platform::Fault);
}

// A server list that names a symbol twice for a new node: the repeat updates the first entry
// instead of losing the node and all its accounts.
TEST_F(Market, NewNodeSurvivesARepeatedSymbol)
{
    // Symbol 2 appears twice in the list. The second group's spread 5 and max lots 20 win, and the
    // node keeps one entry.
    const auto node = clients.Add(8, QStringLiteral("2,1,0,0,0,1,10,0.1,0,2,5,0,0,0,2,20,0.1,0"),
                                  QVariant::fromValue(nullptr), CLIENT_TYPE, false, EQUITY_LIQUIDATION, 0, {}, {},
                                  {}, {}, {}, symbols, nullptr, 1, ON_OPEN_TYPE);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Params()->Count(), 1);
    EXPECT_EQ(node->SymbolParam(2)->Spread(), QVariant(QStringLiteral("5")));
    EXPECT_EQ(node->SymbolParam(2)->MaxLots(), 20);
}

// Warnings written while one of these tests runs.
class WarningLog
{
public:
    // The handler is installed when the object is built and the previous one is restored when it
    // is destroyed, so capture lasts one loop pass. The static list is cleared at the same point,
    // so passes do not see each other's lines.
    WarningLog() { m_previous = qInstallMessageHandler(&WarningLog::record); }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        lines().clear();
    }
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Only warnings are recorded; other message types are dropped.
        if (type == QtWarningMsg)
            lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

// An unreadable cell in a new node's list costs only that symbol's parameters, with one log
// line naming the node, the symbol and the cell; the node and the other symbols stay.
TEST_F(Market, NewNodeSurvivesAnUnreadableCell)
{
    struct Case
    {
        const char *group; // the nine cells for symbol 2
        int cell;
        const char *text;
    };
    // Each case breaks symbol 2's group in one cell and is followed by a valid group for symbol 3.
    // Cells are counted from 1, and only the first unreadable cell is named.
    const Case cases[] = {
        {"2,1,0,0,0,x,10,0.1,0", 6, "x"},          // commission
        {"2,1,0,0,0,1,1e400,0.1,0", 7, "1e400"},   // maximum lots beyond a 64-bit float
        {"2,1,0,0,0,1,10,0.1,70000", 9, "70000"},  // price offset beyond 16 bits
        {"2,1,y,0,0,x,10,0.1,0", 3, "y"},          // the first of two
        {"two,1,0,0,0,1,10,0.1,0", 1, "two"},      // the symbol id itself
    };
    // Each case adds a node under a new id, so no case is refused as a duplicate of an earlier
    // one.
    qint32 id = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        WarningLog log;
        const QString list = QString::fromLatin1(c.group) + QStringLiteral(",3,5,0,0,0,2,20,0.1,0");
        const auto node = clients.Add(++id, list, QVariant::fromValue(nullptr), CLIENT_TYPE, false,
                                      EQUITY_LIQUIDATION, 0, {}, {}, {}, {}, {}, symbols, nullptr, 1, ON_OPEN_TYPE);
        ASSERT_TRUE(node);
        EXPECT_EQ(clients.Item(QString::number(id)), node);
        EXPECT_FALSE(node->SymbolParam(2));
        ASSERT_TRUE(node->SymbolParam(3));
        EXPECT_EQ(node->SymbolParam(3)->MaxLots(), 20);
        ASSERT_EQ(WarningLog::lines().size(), 1);
        const QString line = WarningLog::lines()[0];
        EXPECT_TRUE(line.startsWith(QStringLiteral("Client %1: ").arg(id))) << line.toStdString();
        // The symbol in the log line is the raw first cell, so even an unreadable id is quoted as
        // written.
        EXPECT_TRUE(line.contains(QStringLiteral("symbol \"%1\"").arg(QString::fromLatin1(c.group).section(u',', 0, 0))))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("cell %1 (\"%2\")").arg(c.cell).arg(QLatin1String(c.text))))
            << line.toStdString();
    }
    // A node already in the tree still refuses such a list as a whole.
    EXPECT_THROW(client->RefreshClientParams(QStringLiteral("2,1,0,0,0,x,10,0.1,0"), symbols, nullptr, false, 1),
                 platform::Fault);
}

TEST_F(Market, AddParamRebindsEvenWhenNotModifying)
{
    const auto fresh = makeSymbol(2, 3, -4, 1.3, 1.3);
    // AddParam for a symbol already listed returns the existing entry and rebinds it to the new
    // symbol object, even without modifying; the stored spread is kept.
    const auto p = client->AddParam(9, 0, 0, 0, 0, 0, 0, 0, fresh, true, false, 1);
    EXPECT_EQ(p, param(2));
    EXPECT_EQ(p->Symbol(), fresh);
    EXPECT_EQ(p->Spread(), QVariant(QStringLiteral("3")));
}

TEST_F(Market, RefreshSymbolsRebindsAlertsAndParameters)
{
    // RefreshSymbols replaces the symbol pointers held by alerts and parameters with the reloaded
    // objects of the same id.
    client->Alerts()->Add(7, 1, eur, BID_GREATER, 1.3);
    CSymbols reloaded;
    const auto eur2 = reloaded.AddByObject(makeSymbol(2, 3, -4, 1.1, 1.1));
    const auto usd2 = reloaded.AddByObject(makeSymbol(3, 3, -4, 1.5, 1.5));
    clients.RefreshSymbols(reloaded);
    EXPECT_EQ(client->Alerts()->Item(1)->Symbol(), eur2);
    EXPECT_EQ(param(2)->Symbol(), eur2);
    EXPECT_EQ(param(3)->Symbol(), usd2);
}
