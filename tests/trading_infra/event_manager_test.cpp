// The trading library's server event hub: which event each id raises and how its arguments are read.

#include "trading/infrastructure/event_manager.h"

#include "tests/trading_infra/test_helpers.h"

using kestro::CEventManager;

namespace {

// Connects a recorder to every event; each raise appends "name(args)".
struct Recorder
{
    // Each handler takes its arguments by reference as its signal declares and formats them into
    // one line. A case therefore checks both which event fired and the values after conversion.
    explicit Recorder(CEventManager &m)
    {
        // n prints any number with QString::number, so integer slots show whole numbers and double
        // slots keep fractions such as 1.25.
        auto n = [](auto v) { return QString::number(v); };
        m.AddLogEntry.connect([=, this](QString &s, qint16 &l) { seen << "AddLogEntry(" + s + "," + n(l) + ")"; });
        m.ProcessHandled.connect([=, this](qint16 &t) { seen << "ProcessHandled(" + n(t) + ")"; });
        m.ShowError.connect([this](QString &t, QString &s) { seen << "ShowError(" + t + "," + s + ")"; });
        m.BackofficeExpired.connect([this] { seen << "BackofficeExpired()"; });
        m.StopServer.connect([this] { seen << "StopServer()"; });
        m.TickOrdersStatus.connect([this](bool &b) { seen << QStringLiteral("TickOrdersStatus(%1)").arg(b); });
        m.HistoryClientStatusEvent.connect(
            [this](bool &b) { seen << QStringLiteral("HistoryClientStatusEvent(%1)").arg(b); });
        // The first two slots are integers and the other seven are doubles, so "34.5" prints as 34
        // while "1.25" stays 1.25.
        m.SummariesReflectE.connect([=, this](qint32 &c, qint32 &a, double &v1, double &v2, double &v3, double &v4,
                                             double &v5, double &v6, double &v7) {
            seen << "SummariesReflectE(" + QStringList{n(c), n(a), n(v1), n(v2), n(v3), n(v4), n(v5), n(v6), n(v7)}.join(',') + ")";
        });
        m.NewOpenPositionReflectE.connect([=, this](qint32 &c, qint32 &a, QString &r) {
            seen << "NewOpenPositionReflectE(" + n(c) + "," + n(a) + "," + r + ")";
        });
        m.DeleteOpenPositionReflectE.connect([=, this](qint32 &c, qint32 &a, qint32 &t) {
            seen << "DeleteOpenPositionReflectE(" + n(c) + "," + n(a) + "," + n(t) + ")";
        });
        // four makes one handler per name for the three events that share the client, account,
        // ticket and row signature, so their lines differ only by name.
        auto four = [=, this](const QString &name) {
            return [=, this](qint32 &c, qint32 &a, qint32 &t, QString &r) {
                seen << name + "(" + n(c) + "," + n(a) + "," + n(t) + "," + r + ")";
            };
        };
        m.ClosePositionReflectE.connect(four("ClosePositionReflectE"));
        m.UpdateOpenPositionReflectE.connect(four("UpdateOpenPositionReflectE"));
        m.DeleteClosePosReflectE.connect(four("DeleteClosePosReflectE"));
        // The first argument is an enum; it is cast to qint32 before printing.
        m.ChangeConfigReflectE.connect([=, this](kestro::CommCalcTypeEnum &c, qint16 &a, qint16 &b, qint16 &d,
                                                qint16 &e, qint16 &f) {
            seen << "ChangeConfigReflectE(" + QStringList{n(qint32(c)), n(a), n(b), n(d), n(e), n(f)}.join(',') + ")";
        });
        m.ReflectClientChangeParametersE.connect(
            [=, this](qint32 &c, QString &p) { seen << "ReflectClientChangeParametersE(" + n(c) + "," + p + ")"; });
        m.ReflectClientGeneralParamE.connect([=, this](qint32 &c, qint16 &t, QString &v) {
            seen << "ReflectClientGeneralParamE(" + n(c) + "," + n(t) + "," + v + ")";
        });
        m.DeleteClientReflectE.connect([=, this](qint32 &c) { seen << "DeleteClientReflectE(" + n(c) + ")"; });
        m.DeleteAccountReflectE.connect(
            [=, this](qint32 &c, qint32 &a) { seen << "DeleteAccountReflectE(" + n(c) + "," + n(a) + ")"; });
        m.AttackProcessE.connect([=, this](QString &s, QString &ip, qint16 &p) {
            seen << "AttackProcessE(" + s + "," + ip + "," + n(p) + ")";
        });
        m.DeleteDealerReflectE.connect([=, this](qint32 &d) { seen << "DeleteDealerReflectE(" + n(d) + ")"; });
    }
    // seen keeps raises in order, and every case expects at most one entry.
    QStringList seen;
};

struct Case
{
    qint32 id;
    QStringList p;
    // An empty expected value stands for no raise, not for a raise with an empty line.
    QString expected; // empty: nothing raised
};

} // namespace

TEST(TradingEventManager, EachIdRaisesItsEventWithArgumentsRead)
{
    // Integer slots round half to even: 34.5 becomes 34 here, and below " 2.5" gives 2 while "3.5"
    // gives 4. "7x" in the last double slot reads as 7.
    const QStringList nine{"12", "34.5", "1.25", "2", "3", "4", "5", "6", "7x"};
    // A non-numeric level such as "abc" reads as 0 without a fault. AccountAddedEvent, id 0 and id
    // 22 raise nothing. Row text containing the cell delimiter passes through untouched.
    const Case cases[] = {
        {kestro::AddLogEntryEvent, {"hello", "2"}, "AddLogEntry(hello,2)"},
        {kestro::AddLogEntryEvent, {"no level", "abc"}, "AddLogEntry(no level,0)"},
        {kestro::ProcessHandledEvent, {" 2.5"}, "ProcessHandled(2)"},
        {kestro::AccountAddedEvent, {"1"}, ""},
        {kestro::ShowErrorEvent, {"Title", "Text"}, "ShowError(Title,Text)"},
        {kestro::BackofficeExpiredEvent, {}, "BackofficeExpired()"},
        {kestro::TickOrdersStatusEvent, {"1"}, "TickOrdersStatus(1)"},
        {kestro::TickOrdersStatusEvent, {"0"}, "TickOrdersStatus(0)"},
        {kestro::HistoryClientStatusEvent, {" 1.0 "}, "HistoryClientStatusEvent(1)"},
        {kestro::HistoryClientStatusEvent, {"0"}, "HistoryClientStatusEvent(0)"},
        {kestro::SummariesReflectEvent, nine, "SummariesReflectE(12,34,1.25,2,3,4,5,6,7)"},
        {kestro::NewOpenPositionReflectEvent, {"1", "2", "rowR,@x"}, "NewOpenPositionReflectE(1,2,rowR,@x)"},
        {kestro::DeleteOpenPositionReflectEvent, {"1", "2", "3"}, "DeleteOpenPositionReflectE(1,2,3)"},
        {kestro::ClosePositionReflectEvent, {"1", "2", "3", "r"}, "ClosePositionReflectE(1,2,3,r)"},
        {kestro::UpdateOpenPositionReflectEvent, {"1", "2", "3", "r"}, "UpdateOpenPositionReflectE(1,2,3,r)"},
        {kestro::DeleteClosePosReflectEvent, {"1", "2", "3", "r"}, "DeleteClosePosReflectE(1,2,3,r)"},
        {kestro::ChangeConfigReflectEvent, {"2", "1", "0", "1", "0", "3.5"}, "ChangeConfigReflectE(2,1,0,1,0,4)"},
        {kestro::ReflectClientChangeParametersEvent, {"9", "a,b"}, "ReflectClientChangeParametersE(9,a,b)"},
        {kestro::ReflectClientGeneralParamEvent, {"9", "4", "v"}, "ReflectClientGeneralParamE(9,4,v)"},
        {kestro::DeleteClientReflectEvent, {"9"}, "DeleteClientReflectE(9)"},
        {kestro::DeleteAccountReflectEvent, {"9", "10"}, "DeleteAccountReflectE(9,10)"},
        {kestro::StopServerEvent, {}, "StopServer()"},
        {kestro::AttackProcessEvent, {"flood", "10.0.0.1", "4500"}, "AttackProcessE(flood,10.0.0.1,4500)"},
        {kestro::DeleteDealerReflectEvent, {"77"}, "DeleteDealerReflectE(77)"},
        {0, {"1"}, ""},
        {22, {"1"}, ""},
    };
    // A fresh manager and recorder for each case stop one case's raise from showing up in
    // another's list.
    for (const Case &c : cases) {
        CEventManager manager;
        Recorder recorder(manager);
        manager.TriggerEvent(c.id, c.p);
        // The id is streamed into the failure message because many cases share a name.
        EXPECT_EQ(recorder.seen, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << "id " << c.id;
    }
}

TEST(TradingEventManager, BadNumbersAndListenerErrorsReachTheCaller)
{
    CEventManager manager;
    // Unlike the log level, a bool slot faults with TypeMismatch on "yes" or a missing argument.
    // Values beyond a slot's range fault with Overflow: 70000 for the qint16 port, 3000000000 for
    // the qint32 client.
    EXPECT_FAULT(manager.TriggerEvent(kestro::TickOrdersStatusEvent, {"yes"}), platform::FaultKind::TypeMismatch);
    EXPECT_FAULT(manager.TriggerEvent(kestro::HistoryClientStatusEvent, {}), platform::FaultKind::TypeMismatch);
    EXPECT_FAULT(manager.TriggerEvent(kestro::AttackProcessEvent, {"m", "ip", "70000"}), platform::FaultKind::Overflow);
    EXPECT_FAULT(manager.TriggerEvent(kestro::DeleteClientReflectEvent, {"3000000000"}), platform::FaultKind::Overflow);

    // A listener's Fault passes out of TriggerEvent with its kind unchanged, so failures inside
    // handlers reach the caller.
    manager.StopServer.connect([] { throw platform::Fault(platform::FaultKind::File, QStringLiteral("listener")); });
    EXPECT_FAULT(manager.TriggerEvent(kestro::StopServerEvent, {}), platform::FaultKind::File);
}
