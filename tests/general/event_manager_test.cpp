/*
 * Tests CEventManager by connecting lambdas to its named notifications, calling RequestFromServer
 * and TriggerEvent, and checking what the lambdas recorded. RequestFromServer passes its token and
 * list to ERequestFromServer unchanged. A fault thrown inside a listener comes back out of the
 * call. TriggerEvent maps an event number to at most one notification and turns its text arguments
 * into numbers where that notification takes them.
 */
#include "general/event_manager.h"
#include "platform/fault.h"

#include <gtest/gtest.h>

using qdg::CEventManager;

TEST(CEventManager, RelaysRequestsWithTheirArgumentsUnchanged)
{
    CEventManager manager;
    // Called before any listener is connected; the test only needs this call not to throw.
    manager.RequestFromServer(5, {"x"}); // without a listener nothing happens
    qint16 token = 0;
    QStringList got;
    manager.ERequestFromServer.connect([&](qint16 &tkn, QStringList &params) {
        token = tkn;
        got = params;
    });
    // Fifty equal entries check that a long list arrives whole, in order and without duplicates
    // removed.
    const QStringList markers(50, QStringLiteral("!&NS&!"));
    manager.RequestFromServer(132, markers);
    EXPECT_EQ(token, 132);
    EXPECT_EQ(got, markers);
    // Each call overwrites what the listener stored, so got holds only the latest list.
    manager.RequestFromServer(101, {"EURUSD", "!&NS&!"});
    EXPECT_EQ(got, QStringList({"EURUSD", "!&NS&!"}));
}

TEST(CEventManager, ListenerFaultsReachTheCaller)
{
    CEventManager manager;
    manager.ERequestFromServer.connect([](qint16 &, QStringList &) {
        throw platform::Fault(platform::FaultKind::InvalidArgument, QStringLiteral("refused"));
    });
    // The fault is not swallowed by the manager; it propagates out of RequestFromServer to the
    // caller.
    EXPECT_THROW(manager.RequestFromServer(1, {}), platform::Fault);
}

TEST(CEventManager, TriggerEventRaisesTheMatchingNotification)
{
    CEventManager manager;
    QStringList log;
    manager.AddLogEntry.connect([&](QString &msg, qint16 &level) { log << QStringLiteral("log %1 %2").arg(msg).arg(level); });
    manager.ProcessHandled.connect([&](qint16 &id) { log << QStringLiteral("handled %1").arg(id); });
    manager.ShowError.connect([&](QString &title, QString &msg) { log << "error " + title + " " + msg; });
    manager.BackofficeExpired.connect([&] { log << "expired"; });
    manager.AddSession.connect([&](auto &, auto &, auto &, auto &, auto &, auto &, auto &, auto &, auto &, auto &) {
        log << "session";
    });

    // The third argument is not used by the log notification, and "2" becomes level 2.
    manager.TriggerEvent(qdg::AddLogEntryEvent, "started", "2", "ignored");
    // Numbers are taken from the leading digits of the text: "high" gives 0, "2.5" gives 2, and "
    // 17x" gives 17, with the leading space skipped and the trailing letter ignored.
    manager.TriggerEvent(qdg::AddLogEntryEvent, "plain", "high", "");
    manager.TriggerEvent(qdg::AddLogEntryEvent, "half", "2.5", "");
    manager.TriggerEvent(qdg::ProcessHandledEvent, " 17x", "", "");
    manager.TriggerEvent(qdg::ShowErrorEvent, "Title", "Text", "");
    manager.TriggerEvent(qdg::BackofficeExpiredEvent, "", "", "");
    // Event numbers 0 and 99 and the AccountAdded, AddSession and RequestFromServer events raise
    // nothing through TriggerEvent, so none of them adds to the log.
    for (int silent : {0, int(qdg::AccountAddedEvent), int(qdg::AddSessionEvent), int(qdg::RequestFromServerEvent), 99})
        manager.TriggerEvent(silent, "1", "1", "1");
    EXPECT_EQ(log, QStringList({"log started 2", "log plain 0", "log half 2", "handled 17", "error Title Text",
                                "expired"}));

    // Values outside qint16 (-32768 to 32767) throw instead of wrapping: 40000 as a level and
    // -32769 as an id.
    EXPECT_THROW(manager.TriggerEvent(qdg::AddLogEntryEvent, "m", "40000", ""), platform::Fault);
    EXPECT_THROW(manager.TriggerEvent(qdg::ProcessHandledEvent, "-32769", "", ""), platform::Fault);
}
