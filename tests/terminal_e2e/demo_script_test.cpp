// The demo as a newcomer starts it: scripts/demo with the built programs, offscreen, ending by
// itself after MARVANE_DEMO_SECONDS.

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DemoScript, EndsByItselfWithTheDemoAccountsLoggedIn)
{
    // A build folder of its own whose bin/ is the real one, so the demo's data folder lands in
    // the temporary folder; the credential key too.
    QTemporaryDir build;
    ASSERT_TRUE(QFile::link(QStringLiteral(MARVANE_BIN_DIR), build.filePath("bin")));
    QProcess demo;
    demo.setWorkingDirectory(QStringLiteral(MARVANE_SOURCE_DIR));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MARVANE_DEMO_SECONDS", "20");
    env.insert("XDG_CONFIG_HOME", build.filePath("config"));
    env.remove("MARVANE_HOME");
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start("bash", {"scripts/demo", build.path()});
    ASSERT_TRUE(demo.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(demo.readAll());
    ASSERT_EQ(demo.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Data folder: " + build.filePath("demo-home"))) << output.toStdString();
    EXPECT_TRUE(output.contains("Demo broker: 127.0.0.1:")) << output.toStdString();

    const QString home = build.filePath("demo-home");
    QStringList connected = platform::readTextLines(home + "/saveconnected.buf");
    std::sort(connected.begin(), connected.end());
    EXPECT_EQ(connected, (QStringList{"ANNA,1001", "BEN,2001", "EVE,5001", "EVE,5002"}));
    const QString saved = home + "/manage/Acountinfo.buf";
    EXPECT_EQ(QFileInfo(saved).permissions() & 0x0077, 0);
    const QString text = platform::readTextLines(saved).join('\n');
    for (const char *password : {"ANNA1", "BEN2", "EVE5", "CARL3"})
        EXPECT_FALSE(text.contains(QLatin1String(password), Qt::CaseInsensitive)) << password;
}

// An account the operator saved in the demo's data folder (an added line) is still there when
// the demo writes its folder again at the next start.
TEST(DemoScript, TheDemoHomeKeepsTheSavedAccounts)
{
    QTemporaryDir temp;
    const QString home = temp.filePath("demo-home");
    const auto writeHome = [&] {
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        env.remove("MARVANE_HOME");
        writer.setProcessEnvironment(env);
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(QStringLiteral(MARVANE_BIN_DIR "/marvane-demo-home"),
                     {home, "127.0.0.1:4000", QStringLiteral(MARVANE_SOURCE_DIR "/demo/accounts.txt")});
        EXPECT_TRUE(writer.waitForFinished(60000));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAll().toStdString();
    };
    writeHome();
    const QString saved = home + "/manage/Acountinfo.buf";
    QStringList lines = platform::readTextLines(saved);
    ASSERT_FALSE(lines.isEmpty());
    lines << "ZOE,9001,ENCRYPTED,True";
    platform::writeTextLines(saved, lines, platform::FileAccess::OwnerOnly);

    writeHome();
    EXPECT_EQ(platform::readTextLines(saved).join(u'\n').toStdString(), lines.join(u'\n').toStdString());
    EXPECT_EQ(QFileInfo(saved).permissions() & 0x0077, 0);
}

} // namespace
