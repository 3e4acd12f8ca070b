// Pictures of the main window's shell with empty panes, in both interfaces.

#include "shell_fixture.h"

#include "terminal/app/dockable.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/shell/theme.h"
#include "tests/support/terminal/gallery.h"

#include <QImage>

using shelltest::ShellTest;

TEST_F(ShellTest, Gallery)
{
    marvane::applyDarkTheme(*qApp);
    show();
    const auto picture = [this](const char *name) {
        QApplication::processEvents();
        const QString path = testsupport::saveToGallery(window, QString::fromLatin1(name));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QImage(path).size(), window.size());
    };
    picture("shell-ribbon");
    shell.dockable()->RibbonBar->setCurrentTab(1); // the View tab with the split button
    picture("shell-ribbon-view");
    shell.SwitchToSimpleInterface();
    picture("shell-simple");
}
