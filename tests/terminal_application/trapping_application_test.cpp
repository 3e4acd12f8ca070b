// The program's application object: a fault that leaves an event handler is trapped there,
// journalled by the terminal once however often it comes, and the loop goes on with the next
// event. While the terminal ends (and after), such a fault goes to the standard error, never to
// the dying terminal's journal.

#include "platform/fault.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/fault_trap.h"
#include "tests/support/terminal/test_terminal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts print as text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &list, std::ostream *out) { *out << list.join(u'|').toStdString(); }
QT_END_NAMESPACE

namespace {

using marvane::TrappingApplication;

constexpr QEvent::Type FaultEvent = QEvent::User;
constexpr QEvent::Type PlainEvent = QEvent::Type(QEvent::User + 1);

// Counts its events; the fault events it throws out of its handler.
class Receiver : public QObject
{
public:
    int faults = 0;
    int plain = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == PlainEvent) {
            ++plain;
            return true;
        }
        if (e->type() != FaultEvent)
            return QObject::event(e);
        ++faults;
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("Object variable not set"));
    }
};

// Hands its receiver a fault event as it goes: a fault delivered while its owner is destroyed.
class FaultAsItGoes : public QObject
{
public:
    using QObject::QObject;
    ~FaultAsItGoes() override
    {
        QEvent fault(FaultEvent);
        QCoreApplication::sendEvent(&m_receiver, &fault);
    }

private:
    Receiver m_receiver;
};

TrappingApplication &application()
{
    auto *app = dynamic_cast<TrappingApplication *>(QCoreApplication::instance());
    EXPECT_NE(app, nullptr);
    return *app;
}

// The warnings about faults written while it lives.
class FaultWarnings
{
public:
    FaultWarnings() : m_previous(qInstallMessageHandler(&FaultWarnings::take)) { s_texts.clear(); }
    ~FaultWarnings() { qInstallMessageHandler(m_previous); }
    QStringList texts() const { return s_texts; }

private:
    static void take(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && text.contains(QLatin1String("fault")))
            s_texts << text;
    }
    static inline QStringList s_texts;
    QtMessageHandler m_previous;
};

TEST(TrappingApplication, AFaultOutOfAHandlerIsJournalledOnceAndTheLoopGoesOn)
{
    testsupport::TestTerminal t;
    application().setFaultReport(t->faultReport());
    Receiver receiver;

    QEvent sent(FaultEvent);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &sent));
    // Posted: the events after a faulting one are delivered in the same turn.
    for (const QEvent::Type type : {FaultEvent, PlainEvent, FaultEvent, PlainEvent})
        QCoreApplication::postEvent(&receiver, new QEvent(type));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.faults, 3);
    EXPECT_EQ(receiver.plain, 2);

    t->refresh().runBatch();
    EXPECT_EQ(t.journalTexts(), QStringList{"Object variable not set (3 times)"});
    application().setFaultReport({});
}

TEST(TrappingApplication, AFaultWhileTheTerminalEndsGoesToTheStandardErrorNotToItsJournal)
{
    const FaultWarnings warnings;
    auto t = std::make_unique<testsupport::TestTerminal>();
    application().setFaultReport(t->terminal().faultReport());
    t->terminal().journalLines();
    // Destroyed with the main window, after the terminal's panes.
    new FaultAsItGoes(&t->terminal().mainWindow());
    t.reset();
    EXPECT_EQ(warnings.texts(), QStringList{"A fault while the terminal ends: Object variable not set"});

    // The report outlives the terminal: later faults go the same way.
    Receiver receiver;
    QEvent sent(FaultEvent);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &sent));
    EXPECT_EQ(warnings.texts().size(), 2);
    application().setFaultReport({});
}

} // namespace
