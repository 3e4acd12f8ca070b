// The production services where they can run in a test: addresses refused before any browser
// starts, the modal box, sounds that stay silent on bad files, and the terminal's context.

#include "platform/qt_socket_connection.h"
#include "terminal/shell/modal_messenger.h"
#include "terminal/shell/sound_player.h"
#include "terminal/shell/url_opener.h"
#include "tests/support/recording_runtime.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_log = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && s_log)
            s_log->lines << text;
    }
    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous;
};

} // namespace

TEST(UrlOpener, OpensWebAddressesOnly)
{
    const struct
    {
        const char *address;
        bool web;
    } rows[] = {
        {"http://www.example.com/", true},
        {"https://broker.example.com/help?topic=1", true},
        {" HTTPS://Example.com ", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:x", false},
        {"", false},
        {"http://", false},
        {"ftp://example.com/", false},
        {"mailto:desk@example.com", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(isWebAddress(r.address), r.web) << r.address;

    // Refused addresses never reach the desktop, and each refusal is logged.
    DesktopUrlOpener opener;
    WarningLog log;
    for (const char *refused : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:x", ""})
        EXPECT_FALSE(opener.open(refused)) << refused;
    EXPECT_EQ(log.lines.size(), 4);
    EXPECT_TRUE(log.lines.first().contains("file:///etc/passwd"));
}

TEST(ModalMessenger, WaitsForTheOperatorAndShowsPlainText)
{
    QString shownText;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        wasModal = true;
        shownText = box->text();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    QtModalMessenger().inform("<b>Session limit</b>", "Marvane");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shownText, "<b>Session limit</b>");
}

TEST(SoundPlayer, MissingOrBrokenFilesStaySilent)
{
    testsupport::TempDataFolder folder;
    folder.write("sounds/Broken.wav", "RIFF\x04\x00\x00\x00WAVEjunk");
    folder.write("sounds/Empty.wav", "");
    QtSoundPlayer player;
    for (const char *name : {"sounds/Missing.wav", "sounds/Broken.wav", "sounds/Empty.wav", "", "sounds"})
        player.play(folder.filePath(name));
    // The same broken file again, from the kept effect.
    player.play(folder.filePath("sounds/Broken.wav"));
    QTest::qWait(50);
    SUCCEED();
}

TEST(TerminalContext, TimersComeFromItsRuntimeAndFilesStayInTheTestFolder)
{
    testsupport::FakeRuntime fake;
    testsupport::RecordingRuntime recording(fake);
    testsupport::TestTerminal first(recording.rt);
    EXPECT_EQ(recording.timers.size(), 1u); // the refresh scheduler's
    testsupport::TestTerminal second; // contexts are independent: no shared singletons
    EXPECT_NE(&first->refresh(), &second->refresh());
    EXPECT_NE(&first->LocalSettings(), &second->LocalSettings());

    // The credential key and Qt settings land in the test's folder.
    const QString stored = second->protector().protect("secret");
    EXPECT_EQ(second->protector().unprotect(stored), "secret");
    EXPECT_TRUE(second->protector().keyPath().startsWith(second.folder().path()));
    EXPECT_TRUE(QFile::exists(second->protector().keyPath()));
    QSettings settings("Marvane", "Marvane");
    EXPECT_TRUE(settings.fileName().startsWith(second.folder().path()));

    second->services().sounds->play("x.wav");
    EXPECT_EQ(second.services().sounds->played, QStringList{"x.wav"});

    // Real sockets for a loopback server, on the same fake clock.
    testsupport::TestTerminal loopback(testsupport::TestTerminal::Connections::Loopback);
    EXPECT_NE(dynamic_cast<platform::QtSocketConnection *>(loopback->runtime().createConnection().get()), nullptr);
    EXPECT_EQ(loopback->runtime().clock.get(), &loopback.clock());
}
