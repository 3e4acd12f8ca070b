// The built program: it starts on an empty data folder and stays up; its sounds lie beside it.

#include "tests/support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

TEST(Program, ShippedSoundsLieBesideIt)
{
    const QDir sounds(QFileInfo(MARVANE_PROGRAM).dir().filePath("sounds"));
    for (const char *name :
         {"Connect.wav", "Disconnect.wav", "OrderOk.wav", "NoEquity.wav", "Alert.wav", "PriceChanged.wav"}) {
        QFile file(sounds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << name;
    }
}

TEST(Program, StaysUpOnAnEmptyDataFolderUntilEnded)
{
    testsupport::TempDataFolder folder;
    QDir(folder.path()).mkpath("config");
    QDir(folder.path()).mkpath("runtime");
    QFile::setPermissions(folder.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARVANE_HOME", folder.path());
    env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", folder.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(MARVANE_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QTest::qWait(2000);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    program.waitForFinished(10000);
    // The offscreen platform's notices of what it cannot do (size hints of a window whose
    // docked panes settle after it is shown) are not the program's errors.
    QStringList errors = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    errors.removeIf([](const QString &line) { return line.startsWith("This plugin does not support"); });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
