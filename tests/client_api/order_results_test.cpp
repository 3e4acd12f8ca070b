// The server's answers to the trading requests as result events: the return-value mapping of
// every request kind, the fields each event carries, and the delete and hedge results.

#include "tests/client_api/order_book_fixture.h"

namespace {

using namespace orbiton;
using apitest::OrderBookTest;

// Records every result event as one line of text: the event name, then its arguments in signal
// order, so a test can compare whole lines or read single words.
class OrderResultTest : public OrderBookTest
{
protected:
    OrderResultTest()
    {
        // The market result's fifth word (index 4) is its id argument; the mapping test reads it
        // with lastId(4) and expects the server's Ret there, negative values included.
        accounts.NewOrderResult.connect([this](NewOrderResultEnum &r, double &price, qint16 &posOrOrder, qint32 &id,
                                               kestro::OperationTypeEnum &side, double &lots, COSymbol &symbol,
                                               QString &time, QString &tag) {
            events << QStringLiteral("new %1 %2 %3 %4 %5 %6 %7 %8 %9")
                          .arg(r)
                          .arg(price)
                          .arg(posOrOrder)
                          .arg(id)
                          .arg(side)
                          .arg(lots)
                          .arg(symbol.Name(), time, tag);
        });
        // The close line keeps the same first five words as the new-order line, so lastCode() and
        // lastId(4) read both alike; the ticket and tag follow the time.
        accounts.CloseOrderResult.connect([this](NewOrderResultEnum &r, double &price, qint16 &posOrOrder, qint32 &id,
                                                 kestro::OperationTypeEnum &side, double &lots, COSymbol &symbol,
                                                 QString &time, qint32 &ticket, QString &tag) {
            events << QStringLiteral("close %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                          .arg(r)
                          .arg(price)
                          .arg(posOrOrder)
                          .arg(id)
                          .arg(side)
                          .arg(lots)
                          .arg(symbol.Name(), time)
                          .arg(ticket)
                          .arg(tag);
        });
        // Entry and SL/TP results share the layout "name code id time tag", so their id is word 2,
        // unlike the market results.
        const auto orderResult = [this](const char *name) {
            return [this, name](NewOrderResultEnum &r, qint32 &id, QString &time, QString &tag) {
                events << QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(r).arg(id).arg(time, tag);
            };
        };
        accounts.NewLimitOrderResult.connect(orderResult("newEntry"));
        accounts.UpdateLimitOrderResult.connect(orderResult("updateEntry"));
        accounts.NewSLTPOrderResult.connect(orderResult("newSlTp"));
        accounts.UpdateSLTPOrderResult.connect(orderResult("updateSlTp"));
        // Delete results carry the ids as one comma-joined text, so ids that share a code come out
        // in a single event.
        const auto deleted = [this](const char *name) {
            return [this, name](NewOrderResultEnum &r, QString &ids, QString &tag) {
                events << QStringLiteral("%1 %2 %3 %4").arg(name).arg(r).arg(ids, tag);
            };
        };
        accounts.DeleteLimitOrderResult.connect(deleted("deleteEntry"));
        accounts.DeleteSLTPOrderResult.connect(deleted("deleteSlTp"));
        accounts.CloseByHedgeResultReceived.connect([this](NewOrderResultEnum &r, qint32 &t1, qint32 &t2) {
            events << QStringLiteral("hedge %1 %2 %3").arg(r).arg(t1).arg(t2);
        });
    }

    // The result code of the latest event (its second word).
    int lastCode() const { return events.isEmpty() ? -1 : events.last().section(' ', 1, 1).toInt(); }
    // Words count from 0 at the event name; it returns -1 when no event was raised, and
    // QString::toInt gives 0 for a word that is not a number.
    int lastId(int word) const { return events.isEmpty() ? -1 : events.last().section(' ', word, word).toInt(); }

    QStringList events;
};

TEST_F(OrderResultTest, EveryRequestKindMapsTheServersReturnValueByItsColumn)
{
    // Ret, then the result for: new market order, close, new entry order, update entry order,
    // new SL/TP, update SL/TP. 7 and -7 stand for the values not listed.
    const QList<std::pair<qint32, std::array<int, 6>>> table = {
        {-51, {5, 5, 5, 5, 5, 5}},        {-50, {4, 4, 4, 4, 4, 4}},     {-12, {100, 8, 1, 1, 1, 1}},
        {-11, {100, 7, 1, 1, 1, 1}},      {-10, {100, 6, 1, 1, 1, 1}},   {-5, {3, 3, 3, 3, 3, 3}},
        {-4, {13, 13, 1, 1, 1, 10}},      {-3, {100, 100, 1, 1, 6, 12}}, {-2, {2, 2, 1, 10, 9, 9}},
        {-1, {100, 100, 1, 10, 11, 10}},  {7, {1, 1, 1, 1, 1, 1}},       {0, {100, 100, 1, 1, 1, 1}},
        {-7, {100, 100, 1, 1, 1, 1}},
    };
    // Each Ret goes through all six handlers in column order, and every handler must raise exactly
    // one event for lastCode() to read the right line.
    for (const auto &[ret, codes] : table) {
        const std::string row = "Ret " + std::to_string(ret);
        accounts.NewOrderResultRecieved(ret, 1, "t", 1, kestro::BuyType, 1, 2, "");
        EXPECT_EQ(lastCode(), codes[0]) << row;
        // The market result is given the id 1 as well, so the id word shows Ret rather than the id
        // argument.
        EXPECT_EQ(lastId(4), ret) << row << ": a market result carries Ret, negative too";
        accounts.CloseOrderResultRecieved(ret, 1, "t", 7, 70, 1001, 1, kestro::BuyType, 1, 2, "");
        EXPECT_EQ(lastCode(), codes[1]) << row;
        EXPECT_EQ(lastId(4), ret) << row;

        using Handler = void (CAccountsManager::*)(qint32, const QString &, const QString &);
        // The pointers follow table columns 2 to 5, so handlers[k] is checked against codes[2 +
        // k].
        const Handler handlers[] = {&CAccountsManager::NewLimitOrderResultRecieved,
                                    &CAccountsManager::UpdateLimitOrderResultRecieved,
                                    &CAccountsManager::NewSLTPOrderResultRecieved,
                                    &CAccountsManager::UpdateSLTPOrderResultRecieved};
        for (int k = 0; k < 4; ++k) {
            (accounts.*handlers[k])(ret, "t", "");
            EXPECT_EQ(lastCode(), codes[2 + k]) << row << " kind " << k;
            // These results report Ret as their id only when the code is 1; otherwise the id is 0.
            // For example, Ret -2 maps an update entry result to 10 with id 0.
            EXPECT_EQ(lastId(2), codes[2 + k] == 1 ? ret : 0) << row << " kind " << k;
        }
    }
}

TEST_F(OrderResultTest, MarketAndCloseResultsShowTheClientsSymbolAndNeedASelection)
{
    // Symbol 2 is shown by its client name EURGBP, the sell side as -1, and the id word carries
    // Ret 44.
    accounts.NewOrderResultRecieved(44, 1, "01/02/2026 10:00:00", 0.5, kestro::SellType, 0.8499, 2, "tag-1");
    // Ret -12 maps a close to 8, as in the table's close column, and the ticket 1001 appears
    // before the tag.
    accounts.CloseOrderResultRecieved(-12, 2, "01/02/2026 10:01:00", 0, 0, 1001, 1.5, kestro::BuyType, 1.2999, 3,
                                      "tag-2");
    // A symbol the client has no parameter for keeps the view where it was.
    accounts.NewOrderResultRecieved(45, 1, "s", 1, kestro::BuyType, 1, 99, "tag-3");
    EXPECT_EQ(events, QStringList({"new 1 0.8499 1 44 -1 0.5 EURGBP 01/02/2026 10:00:00 tag-1",
                                   "close 8 1.2999 2 -12 1 1.5 GBPUSD 01/02/2026 10:01:00 1001 tag-2",
                                   "new 1 1 1 45 1 1 GBPUSD s tag-3"}));

    events.clear();
    // Reset drops the selection, and without one neither result raises an event.
    accounts.Reset();
    accounts.NewOrderResultRecieved(44, 1, "s", 1, kestro::BuyType, 1, 2, "");
    accounts.CloseOrderResultRecieved(44, 1, "s", 7, 70, 1001, 1, kestro::BuyType, 1, 2, "");
    EXPECT_EQ(events, QStringList());
}

TEST_F(OrderResultTest, DeleteAndHedgeResultsMapTheirReturnTexts)
{
    // Each id is paired with the Ret at the same position: 1 gives 1, -5 gives 3 and 7 gives 10.
    // The events come out in the order 3, 1, 10, each naming its own id.
    accounts.DeleteLimitOrderResultRecieved("1,-5,7", "11,12,13", "tag");
    EXPECT_EQ(events, QStringList({"deleteEntry 3 12 tag", "deleteEntry 1 11 tag", "deleteEntry 10 13 tag"}));
    events.clear();
    // Lists blank after trimming are skipped; ids keep their order in a list.
    accounts.DeleteLimitOrderResultRecieved("1,1, 1", "21,22, ", "x");
    EXPECT_EQ(events, QStringList({"deleteEntry 1 21,22 x"}));
    events.clear();
    // Ids without a return value of their own were not found.
    accounts.DeleteLimitOrderResultRecieved("1", "41,42,43", "y");
    // Only 41 has a Ret of its own; 42 and 43 share code 10 in one event.
    EXPECT_EQ(events, QStringList({"deleteEntry 1 41 y", "deleteEntry 10 42,43 y"}));

    // The SL/TP delete takes a single Ret text for the whole id list, which is passed through
    // unsplit. Only the exact texts -5, -4, -3 and -2 map to other codes; " -2" with a leading
    // space, "0", "1,2" and an empty text all give 1.
    const QList<std::pair<QString, int>> slTp = {{"1,2", 1}, {"-5", 3}, {"-4", 10}, {"-3", 10}, {"-2", 12},
                                                 {" -2", 1}, {"0", 1}, {"", 1}};
    for (const auto &[ret, code] : slTp) {
        accounts.DeleteSLTPOrderResultRecieved(ret, "31,32", "s");
        EXPECT_EQ(events.last(), QStringLiteral("deleteSlTp %1 31,32 s").arg(code)) << ret.toStdString();
    }

    // Ret -12 and -11 both give 7, -10 gives 6, -5 gives 3 and 0 gives 9; -2 and an unlisted 77
    // both give 1.
    const QList<std::pair<qint32, int>> hedge = {{-12, 7}, {-11, 7}, {-10, 6}, {-5, 3}, {0, 9}, {-2, 1}, {77, 1}};
    for (const auto &[ret, code] : hedge) {
        accounts.CloseByHedgeResultRecieved(ret, 1001, 1002);
        EXPECT_EQ(events.last(), QStringLiteral("hedge %1 1001 1002").arg(code)) << ret;
    }
}

} // namespace
