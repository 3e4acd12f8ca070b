// marvane-default-layout <file>: builds the main window's shell on a window of the terminal's
// usual size and writes its layout as the two-line layout file that the reset command reads.

#include "platform/files.h"
#include "terminal/app/shell.h"
#include "terminal/shell/theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: marvane-default-layout <file>\n");
        return 2;
    }
    marvane::applyDarkTheme(app);
    const QString target = QString::fromLocal8Bit(argv[1]);

    QMainWindow window;
    marvane::MDockableGeneral shell(window, nullptr);
    shell.BuildShell();
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    QDir().mkpath(QFileInfo(target).absolutePath());
    platform::writeTextLines(target, shell.layoutLines());
    return 0;
}
