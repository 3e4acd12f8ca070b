// The terminal against a broker that sends an answer nobody asked for during the load: the
// session logs in again and ends connected with its figures, not connected with none; while it
// keeps dropping, its row and the journal say why.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"

#include <QApplication>

namespace {

using terminale2e::shares;
using terminale2e::TerminalBrokerFixture;
using terminale2e::totals;

TEST(HostileBrokerEndToEnd, AStrayAnswerDuringTheLoadEndsInALoadedSession)
{
    TerminalBrokerFixture f;
    f.broker.setHostile("alice", testsupport::HostileKind::StrayAnswer, 1);
    auto alice = f.login("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.broker.connectionCount() == 1 && !f.broker.isOpen(0); }));
    f.settle();
    EXPECT_FALSE(f.showsLoggedIn(alice));

    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 2);
    EXPECT_EQ(f.status(alice), "Connected");
    EXPECT_EQ(f.t->state().TotalBalance, 10250.5);
    EXPECT_EQ(totals(f.t->state()), shares(f.clients()));
}

// The journal's "Connection dropped" lines.
QStringList journalled(TerminalBrokerFixture &f)
{
    QStringList lines;
    const marvane::ReportModel &rows = f.t->frmJournal().lvwJournal;
    for (int row = 1; row <= rows.count(); ++row) {
        if (rows.text(row, 2).contains(QLatin1String("Connection dropped")))
            lines << rows.text(row, 2);
    }
    return lines;
}

TEST(HostileBrokerEndToEnd, ASessionThatKeepsDroppingSaysWhyInItsNotesAndOnceInTheJournal)
{
    const QString reason = QStringLiteral("Message refused");
    const QString line = "Connection dropped: " + reason + " (A one-row answer to request 104, which expects rows)";
    TerminalBrokerFixture f;
    constexpr int Drops = 4; // the first login and three re-logins
    f.broker.setHostile("alice", testsupport::HostileKind::StrayAnswer, Drops);
    auto alice = f.login("alice", "ALICE1", 101);
    for (int login = 1; login <= Drops; ++login) {
        SCOPED_TRACE(login);
        ASSERT_TRUE(f.waitFor([&] {
            return f.broker.loginsOf("alice") == login && !f.broker.isOpen(login - 1) &&
                   f.status(alice) == "Disconnected";
        }));
        EXPECT_EQ(f.notes(alice), reason);
        f.t.clock().advance(60000); // past the growing wait before the next login
    }
    EXPECT_EQ(journalled(f), QStringList{line});
    // The row and the journal as the operator sees them while the session keeps dropping.
    const struct
    {
        int id;
        const char *name;
    } shots[] = {{marvane::shellid::AccountsPane, "dropping-accounts-list"},
                 {marvane::shellid::JournalPane, "dropping-journal"}};
    for (const auto &shot : shots) {
        marvane::DockingPane *pane = f.t->mainWindow().shell().GetPane(shot.id);
        ASSERT_TRUE(pane);
        pane->Select();
        pane->setFloating(true);
        pane->resize(1200, 300);
        f.t->refresh().runBatch();
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveToGallery(*pane, QString::fromLatin1(shot.name)).isEmpty());
    }

    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), Drops + 1);
    EXPECT_EQ(f.notes(alice), "");
    EXPECT_EQ(journalled(f).size(), 1);
}

// A load that fails in an answer after the login's completion (here: a position on a symbol the
// server never listed) drops the session at every login, with one journal line for them all.
TEST(HostileBrokerEndToEnd, APositionsAnswerThatKeepsFailingIsJournalledOnce)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.positions.append({.ticket = 5999, .account = 101, .symbol = 99, .side = 1, .lots = 1, .price = 1.1});
    TerminalBrokerFixture f(std::move(data));
    auto alice = f.login("alice", "ALICE1", 101);
    constexpr int Logins = 3;
    for (int login = 1; login <= Logins; ++login) {
        SCOPED_TRACE(login);
        ASSERT_TRUE(f.waitFor([&] {
            return f.broker.loginsOf("alice") == login && !f.broker.isOpen(login - 1) &&
                   f.status(alice) == "Disconnected";
        }));
        EXPECT_EQ(f.notes(alice), "Message refused");
        f.t.clock().advance(60000); // past the growing wait before the next login
    }
    const QStringList lines = journalled(f);
    EXPECT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
}

} // namespace
