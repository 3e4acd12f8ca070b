// The session's handlers of order answers and order pushes, against one table of the texts the
// operator sees: journal lines, notes in the market-order pane, messages and sounds.

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/order_outcomes.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;
using testsupport::openMessages;

const QString NoEquity = "sounds/NoEquity.wav";
const QString Alert = "sounds/Alert.wav";
const QString OrderOk = "sounds/OrderOk.wav";

// Fixture with one session for account 71 and a row for that account in both the market-order pane
// and the entry-order pane. Each event raised through the fake API can then be checked against the
// texts the handlers write, and every expected text names account 71 and EURUSD.
struct ResultsFixture : testsupport::TradingFixture
{
    CClientAPIManagers::Session session;
    FakeClientApi *api = nullptr;
    orbiton::COSymbol symbol;

    ResultsFixture()
    {
        // Account 71 is the number that every expected message and journal account below carries.
        session = connect(71);
        // The fake client API behind the session; tests raise server answers and pushes through it
        // as if they came from the server.
        api = &fakeOf(*session);
        // Dereferenced unchecked, so the fake must know EURUSD; the symbol's name shows up in the
        // expected journal lines.
        symbol = *api->SymbolByName("EURUSD");
        // Gives the market-order pane a row for account 71, so `run` can read the handler's note
        // from row 1, column 2.
        pane().Add(71, "", 0);
        // The same for the entry-order pane, whose note `run` reads from
        // `frmlimitorder::ResultColumn`.
        t->frmlimitorder().Add(71, "", 0);
        t->frmJournal(); // exists before the first line
    }
    // What one event left: the newest journal line (with its account) and all its lines, oldest
    // first, the market-order note, the open messages (a refusal's once the event is handled)
    // and the sound heard.
    struct Seen
    {
        QString journal;
        QString journalAccount;
        QStringList lines;
        QString note;
        // Note of the entry-order pane's row, kept apart from `note`, which is the market-order
        // pane's column 2.
        QString entryNote;
        QStringList messages;
        QString sound;
    };
    // Clears both notes and the open messages, and counts journal lines and played sounds before
    // calling `raise`. Afterwards only what that one event produced is reported. A note or sound
    // left by the previous case therefore cannot pass for this one's.
    Seen run(const std::function<void()> &raise)
    {
        ReportModel &journal = t->frmJournal().lvwJournal;
        // New journal lines are inserted at row 1, so after the event the new ones are rows 1 to
        // `count - linesBefore`.
        const int linesBefore = journal.count();
        // Only clears a note when the pane still has a row; tests that remove the row get an empty
        // `note`.
        const bool row = rows().count() > 0;
        if (row)
            rows().setText(1, 2, QString());
        ReportModel &entry = t->frmlimitorder().lvwConClients;
        const bool entryRow = entry.count() > 0;
        if (entryRow)
            entry.setText(1, frmlimitorder::ResultColumn, QString());
        // Set before each event, as the one-sound test below also sets it, so every case starts
        // able to play its sound.
        t->frmMain().SoundTime = true;
        const int soundsBefore = int(t.services().sounds->played.size());
        // Closing messages first makes `openMessages` below list only the messages this event
        // opened.
        testsupport::closeMessages();
        raise();
        Seen seen;
        // When the event adds no line, `journal` and `journalAccount` stay empty; the no-money
        // limit-order push relies on this.
        if (journal.count() > linesBefore) {
            seen.journal = journal.text(1, 2);
            seen.journalAccount = journal.text(1, 1);
        }
        // Walks from the deepest new row up to row 1, so `lines` comes out oldest first: with two
        // new lines, row 2 (older) is read, then row 1.
        for (int line = journal.count() - linesBefore; line >= 1; --line)
            seen.lines << journal.text(line, 2);
        seen.note = row ? rows().text(1, 2) : QString();
        seen.entryNote = entryRow ? entry.text(1, frmlimitorder::ResultColumn) : QString();
        seen.messages = openMessages();
        // `section('/', -2)` keeps the last two path parts, for example `a/sounds/Alert.wav`
        // becomes `sounds/Alert.wav`. That is why the sound constants above include their folder.
        if (t.services().sounds->played.size() > soundsBefore)
            seen.sound = t.services().sounds->played.last().section('/', -2);
        return seen;
    }
};

// Checks the plain texts the session gives for result codes and sides. Codes outside the table,
// such as 42, get `UNDEFINED RESULT`, the same text as code 7. Any positive side reads `buy`, and
// zero or any negative side reads `sell`.
TEST(OrderResults, ResultDescriptionAndSideWords)
{
    ResultsFixture f;
    const std::pair<int, QString> texts[] = {
        {1, "Succeeded"}, {2, "Not enough money"}, {3, "Trading is closed"}, {4, "Failed - Market conditions"},
        {5, "Failed - Bad connection"}, {6, "Position is closed"}, {7, "UNDEFINED RESULT"},
        {8, "Position has pending orders"}, {9, "Invalid amount"}, {10, "Order not found"},
        {11, "All amount are managed"}, {12, "Unable to do operation"}, {13, "Hedging not allowed"},
        {100, "Failed"}, {42, "UNDEFINED RESULT"}};
    // The code is streamed into each failure so a mismatch names the row of the table.
    for (const auto &[code, text] : texts)
        EXPECT_EQ(f.session->ResultDescription(orbiton::NewOrderResultEnum(code)), text) << code;
    const std::pair<int, QString> sides[] = {{1, "buy"}, {2, "buy"}, {-1, "sell"}, {-2, "sell"}, {0, "sell"}};
    for (const auto &[side, text] : sides)
        EXPECT_EQ(f.session->BuySellDesc(kestro::OperationTypeEnum(side)), text) << side;
}

// A refusal of the server: the journal lines of its answer (the refusal's own line when the
// answer has no text of its own), the pane's note, the one message and the sound.
struct RefusalCase
{
    int code;
    // Expected new journal lines, oldest first; each case expects exactly one.
    QStringList journal;
    // Empty where the handler leaves the pane's note untouched, because `run` clears it first.
    QString note;
    QString message;
    // Empty means no sound was played for the event.
    QString sound;
};

// Refusal codes 2 to 8 and 13 journal and note their own words, while 9 to 12 and 100 journal the
// refusal prefix plus the result's description and leave the note empty. Codes 2 to 6 and 8 play
// `NoEquity`, 13 plays `Alert`, and the rest play nothing.
TEST(OrderResults, MarketOrderAnswers)
{
    const QString refused = "Unable to place market order, account 71: ";
    const RefusalCase cases[] = {
        {2, {"Not enough money"}, "Not enough money", refused + "Not enough money", NoEquity},
        {3, {"Trading Is Closed"}, "Trading Is Closed", refused + "Trading Is Closed", NoEquity},
        {4, {"Not Taken According to market Connditions"}, "Not Taken According to market Connditions",
         refused + "Not Taken According to market Connditions", NoEquity},
        {5, {"Bad Connection"}, "Bad Connection", refused + "Bad Connection", NoEquity},
        {6, {"Position Is Closed"}, "Position Is Closed", refused + "Position Is Closed", NoEquity},
        {7, {"Position in peniding Order"}, "Position in peniding Order", refused + "Position in peniding Order", ""},
        {8, {"Position Has Pending Orders"}, "Position Has Pending Orders", refused + "Position Has Pending Orders",
         NoEquity},
        {9, {refused + "Invalid amount"}, "", refused + "Invalid amount", ""},
        {10, {refused + "Order not found"}, "", refused + "Order not found", ""},
        {11, {refused + "All amount are managed"}, "", refused + "All amount are managed", ""},
        {12, {refused + "Unable to do operation"}, "", refused + "Unable to do operation", ""},
        {13, {"Heddging Not Allowed"}, "Heddging Not Allowed", refused + "Heddging Not Allowed", Alert},
        {100, {refused + "Failed"}, "", refused + "Failed", ""},
    };
    ResultsFixture f;
    for (const RefusalCase &c : cases) {
        // Disabled before each case so the check at the end of the loop shows the handler itself
        // re-enables the pane, whatever the code.
        f.pane().setEnabled(false);
        const auto seen = f.run([&] {
            // Arguments in order: result code, price, mode (1 here; 2 is pending mode, below),
            // order number, side, amount, symbol, time and a last text. Order 500 is the same for
            // every case.
            f.api->raise().NewOrderResult(orbiton::NewOrderResultEnum(c.code), 1.1, 1, 500, kestro::BuyType, 0.5,
                                          f.symbol, "15/12/2026 10:00:00", "");
        });
        EXPECT_EQ(seen.lines, c.journal) << c.code;
        EXPECT_EQ(seen.journalAccount, "71") << c.code;
        EXPECT_EQ(seen.note, c.note) << c.code;
        EXPECT_EQ(seen.messages, QStringList{c.message}) << c.code;
        EXPECT_EQ(seen.sound, c.sound) << c.code;
        EXPECT_TRUE(f.pane().isEnabled()) << c.code; // always re-enabled
    }
    // On success the side is written in capitals with the order number, amount and symbol, for
    // example order 501, `SellType`, 0.25 gives `[SELL 0.25 EURUSD]`.
    const auto sell = f.run([&] {
        f.api->raise().NewOrderResult(orbiton::NewOrderResultEnum(1), 1.1, 1, 501, kestro::SellType, 0.25, f.symbol, "",
                                      "");
    });
    EXPECT_EQ(sell.lines, QStringList{"Order #501 [SELL 0.25 EURUSD] has been accepted"});
    EXPECT_EQ(sell.journalAccount, "71");
    EXPECT_EQ(sell.note, "Market Order Accepted");
    EXPECT_TRUE(sell.messages.isEmpty());
    // Side 2 still reads `BUY`, matching `BuySellDesc`, where any positive side is a buy.
    const auto buyStop = f.run([&] {
        f.api->raise().NewOrderResult(orbiton::NewOrderResultEnum(1), 1.1, 1, 502, kestro::OperationTypeEnum(2), 1,
                                      f.symbol, "", "");
    });
    EXPECT_EQ(buyStop.journal, "Order #502 [BUY 1 EURUSD] has been accepted");
    // Same success code but with mode 2 instead of 1, which turns both the journal line and the
    // note into the pending-mode texts.
    const auto pending = f.run([&] {
        f.api->raise().NewOrderResult(orbiton::NewOrderResultEnum(1), 1.1, 2, 503, kestro::BuyType, 1, f.symbol, "",
                                      "");
    });
    EXPECT_EQ(pending.journal, "Order 503 in Pending mode");
    EXPECT_EQ(pending.note, "Order in Pending mode");
}

// Two refusals from sessions of different accounts (71 and 72), one after the other, where either
// alone would sound (`NoEquity` for code 2, `Alert` for 13). Only one sound is expected after
// `SoundTime` is set once.
TEST(OrderResults, TwoRefusalsInOneTickGiveOneSoundAcrossSessions)
{
    ResultsFixture f;
    auto other = f.connect(72);
    f.t->frmMain().SoundTime = true;
    f.api->raise().NewOrderResult(orbiton::NewOrderResultEnum(2), 0, 0, 1, kestro::BuyType, 1, f.symbol, "", "");
    testsupport::TradingFixture::fakeOf(*other).raise().NewOrderResult(orbiton::NewOrderResultEnum(13), 0, 0, 2,
                                                               kestro::BuyType, 1, f.symbol, "", "");
    EXPECT_EQ(f.t.services().sounds->played.size(), 1);
}

struct CloseCase
{
    int code;
    // Compared with the main state's `CloseResultText`, not with a pane row.
    QString note;
    QString journal;
    QString message;
    // Whether the close pane's symbol list is enabled again after the answer; codes 5 and 7 leave
    // it disabled.
    bool listEnabled;
};

// Close answers carry the position as the ticket argument (4455), not the order number (900), and
// every name in the texts comes from it. No close answer plays a sound.
TEST(OrderResults, CloseAnswers)
{
    // Messages use the result's description, as `ResultDescription` gives it, except code 7, which
    // has its own pending-mode words.
    const QString refused = "Unable to close position #4455, account 71: ";
    const CloseCase cases[] = {
        {2, " not enough money", "Order 4455 not enough money", refused + "Not enough money", true},
        {3, " Trading is closed", "Order 4455 trading is closed", refused + "Trading is closed", true},
        {4, "Position 4455 is Unable to get  quote on this symbol due to market conditions",
         "Unable to get  quote on this symbol due to market conditions", refused + "Failed - Market conditions", true},
        {5, "Position 4455 is Unable to get  quote due to  bad connection, Please try again",
         "Unable to get  quote due to  bad connection, Please try again", refused + "Failed - Bad connection", false},
        {6, "Position 4455 is closed", "Position 4455 is closed", refused + "Position is closed", true},
        {7, "Position 4455 is in pending mode", "Request close ticket #4455 Sell  0.5 EURUSD at 1.25",
         refused + "Position is in pending mode", false},
        {8, "Position 4455 has pending orders", "Position 4455 has pending orders",
         refused + "Position has pending orders", true},
    };
    ResultsFixture f;
    QComboBox &list = f.t->frmClosePos().CloseSymbols;
    for (const CloseCase &c : cases) {
        // Disabled before each case so the `listEnabled` check shows whether the handler
        // re-enabled it.
        list.setEnabled(false);
        const auto seen = f.run([&] {
            // Arguments: code, price 1.25, mode 1, order 900, side, amount 0.5, symbol, time,
            // ticket 4455, text. The code-7 journal line is built from these: `Request close
            // ticket #4455 Sell  0.5 EURUSD at 1.25`.
            f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(c.code), 1.25, 1, 900, kestro::SellType, 0.5,
                                            f.symbol, "", 4455, "");
        });
        EXPECT_EQ(f.t->state().CloseResultText, c.note) << c.code;
        EXPECT_EQ(seen.lines, QStringList{c.journal}) << c.code;
        EXPECT_EQ(seen.messages, QStringList{c.message}) << c.code;
        EXPECT_EQ(list.isEnabled(), c.listEnabled) << c.code;
        EXPECT_EQ(seen.sound, "") << c.code;
    }
    // Codes without words of their own are told in the result's description.
    for (const auto &[code, words] : {std::pair{9, "Invalid amount"}, std::pair{100, "Failed"}}) {
        list.setEnabled(false);
        const auto seen = f.run([&] {
            f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(code), 1, 1, 900, kestro::SellType, 0.5,
                                            f.symbol, "", 4455, "");
        });
        EXPECT_EQ(seen.journal, QStringLiteral("Position 4455: ") + words);
        EXPECT_EQ(seen.messages, QStringList{QStringLiteral("Unable to close position #4455, account 71: ") + words});
        EXPECT_TRUE(list.isEnabled());
    }
    // Refusals answered at once: a journal line each, one message for them all.
    const auto several = f.run([&] {
        for (const qint32 ticket : {4455, 4456})
            f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(2), 1, 1, 900, kestro::SellType, 0.5, f.symbol,
                                            "", ticket, "");
        f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(8), 1, 1, 900, kestro::SellType, 0.5, f.symbol, "",
                                        4457, "");
    });
    EXPECT_EQ(several.lines, (QStringList{"Order 4455 not enough money", "Order 4456 not enough money",
                                          "Position 4457 has pending orders"}));
    EXPECT_EQ(several.messages, QStringList{"Unable to close 2 positions, account 71: Not enough money\n"
                                            "Unable to close position #4457, account 71: Position has pending orders"});
    // Success code with mode 1 is an executed close, journalled by the ticket number.
    const auto closed = f.run([&] {
        f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(1), 1, 1, 901, kestro::BuyType, 0.5, f.symbol, "",
                                        4455, "");
    });
    EXPECT_EQ(closed.journal, "Postion 4455 is closed successfuly");
    // After the successful close the trade pane's select-all box is expected unchecked.
    EXPECT_FALSE(f.t->frmTrade().chkAll.isChecked());
}

// Side words in the request line, for a success answer in pending mode (mode 2). -2 gives `Sell
// Stop`, -1 `Sell`, 1 `Buy`, 2 `Buy Stop`, and any of them is followed by two spaces. Side 0 has
// no word and a single space, as in `#7 2 EURUSD`.
TEST(OrderResults, CloseRequestLineSpacing)
{
    ResultsFixture f;
    const std::pair<int, QString> sides[] = {
        {-2, "Request close ticket #7 Sell Stop  2 EURUSD at 1.5"},
        {-1, "Request close ticket #7 Sell  2 EURUSD at 1.5"},
        {1, "Request close ticket #7 Buy  2 EURUSD at 1.5"},
        {2, "Request close ticket #7 Buy Stop  2 EURUSD at 1.5"},
        {0, "Request close ticket #7 2 EURUSD at 1.5"},
    };
    for (const auto &[side, line] : sides) {
        // The pending-mode answer journals the request line too.
        const auto seen = f.run([&] {
            f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(1), 1.5, 2, 80, kestro::OperationTypeEnum(side),
                                            2, f.symbol, "", 7, "");
        });
        EXPECT_EQ(seen.journal, line) << side;
    }
}

// A close held in pending mode is remembered by order number until the server rejects that order.
// Then the refusal is told as the close of the remembered position and the record is dropped.
TEST(OrderResults, ACloseHeldPendingThenRefused)
{
    ResultsFixture f;
    frmClosePos &closePane = f.t->frmClosePos();
    // Mode 2 stores ticket 4455 under the order number `"600"`; the next answer for the same order
    // stores 4456 under the same key.
    f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(1), 1.2, 2, 600, kestro::BuyType, 1, f.symbol, "", 4455,
                                    "");
    f.api->raise().CloseOrderResult(orbiton::NewOrderResultEnum(1), 1.2, 2, 600, kestro::BuyType, 1, f.symbol, "", 4456,
                                    "");
    EXPECT_EQ(closePane.PendingCloseTickets.value("600"), 4456); // replaced

    closePane.CloseSymbols.setEnabled(false);
    const auto seen = f.run([&] {
        // `NewOrLiquidateEnum(2)` marks the rejected order as a close; value 1 at the end of this
        // test marks an opening order.
        f.api->raise().MarketOrderRejected(600, kestro::BuyType, 1, f.symbol, 1.2, kestro::NewOrLiquidateEnum(2), "");
    });
    EXPECT_EQ(seen.journal, "Order 600 has been rejected");
    EXPECT_EQ(seen.note, "order has been rejected");
    // Told as the refusal of the close it was, by the position's own number.
    EXPECT_EQ(seen.messages, QStringList{"Unable to close position #4456, account 71: the close has been rejected"});
    // Nothing about the rejected order is left in `Outcomes` as sent.
    EXPECT_EQ(f.clients().Outcomes().sentCount(), 0);
    EXPECT_FALSE(closePane.PendingCloseTickets.contains("600"));
    EXPECT_TRUE(closePane.CloseSymbols.isEnabled());

    // A refused opening order leaves the close pane alone.
    closePane.CloseSymbols.setEnabled(false);
    f.api->raise().MarketOrderRejected(601, kestro::BuyType, 1, f.symbol, 1.2, kestro::NewOrLiquidateEnum(1), "");
    EXPECT_FALSE(closePane.CloseSymbols.isEnabled());
}

// Removing the market-order row leaves the handler without a note to write. The journal line, the
// re-enabled panes and the dropped pending-close record must still happen.
TEST(OrderResults, ARejectionWithoutAMarketOrderRowStillDoesTheRest)
{
    ResultsFixture f;
    f.pane().Remove(71);
    frmClosePos &closePane = f.t->frmClosePos();
    // Inserted directly under the order's number as a string, the same key form the pending-mode
    // close answer uses.
    closePane.PendingCloseTickets.insert("700", 4455);
    closePane.CloseSymbols.setEnabled(false);
    f.pane().setEnabled(false);
    f.api->raise().MarketOrderRejected(700, kestro::BuyType, 1, f.symbol, 1.2, kestro::NewOrLiquidateEnum(2), "");
    // Read straight from the journal since `run` is not used; row 1 is the newest line.
    EXPECT_EQ(f.t->frmJournal().lvwJournal.text(1, 2), "Order 700 has been rejected");
    EXPECT_TRUE(f.pane().isEnabled());
    EXPECT_FALSE(closePane.PendingCloseTickets.contains("700"));
    EXPECT_TRUE(closePane.CloseSymbols.isEnabled());
}

// An accepted push for an opening order (`NewOrLiquidateEnum(1)`) journals by order number (800).
// It also writes the note, empties the amount field and re-enables the pane. A close (2) journals
// by ticket (9001) and writes no note.
TEST(OrderResults, MarketOrderAccepted)
{
    ResultsFixture f;
    f.pane().txtammount.setText("3");
    f.pane().setEnabled(false);
    const auto opened = f.run([&] {
        // Arguments: account 71, order, ticket, side, amount, symbol, price, open-or-close, and a
        // second price.
        f.api->raise().MarketOrderAccepted(71, 800, 9001, kestro::SellType, 0.5, f.symbol, 1.1,
                                           kestro::NewOrLiquidateEnum(1), 1.1);
    });
    EXPECT_EQ(opened.journal, "Order #800 [SELL 0.5 EURUSD] has been accepted");
    EXPECT_EQ(opened.note, "Market Order Accepted");
    EXPECT_EQ(f.pane().txtammount.text(), "");
    EXPECT_TRUE(f.pane().isEnabled());

    const auto closed = f.run([&] {
        f.api->raise().MarketOrderAccepted(71, 801, 9001, kestro::SellType, 0.5, f.symbol, 1.1,
                                           kestro::NewOrLiquidateEnum(2), 1.1);
    });
    EXPECT_EQ(closed.journal, "Ticket #9001 has been closed successfully");
    EXPECT_EQ(closed.note, "");

    f.pane().Remove(71); // no row: journalled all the same
    const auto noRow = f.run([&] {
        f.api->raise().MarketOrderAccepted(71, 802, 9002, kestro::BuyType, 1, f.symbol, 1.1,
                                           kestro::NewOrLiquidateEnum(1), 1.1);
    });
    EXPECT_EQ(noRow.journal, "Order #802 [BUY 1 EURUSD] has been accepted");
}

// Two sessions of account 71, the one listed second sending: the server tells every session of
// the account an order's outcome, in whatever order they read it. Each outcome is journalled as
// with one session (the sender's answer and the status push for its own order, the push alone
// for the server's own order), and no record of it stays. A close executed at once has no
// status push to wait for.
TEST(OrderResults, AnOutcomeIsToldOnceWhicheverSessionReadsItFirst)
{
    // A second session of the same account 71. `sender` is its fake API, whose answers make it the
    // session that sent the order.
    ResultsFixture f;
    const CClientAPIManagers::Session second = f.connect(71);
    FakeClientApi &sender = f.fakeOf(*second);
    ReportModel &journal = f.t->frmJournal().lvwJournal;
    // Counts matching lines across the whole journal, since the answer and the push give the same
    // text. Only the total shows whether an outcome was told once or twice.
    const auto linesOf = [&](const QString &text) {
        int lines = 0;
        for (int row = 1; row <= journal.count(); ++row)
            lines += journal.text(row, 2) == text;
        return lines;
    };
    const auto accepted = [&](FakeClientApi &api, qint32 order) {
        // The ticket is the order number plus 1000, so each case's ticket differs too.
        api.raise().MarketOrderAccepted(71, order, order + 1000, kestro::BuyType, 1, f.symbol, 1.1,
                                        kestro::NewOrLiquidateEnum(1), 1.1);
    };
    struct Case
    {
        const char *name;
        bool sent;          // by the second session; else the server's own order
        bool senderReadsFirst;
        // Expected count of the accepted line: 2 when the sender answered (answer and push), 1 for
        // the server's own order.
        int lines;
    };
    // Raised before each case, so every case uses a new order number and its lines are not counted
    // in another case.
    qint32 order = 800;
    for (const Case &c : {Case{"sent, the sender reads first", true, true, 2},
                          Case{"sent, the other reads first", true, false, 2},
                          Case{"the server's own, the sender reads first", false, true, 1},
                          Case{"the server's own, the other reads first", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        ++order;
        // Only a sent order has the sender's answer; the server's own order is known from the
        // pushes alone.
        if (c.sent)
            sender.raise().NewOrderResult(orbiton::NewOrderResultEnum(1), 1.1, 1, order, kestro::BuyType, 1,
                                          f.symbol, "", "");
        if (c.senderReadsFirst) {
            accepted(sender, order);
            accepted(*f.api, order);
        } else {
            accepted(*f.api, order);
            accepted(sender, order);
        }
        // Whichever session reads the push first, the other's copy adds no line.
        EXPECT_EQ(linesOf("Order #" + QString::number(order) + " [BUY 1 EURUSD] has been accepted"), c.lines);
        // After both pushes `Outcomes` keeps no sent or reading record, so nothing builds up from
        // one order to the next.
        EXPECT_EQ(f.clients().Outcomes().sentCount(), 0);
        EXPECT_EQ(f.clients().Outcomes().readingCount(), 0);
    }

    // Mode 1 with success, an executed close; after it `Outcomes` is expected to hold nothing as
    // sent.
    sender.raise().CloseOrderResult(orbiton::NewOrderResultEnum(1), 1.2, 1, 900, kestro::SellType, 1, f.symbol, "",
                                    4455, "");
    EXPECT_EQ(f.clients().Outcomes().sentCount(), 0);
}

// Answers to a new entry order write into the entry-order pane, never the market-order pane, whose
// note must stay empty. The words differ from the market-order table. Codes 12, 13 and 100 fall
// back to the refusal prefix plus the description.
TEST(OrderResults, EntryOrderAnswers)
{
    // The note column is the entry-order pane's.
    const QString refused = "Unable to place entry order, account 71: ";
    const RefusalCase newCases[] = {
        {2, {"Not Enough Money"}, "Not Enough Money", refused + "Not Enough Money", NoEquity},
        {3, {"Trading Is Closed"}, "Trading Is Closed", refused + "Trading Is Closed", NoEquity},
        {4, {"Unable MarketConditions"}, "", refused + "Unable MarketConditions", NoEquity},
        {5, {"Unable_Bad Connection"}, "Unable Bad Connection", refused + "Unable_Bad Connection", NoEquity},
        {6, {"Position Is Closed"}, "Position Is Closed", refused + "Position Is Closed", NoEquity},
        {7, {"Position Is Pending"}, "Position Is Pending", refused + "Position Is Pending", ""},
        {8, {"Position Has Pending Orders"}, "Position Has Pending Orders", refused + "Position Has Pending Orders",
         NoEquity},
        {9, {"Invalid Amount"}, "", refused + "Invalid Amount", NoEquity},
        {10, {"Not Found"}, "Not Found", refused + "Not Found", NoEquity},
        {11, {"Order 31 :All Lots Are Managed"}, "", refused + "Order 31 :All Lots Are Managed", ""},
        {12, {refused + "Unable to do operation"}, "", refused + "Unable to do operation", ""},
        {13, {refused + "Hedging not allowed"}, "", refused + "Hedging not allowed", ""},
        {100, {refused + "Failed"}, "", refused + "Failed", ""},
    };
    ResultsFixture f;
    for (const RefusalCase &c : newCases) {
        const auto seen =
            f.run([&] { f.api->raise().NewLimitOrderResult(orbiton::NewOrderResultEnum(c.code), 31, "", ""); });
        EXPECT_EQ(seen.lines, c.journal) << c.code;
        EXPECT_EQ(seen.entryNote, c.note) << c.code;
        EXPECT_EQ(seen.note, "") << c.code;
        EXPECT_EQ(seen.messages, QStringList{c.message}) << c.code;
        EXPECT_EQ(seen.sound, c.sound) << c.code;
    }
    // A placed entry order adds no journal line and no message; the success is told only by the
    // `OrderOk` sound.
    const auto placed =
        f.run([&] { f.api->raise().NewLimitOrderResult(orbiton::NewOrderResultEnum(1), 31, "", ""); });
    EXPECT_TRUE(placed.lines.isEmpty());
    EXPECT_EQ(placed.entryNote, "");
    EXPECT_TRUE(placed.messages.isEmpty());
    EXPECT_EQ(placed.sound, OrderOk);
    // A change that succeeded rebuilds the order's pending row from the API's order.
    f.api->addOrder(31, kestro::LimitOrdersType, kestro::SellType, 2.5, 1.3, 1);
    ReportModel &pending = f.t->frmPending().lvwPending;
    // A stale row under key `P31` with 9 in column 3; after the update succeeds only one row is
    // expected, carrying the API's values.
    const int stale = pending.add("P31", "31");
    pending.setText(stale, 3, "9");
    const auto updated =
        f.run([&] { f.api->raise().UpdateLimitOrderResult(orbiton::NewOrderResultEnum(1), 31, "", ""); });
    EXPECT_EQ(updated.journal, "Order #31has been updated");
    EXPECT_EQ(updated.entryNote, "");
    EXPECT_TRUE(updated.messages.isEmpty());
    ASSERT_EQ(pending.count(), 1);
    EXPECT_EQ(pending.text(1, 1), "71");
    EXPECT_EQ(pending.text(1, 3), "2.5");
    // A refused change: the pane's note and the refusal's line, in the journal and the message;
    // the codes without a note of their own are told in the server's words.
    const QString notChanged = "Unable to change order #31, account 71: ";
    // Each entry: the code, the entry pane's note (most with spaces around), and the words used in
    // both the journal line and the message. Codes 4 and 12 write no note and use the
    // description's words.
    const std::tuple<int, QString, QString> updateNotes[] = {
        {2, " Not Enough Money ", "Not Enough Money"},
        {3, " Trading Is Closed ", "Trading Is Closed"},
        {4, "", "Failed - Market conditions"},
        {5, " Unable Bad Connection", "Unable Bad Connection"},
        {6, " Position Is Closed ", "Position Is Closed"},
        {7, " Position Is Pending ", "Position Is Pending"},
        {8, " Position Has Pending Orders ", "Position Has Pending Orders"},
        {9, " Invalid Amount ", "Invalid Amount"},
        {10, " Not Found ", "Not Found"},
        {11, " All Amount Are Managed ", "All Amount Are Managed"},
        {12, "", "Unable to do operation"},
        {13, " Hedging Not Allowed ", "Hedging Not Allowed"},
        {100, " Failed Result ", "Failed Result"},
    };
    for (const auto &[code, note, words] : updateNotes) {
        const auto seen =
            f.run([&] { f.api->raise().UpdateLimitOrderResult(orbiton::NewOrderResultEnum(code), 31, "", ""); });
        // The journal line and the message share the same text, prefix included.
        EXPECT_EQ(seen.lines, QStringList{notChanged + words}) << code;
        EXPECT_EQ(seen.journalAccount, "71") << code;
        EXPECT_EQ(seen.entryNote, note) << code;
        EXPECT_EQ(seen.messages, QStringList{notChanged + words}) << code;
        // No refused change plays a sound, unlike the new-order refusals above.
        EXPECT_EQ(seen.sound, "") << code;
    }
}

// Refused cancels journal `Order number #` plus the order string and a suffix. The message carries
// the refusal prefix and words that mostly match the suffix without its spaces; the code-12 row
// shows they are two separate texts. No cancel answer plays a sound.
TEST(OrderResults, EntryOrderCancelAnswers)
{
    // The journal's line of the answer, and the message's words.
    const std::tuple<int, QString, QString> suffixes[] = {
        {2, " Not Enough Money", "Not Enough Money"},
        {3, " Trading Is Closed", "Trading Is Closed"},
        {4, " Unable to get  quote on this symbol due to market conditions",
         "Unable to get  quote on this symbol due to market conditions"},
        {5, " Unable Bad Connection", "Unable Bad Connection"},
        {6, " Position Is Closed ", "Position Is Closed"},
        {7, " Position Is Pending", "Position Is Pending"},
        {8, " Position Has Pending Orders", "Position Has Pending Orders"},
        {9, " Invalid Amount", "Invalid Amount"},
        {10, " NotFound", "NotFound"},
        {11, " All Amount Are Managed", "All Amount Are Managed"},
        {12, " Unable To Do Operation", "Unable ToDo Operation"}};
    const QString refused = "Unable to cancel order #1234, account 71: ";
    ResultsFixture f;
    for (const auto &[code, suffix, words] : suffixes) {
        const auto seen =
            f.run([&] { f.api->raise().DeleteLimitOrderResult(orbiton::NewOrderResultEnum(code), "1234", ""); });
        EXPECT_EQ(seen.lines, QStringList{"Order number #1234" + suffix}) << code;
        EXPECT_EQ(seen.messages, QStringList{refused + words}) << code;
        EXPECT_EQ(seen.sound, "") << code;
    }
    // A code without words of its own is told in the server's.
    const auto other =
        f.run([&] { f.api->raise().DeleteLimitOrderResult(orbiton::NewOrderResultEnum(13), "1234", ""); });
    EXPECT_EQ(other.lines, QStringList{refused + "Hedging not allowed"});
    EXPECT_EQ(other.messages, QStringList{refused + "Hedging not allowed"});
    // Several ids, or none: shown as received.
    for (const QString ids : {"12,13", "x"}) {
        const auto done =
            f.run([&] { f.api->raise().DeleteLimitOrderResult(orbiton::NewOrderResultEnum(1), ids, ""); });
        EXPECT_EQ(done.journal, "Order number #" + ids + " Canceled successfully");
        EXPECT_TRUE(done.messages.isEmpty());
    }
}

// Answers for stop-loss/take-profit orders and pushes about orders the server executes or cancels.
// Push texts name the account given in the push (72), not the session's 71.
TEST(OrderResults, StopLossTakeProfitAnswersAndPushes)
{
    // The journal's line and the message (none after a success).
    const QString refused = "Unable to set S/L and T/P of position, account 71: ";
    // Each entry: code, the journal line, and the message, where empty means no message. Code 1 is
    // the success and runs first.
    const std::tuple<int, QString, QString> newCases[] = {
        {1, "Request SL/TP for #44", ""},
        {2, "NotEnoughMoney", refused + "NotEnoughMoney"},
        {3, "Trading Is Closed", refused + "Trading Is Closed"},
        {4, "Unable to get  quote on this symbol due to market conditions",
         refused + "Unable to get  quote on this symbol due to market conditions"},
        {5, "Unable to get  quote due to a bad connection, Please try again",
         refused + "Unable to get  quote due to a bad connection, Please try again"},
        {6, "Position Is Closed ", refused + "Position Is Closed"},
        {7, "Position Is Pending", refused + "Position Is Pending"},
        {8, "Position Has Pending Orders", refused + "Position Has Pending Orders"},
        {9, "InvalidAmount", refused + "InvalidAmount"},
        {10, "NotFound", refused + "NotFound"},
        {11, "All Amount Are Managed", refused + "All Amount Are Managed"},
        {12, "Unable ToDo Operation", refused + "Unable ToDo Operation"},
        {13, refused + "Hedging not allowed", refused + "Hedging not allowed"},
        {100, refused + "Failed", refused + "Failed"},
    };
    ResultsFixture f;
    // The order's pending row is rebuilt from the API's order after a success.
    f.api->addOrder(44, kestro::SlTpType, kestro::BuyType, 1.5, 1.1, 1);
    ReportModel &pending = f.t->frmPending().lvwPending;
    // A stale column 3 of 9 for the row keyed `P44`, which a successful answer replaces with the
    // API's 1.5.
    pending.setText(pending.add("P44", "44"), 3, "9");
    for (const auto &[code, line, message] : newCases) {
        const auto seen =
            f.run([&] { f.api->raise().NewSLTPOrderResult(orbiton::NewOrderResultEnum(code), 44, "", ""); });
        EXPECT_EQ(seen.lines, QStringList{line}) << code;
        EXPECT_EQ(seen.messages, message.isEmpty() ? QStringList{} : QStringList{message}) << code;
        // Checked after every code. Because code 1 runs first, the later rows only show that
        // refusals leave the rebuilt row as it is.
        EXPECT_EQ(pending.text(pending.position("P44"), 3), "1.5") << code;
    }
    ASSERT_EQ(pending.count(), 1);
    EXPECT_EQ(pending.text(1, 1), "71");
    // The update line carries the raw code number. The message uses the description, so code 3
    // reads `Trading is closed`.
    const auto updateRefused =
        f.run([&] { f.api->raise().UpdateSLTPOrderResult(orbiton::NewOrderResultEnum(3), 44, "", ""); });
    EXPECT_EQ(updateRefused.lines, QStringList{"Updating SL/TP order #44 result #3"});
    EXPECT_EQ(updateRefused.messages, QStringList{"Unable to change order #44, account 71: Trading is closed"});
    const auto updated =
        f.run([&] { f.api->raise().UpdateSLTPOrderResult(orbiton::NewOrderResultEnum(1), 44, "", ""); });
    EXPECT_EQ(updated.lines, QStringList{"Updating SL/TP order #44 result #1"});
    EXPECT_TRUE(updated.messages.isEmpty());
    // The delete line ends with the description: code 1 gives `Succeeded` and code 7 gives
    // `UNDEFINED RESULT`, as in the first test's table.
    const auto deleted = f.run([&] { f.api->raise().DeleteSLTPOrderResult(orbiton::NewOrderResultEnum(1), "44", ""); });
    EXPECT_EQ(deleted.lines, QStringList{"Delete SLTP Order #44 Succeeded"});
    EXPECT_TRUE(deleted.messages.isEmpty());
    const auto notDeleted =
        f.run([&] { f.api->raise().DeleteSLTPOrderResult(orbiton::NewOrderResultEnum(7), "44", ""); });
    EXPECT_EQ(notDeleted.lines, QStringList{"Delete SLTP Order #44 UNDEFINED RESULT"});
    EXPECT_EQ(notDeleted.messages, QStringList{"Unable to cancel order #44, account 71: UNDEFINED RESULT"});

    const auto executed =
        f.run([&] { f.api->raise().LimitOrderAccepted(72, 45, 9, kestro::OperationTypeEnum(-2), 2, f.symbol); });
    EXPECT_EQ(executed.journal, "Entry Order 45 [sell 2 EURUSD] has been executed");
    EXPECT_EQ(executed.journalAccount, "72");
    const auto noMoney =
        f.run([&] { f.api->raise().LimitOrderCanceledNoMoney(72, 46, 9, kestro::BuyType, 2, f.symbol); });
    EXPECT_EQ(noMoney.journal, "");
    EXPECT_EQ(noMoney.messages,
              QStringList{"Limit Order:46 cancelled because there is no money for account number #72"});
    EXPECT_EQ(
        f.run([&] { f.api->raise().LimitOrderCanceledCannotHdg(72, 47, 9, kestro::BuyType, 2, f.symbol); }).messages,
        QStringList{"Limit Order:47 cancelled because cannot handge for account number #72"});
    // Arguments: account 72, request 48, and 9; the journal line is filed under account 72.
    const auto accepted = f.run([&] { f.api->raise().SlTpOrderAccepted(72, 48, 9); });
    EXPECT_EQ(accepted.journal, "SL/TP request #48 is accepted");
    EXPECT_EQ(accepted.journalAccount, "72");
    // The no-money cancel of an SL/TP request is journalled, unlike the limit order's no-money
    // cancel above.
    EXPECT_EQ(f.run([&] { f.api->raise().SlTpOrderCanceledNoMoney(72, 49, 9); }).journal,
              "SL/TP request #49 is canceled - no money");
}

} // namespace
