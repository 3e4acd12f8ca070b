#pragma once
// End-to-end fixture for the terminal: an in-process simulated broker on 127.0.0.1 with a
// system-chosen port, and a terminal whose sessions hold the real client API over real TCP
// (platform::QtSocketConnection). Clock and timers are testsupport::FakeRuntime's, so time
// passes only where a test moves the clock; sockets are waited for with spinUntil.
//
//   TerminalBrokerFixture f;                          // e2e.broker beside the tests
//   auto session = f.login("alice", "ALICE1", 101);   // added and logging in
//   ASSERT_TRUE(f.waitFor([&] { return f.status(session) == "Connected"; }));

#include "client_api/facade/client_api.h"
#include "platform/files.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/orbiton_client_api.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/row_keys.h"
#include "tests/support/broker/broker_data.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/spin.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// Texts print as text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *out) { *out << list.join(u'|').toStdString(); }
QT_END_NAMESPACE

namespace terminale2e {

// A broker data file of the tests' folder (or any path).
inline testsupport::BrokerData brokerData(const QString &path = QStringLiteral(MARVANE_TEST_DATA "/e2e.broker"))
{
    testsupport::BrokerDataResult read = testsupport::readBrokerDataFile(path);
    EXPECT_TRUE(read.data) << read.error.toStdString();
    return read.data.value_or(testsupport::BrokerData{});
}

// The real API object under a session, whose own events a test may watch: a watcher runs after
// the session has handled the event.
inline orbiton::COrbitonClientAPI &apiObjectOf(marvane::CClientAPIManager &session)
{
    return dynamic_cast<marvane::OrbitonClientApi &>(session.ClientAPIF()).apiObject();
}

// The all-accounts totals, and the sum of the sessions' shares in them, in one order.
inline std::vector<double> totals(const marvane::TerminalState &s)
{
    return {s.TotalBalance,   s.TotalFltPL,       s.TotalCredit,    s.TotalEquity,
            s.TotalMarginReq, s.TotalMarginLevel, s.TotalFreeMargin};
}

inline std::vector<double> shares(const marvane::CClientAPIManagers &clients)
{
    std::vector<double> sum(7, 0.0);
    for (const auto &session : clients.Children()) {
        const double share[] = {session->preBalance,   session->preFltPL,       session->preCredit,
                                session->preEquity,    session->preMarginReq,   session->preMarginLevel,
                                session->preEffMargin};
        for (int i = 0; i < 7; ++i)
            sum[size_t(i)] += share[i];
    }
    return sum;
}

// The totals equal the sum of the shares, up to the rounding of adding in another order.
inline bool totalsAreTheShares(const marvane::TerminalState &s, const marvane::CClientAPIManagers &clients)
{
    const std::vector<double> a = totals(s), b = shares(clients);
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-9 * std::max(1.0, std::abs(b[i]))) {
            ADD_FAILURE() << "figure " << i << ": total " << a[i] << ", shares " << b[i];
            return false;
        }
    }
    return true;
}

// The entry pane set for one lot of EURUSD as a Buy Limit at 1.0900, spread as equal parts over
// every row of the pane, all checked and distributed: Submit sends it.
inline void distributeBuyLimit(marvane::frmlimitorder &pane)
{
    pane.cblimiordertype.setCurrentIndex(0);
    pane.cblimiordertype_Click();
    marvane::SelectComboItem(pane.cblimitordersymbols, "EURUSD");
    pane.txtlimitorderammount.setText("1");
    pane.txtatprice.setText("1.0900");
    marvane::SelectComboItem(pane.CBlimitorderdis, "Distribute as equal parts");
    for (int row = 1; row <= pane.lvwConClients.count(); ++row)
        pane.lvwConClients.setChecked(row, true);
    pane.cmdlimiorderdis_Click();
}

class TerminalBrokerFixture
{
public:
    // `load` false leaves the main window to the test (for a test of the start-up itself).
    explicit TerminalBrokerFixture(testsupport::BrokerData data = brokerData(), bool load = true)
        : broker(std::move(data)),
          t(testsupport::TestTerminal::Connections::Loopback, marvane::orbitonClientApiFactory())
    {
        EXPECT_TRUE(broker.listen());
        writeServerFile();
        if (load) {
            t->mainWindow().MDIForm_Load();
            t->frmMain().SoundTime = true;
        }
    }
    ~TerminalBrokerFixture() { QCoreApplication::sendPostedEvents(); }

    // manage/SERVER.BUF with the broker as its one entry and as the current server.
    void writeServerFile()
    {
        const QString address = QStringLiteral("127.0.0.1");
        const QString port = QString::number(broker.port());
        t.folder().write(QStringLiteral("manage/SERVER.BUF"),
                         (QStringLiteral("Test broker&&") + address + QStringLiteral("&&") + port + QStringLiteral("\r\n") +
                          address + QLatin1Char(':') + port + QStringLiteral("\r\n"))
                             .toLatin1());
    }

    marvane::CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    marvane::ReportModel &rows() { return t->frmMain().lvwClients; }

    // A session on the broker that starts its login at once.
    marvane::CClientAPIManagers::Session login(const QString &user, const QString &password, qint32 account)
    {
        return clients().Add(QStringLiteral("127.0.0.1"), broker.port(), user, password, true, account, QString());
    }

    // A cell of the session's row; empty when the row is gone.
    QString cell(const marvane::CClientAPIManagers::Session &session, int column)
    {
        const int row = rows().position(marvane::rowkeys::session(session->key()));
        return row == 0 ? QString() : rows().text(row, column);
    }
    QString status(const marvane::CClientAPIManagers::Session &session) { return cell(session, 2); }
    QString notes(const marvane::CClientAPIManagers::Session &session) { return cell(session, 4); }

    // A session whose login has completed: its load is in and answered to the end, and its
    // account in the order panes. The first session to get there shows its prices in the market
    // watch, so a test that needs a given session to be the reference logs it in this way before
    // the others.
    marvane::CClientAPIManagers::Session loginLoaded(const QString &user, const QString &password, qint32 account)
    {
        auto session = login(user, password, account);
        EXPECT_TRUE(waitFor([&] { return marvane::SessionProbe::loadAnswered(*session); }));
        return session;
    }

    // The row shows the session connected with its figures. Its load may still be coming in.
    bool showsLoggedIn(const marvane::CClientAPIManagers::Session &session)
    {
        return status(session) == QLatin1String("Connected") && !cell(session, 5).isEmpty();
    }
    // The session logged in and its load answered to the end: the row shows it connected with
    // its figures, and the answers that rewrite the rows (positions and pending orders, asked
    // again by the account's selection) are in, so the screen stays as it is until something
    // new comes. A test takes its baseline screen only once every session it logs in is here.
    bool loggedIn(const marvane::CClientAPIManagers::Session &session)
    {
        return showsLoggedIn(session) && marvane::SessionProbe::loadAnswered(*session);
    }

    // Runs the event loop until done() holds; false (the broker's transcript printed) when it
    // did not within a generous real-time limit.
    bool waitFor(const std::function<bool()> &done, int limitMs = 10000)
    {
        if (testsupport::spinUntil(done, limitMs))
            return true;
        ADD_FAILURE() << "broker transcript:\n" << broker.transcript().join('\n').toStdString();
        return false;
    }
    // Runs the event loop a little, for asserting that something does not happen.
    void settle(int ms = 200) { testsupport::spinUntil([] { return false; }, ms); }
    // The sessions' automatic re-login waits on the manual clock.
    void passReconnectDelay() { t.clock().advance(6000); }

    // The lines of a file of the data folder.
    QStringList lines(const QString &name)
    {
        return QString::fromLatin1(t.folder().read(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testsupport::SimulatedBroker broker;
    testsupport::TestTerminal t;
};

} // namespace terminale2e
