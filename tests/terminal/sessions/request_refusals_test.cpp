// What the operator is told of requests that were not done: the line of each, the lines of
// several alike folded into one, one message for what one handling told, and one window for
// what later handlings tell while it is open.

#include "terminal/panes/frm_journal.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/request_refusals.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using Refusal = RequestRefusals::Refusal;
using Request = RequestRefusals::Request;
using Reason = RequestRefusals::Reason;

TEST(RequestRefusals, TheLineOfOneRefusal)
{
    const struct
    {
        Refusal refusal;
        const char *text;
    } cases[] = {
        {{Request::ClosePosition, 5001, 101, Reason::NotConnected, {}},
         "Unable to close position #5001, account 101 is not connected"},
        {{Request::CancelOrder, 7001, 101, Reason::NotConnected, {}},
         "Unable to cancel order #7001, account 101 is not connected"},
        {{Request::PlaceEntryOrder, std::nullopt, 101, Reason::NotConnected, {}},
         "Unable to place entry order, account 101 is not connected"},
        {{Request::SetSlTp, 5001, 7, Reason::NotConnected, {}},
         "Unable to set S/L and T/P of position #5001, account 7 is not connected"},
        {{Request::ClosePosition, 1234, 5678, Reason::Refused, "%1 does not have privilege"},
         "Unable to close position #1234, account 5678 does not have privilege"},
        {{Request::ClosePosition, 1234, 5678, Reason::Refused, "The amount: 0.5 is invalid"},
         "Unable to close position #1234, The amount: 0.5 is invalid"},
        {{Request::PlaceMarketOrder, std::nullopt, 102, Reason::Refused, "%1: Invalid Lots"},
         "Unable to place market order, account 102: Invalid Lots"},
        {{Request::ClosePosition, 5001, 101, Reason::NoAnswer, {}},
         "No answer to the close of position #5001 on account 101: the connection was lost"},
        {{Request::PlaceEntryOrder, std::nullopt, 101, Reason::NoAnswer, {}},
         "No answer to the entry order on account 101: the connection was lost"},
        {{Request::ChangeOrder, 7001, 101, Reason::NoAnswer, {}},
         "No answer to the change of order #7001 on account 101: the connection was lost"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RequestRefusals::text(c.refusal), c.text);
        EXPECT_EQ(RequestRefusals::message({c.refusal}), c.text);
    }
}

// Refusals alike (request, reason, words) fold into one line naming their count and accounts,
// in the order first told; a message names at most 20 accounts.
TEST(RequestRefusals, SeveralAlikeAreOneLine)
{
    QList<Refusal> refusals;
    for (qint32 ticket = 5001; ticket <= 5030; ++ticket)
        refusals << Refusal{Request::ClosePosition, ticket, 101, Reason::NotConnected, {}};
    EXPECT_EQ(RequestRefusals::message(refusals), "Unable to close 30 positions: account 101 is not connected");

    refusals << Refusal{Request::PlaceMarketOrder, std::nullopt, 102, Reason::Refused, "%1: Not enough money"}
             << Refusal{Request::ClosePosition, 6001, 201, Reason::NotConnected, {}}
             << Refusal{Request::PlaceMarketOrder, std::nullopt, 103, Reason::Refused, "%1: Not enough money"}
             << Refusal{Request::PlaceMarketOrder, std::nullopt, 104, Reason::Refused, "%1: Invalid Lots"}
             << Refusal{Request::CancelOrder, 7001, 101, Reason::NoAnswer, {}}
             << Refusal{Request::CancelOrder, 7002, 101, Reason::NoAnswer, {}};
    EXPECT_EQ(RequestRefusals::message(refusals),
              "Unable to close 31 positions: accounts 101 and 201 are not connected\n"
              "Unable to place 2 market orders, accounts 102 and 103: Not enough money\n"
              "Unable to place market order, account 104: Invalid Lots\n"
              "No answer to the cancel of 2 orders on account 101: the connection was lost");

    QList<Refusal> many;
    for (qint32 account = 1; account <= 500; ++account)
        many << Refusal{Request::PlaceMarketOrder, std::nullopt, account, Reason::NotConnected, {}};
    EXPECT_EQ(RequestRefusals::message(many), "Unable to place 500 market orders: accounts 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                                              "10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and 480 more are not connected");
}

// Each refusal is journalled at once under its account; the message waits for the end of what
// the terminal handles, and then one window tells them all.
TEST(RequestRefusals, OneMessageForWhatOneHandlingTold)
{
    testsupport::TestTerminal t;
    testsupport::closeMessages();
    RequestRefusals &refusals = t->frmMain().Clients().Refusals();
    refusals.refuse({Request::ClosePosition, 5001, 101, Reason::NotConnected, {}});
    refusals.refuse({Request::ClosePosition, 5002, 102, Reason::NotConnected, {}});
    refusals.refuse({Request::CancelOrder, 7001, 101, Reason::Refused, "%1: Invalid Ticket"}, true);
    const ReportModel &journal = t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 2); // the third wrote its own line
    QStringList lines{journal.text(1, 1) + ": " + journal.text(1, 2), journal.text(2, 1) + ": " + journal.text(2, 2)};
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"101: Unable to close position #5001, account 101 is not connected",
                                  "102: Unable to close position #5002, account 102 is not connected"}));
    // Nothing shown yet: no message window is open.
    const auto shown = [] {
        int windows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows += qobject_cast<frmMsgBox *>(w) && w->isVisible();
        return windows;
    };
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(refusals.waiting().size(), 3);

    QApplication::sendPostedEvents();
    EXPECT_EQ(testsupport::openMessages(),
              QStringList{"Unable to close 2 positions: accounts 101 and 102 are not connected\n"
                          "Unable to cancel order #7001, account 101: Invalid Ticket"});
    EXPECT_TRUE(refusals.waiting().isEmpty());
    testsupport::closeMessages();

    // The next handling's refusal is a message of its own.
    refusals.refuse({Request::PlaceEntryOrder, std::nullopt, 103, Reason::NotConnected, {}});
    QApplication::sendPostedEvents();
    EXPECT_EQ(testsupport::openMessages(), QStringList{"Unable to place entry order, account 103 is not connected"});
    testsupport::closeMessages();
}

// The broker's refusals of one Buy come in many reads: each read's refusals join the window that
// is open, whose lines fold them all; once the operator has closed it, the next refusal opens a
// window of its own. The journal keeps a line for each.
TEST(RequestRefusals, RefusalsToldWhileTheWindowIsOpenJoinIt)
{
    testsupport::TestTerminal t;
    testsupport::closeMessages();
    RequestRefusals &refusals = t->frmMain().Clients().Refusals();
    const auto closed = [](qint32 account) {
        return Refusal{Request::PlaceMarketOrder, std::nullopt, account, Reason::Refused, "%1: Trading Is Closed"};
    };
    refusals.refuse(closed(101));
    QApplication::sendPostedEvents();
    const QList<frmMsgBox *> first = testsupport::openMessageWindows();
    ASSERT_EQ(first.size(), 1);
    for (qint32 account = 102; account <= 110; ++account) {
        refusals.refuse(closed(account));
        QApplication::sendPostedEvents(); // each read is a handling of its own
    }
    refusals.refuse({Request::ClosePosition, 5001, 101, Reason::NotConnected, {}});
    QApplication::sendPostedEvents();
    EXPECT_EQ(testsupport::openMessageWindows(), first);
    EXPECT_EQ(testsupport::openMessages(),
              QStringList{"Unable to place 10 market orders, accounts 101, 102, 103, 104, 105, 106, 107, 108, 109 "
                          "and 110: Trading Is Closed\n"
                          "Unable to close position #5001, account 101 is not connected"});
    EXPECT_EQ(t->frmJournal().lvwJournal.count(), 11);

    testsupport::closeMessages();
    refusals.refuse(closed(111));
    QApplication::sendPostedEvents();
    EXPECT_EQ(testsupport::openMessages(), QStringList{"Unable to place market order, account 111: Trading Is Closed"});
    testsupport::closeMessages();
}

} // namespace
