// Listeners that change the book while the engine raises an event: the loops go on over the
// items as they stood, and nothing dangles (these tests matter most under the sanitizers).

#include "engine_fixture.h"

#include <functional>

namespace kestro::test {
namespace {

class Reentrancy : public EngineFixture
{
protected:
    Reentrancy()
    {
        for (qint32 id : {3, 4, 5}) {
            addTrader(id);
            addAccount(id, id * 10);
            engine.AddNewOpenPosition(id, id * 10, id, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
        }
        // Only the client and account references reach onUpdate. The eight figure references are
        // ignored here, and reported() reads the fixture's updates instead.
        engine.UpdateListView.connect([this](qint32 &c, qint32 &a, double &, double &, double &, double &,
                                             double &, double &, double &, qint32 &) {
            if (onUpdate)
                onUpdate(c, a);
        });
    }

    // Gives the account ids in the order the updates were recorded, repeats included, so a test
    // can check both order and count.
    std::vector<qint32> reported() const
    {
        std::vector<qint32> ids;
        for (const Figures &f : updates)
            ids.push_back(f.accountId);
        return ids;
    }

    // When this is empty, the listener does nothing, which lets setup code raise events without
    // side effects. Each test sets it to change the book from inside the event.
    std::function<void(qint32, qint32)> onUpdate;
};

TEST_F(Reentrancy, ListenerDeletesTheCurrentAccount)
{
    // Deletes account 30 while it is being reported. The expected list shows that 40 and 50 are
    // still reported in the same tick, and the second tick then reports only those two.
    onUpdate = [this](qint32 c, qint32 a) {
        if (a == 30)
            engine.DeleteAccount(c, a);
    };
    tick(EURUSD, 1.105, 1.1052);
    EXPECT_EQ(reported(), (std::vector<qint32>{30, 40, 50}));
    EXPECT_FALSE(engine.Account(3, 30));
    updates.clear();
    tick(EURUSD, 1.106, 1.1062);
    EXPECT_EQ(reported(), (std::vector<qint32>{40, 50}));
}

TEST_F(Reentrancy, ListenerDeletesALaterAccountOrItsClient)
{
    // On the first report, account 40 and client 5 (which owns account 50) are removed ahead of
    // the loop. The expected {30} shows that removed items are not reported afterwards.
    onUpdate = [this](qint32, qint32 a) {
        if (a == 30) {
            engine.DeleteAccount(4, 40);
            engine.DeleteClient(5);
        }
    };
    tick(EURUSD, 1.105, 1.1052);
    EXPECT_EQ(reported(), std::vector<qint32>{30});
}

TEST_F(Reentrancy, ListenerUnloadsDuringThePriceRoad)
{
    // Unloads on every report. Only 30 is reported, nothing is left afterwards, and the later tick
    // adds no report.
    onUpdate = [this](qint32, qint32) { engine.Unload(); };
    tick(EURUSD, 1.105, 1.1052);
    EXPECT_EQ(reported(), std::vector<qint32>{30});
    EXPECT_EQ(engine.AccountsCount(), 0);
    tick(EURUSD, 1.106, 1.1062);
    EXPECT_EQ(reported(), std::vector<qint32>{30});
}

TEST_F(Reentrancy, ListenerUnloadsWhileAPositionLeaves)
{
    // The stop-loss order on position 3 makes the removal also go through the position's orders
    // after the listener has unloaded.
    engine.DefineOrder(3, 30, orderRow(1, EURUSD, QStringLiteral("SL"), 3, 1.05, 1.05));
    onUpdate = [this](qint32, qint32) { engine.Unload(); };
    // The removal reports the account, the listener unloads, and the removal of the position's
    // orders must not reach into the torn-down account.
    engine.DeleteOpenPosition(3, 30, 3);
    EXPECT_EQ(reported(), std::vector<qint32>{30});
    // Through an update with no lots, which reports once more after the removal.
    updates.clear();
    // The listener is cleared so that the setup of account 60 below does not unload the book
    // again.
    onUpdate = nullptr;
    addTrader(6);
    addAccount(6, 60);
    engine.AddNewOpenPosition(6, 60, 9, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    onUpdate = [this](qint32 c, qint32 a) { engine.DeleteAccount(c, a); };
    // Zero lots here. The listener deletes account 60 on its report, and exactly one report is
    // expected.
    engine.UpdateOpenPosition(6, 60, 9, 0, 0, BuyType, EURUSD, 0, QString(), QString());
    EXPECT_EQ(reported(), std::vector<qint32>{60});
}

TEST_F(Reentrancy, ListenerDeletesAccountsDuringRefreshListView)
{
    // Trace: the report of 30 removes client 4 (account 40), so 40 is never reported; the report
    // of 50 deletes account 50. Account 30 is the one left, so the count is 1.
    onUpdate = [this](qint32 c, qint32 a) {
        if (a == 30)
            engine.DeleteClient(4);
        else
            engine.DeleteAccount(c, a);
    };
    engine.RefreshListView();
    EXPECT_EQ(reported(), (std::vector<qint32>{30, 50}));
    EXPECT_EQ(engine.AccountsCount(), 1);
}

TEST_F(Reentrancy, HitListenerDeletesTheAccount)
{
    int hits = 0;
    // The listener removes the hit account. The expected single hit shows that no further
    // announcement follows for the removed account.
    engine.RaiseHitOrder.connect([&](OrdersTypeEnum &, std::shared_ptr<COrder> &, std::shared_ptr<CAccount> &a,
                                     bool &, bool &, qint16 &) {
        ++hits;
        engine.DeleteAccount(a->ClientID(), a->AccountID());
    });
    engine.AddNewOrder(3, 30, 1, SlTpType, SellType, 3, 1, EURUSD, 0, 1.05, 1.2, 11, 0, {}, QString());
    EXPECT_EQ(hits, 1) << "the account left with the first announcement";
}

} // namespace
} // namespace kestro::test
