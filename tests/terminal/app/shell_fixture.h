#pragma once
// A bare main window with the shell built on it, in a temporary data folder.

#include "terminal/app/command_registry.h"
#include "terminal/app/shell.h"
#include "tests/support/temp_data_folder.h"

#include <QMainWindow>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace shelltest {

// Records what the shell asks of the main window.
class RecordingHost : public marvane::ShellHost
{
public:
    void SetResourceImages(const QString &resourceFile, const QString &styleName) override
    {
        themes.append(resourceFile + QLatin1Char('|') + styleName);
    }
    void MnuDefultShown() override { ++defaultShownCalls; }

    QStringList themes;
    int defaultShownCalls = 0;
};

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override { shell.BuildShell(); }

    // Shows the window at a fixed size, active, with its layout settled.
    void show()
    {
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents();
    }

    marvane::CommandRegistry &commands() { return shell.commands(); }

    testsupport::TempDataFolder folder; // first: the shell reads the data folder
    QMainWindow window;
    RecordingHost host;
    marvane::MDockableGeneral shell{window, &host};
};

} // namespace shelltest
