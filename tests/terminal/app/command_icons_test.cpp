// Command pictures: files found whatever their letter case, .ico and .png both used, and a
// drawn picture where the files are missing or broken.

#include "terminal/app/command_icons.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_toolbars.h"
#include "tests/support/temp_data_folder.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

void writePicture(const testsupport::TempDataFolder &folder, const QString &name, QSize size, QColor colour,
                  const char *format)
{
    const QString path = folder.filePath(QStringLiteral("Images And Icons/MARVANE/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

QRgb centre(const QIcon &icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(CommandIcons, FilesInAnyCaseWithDrawnPicturesForTheRest)
{
    testsupport::TempDataFolder folder;
    writePicture(folder, QStringLiteral("piclogon.PNG"), QSize(32, 32), Qt::red, "PNG");         // 100029's image
    writePicture(folder, QStringLiteral("PicAbout.ico"), QSize(16, 16), Qt::blue, "ICO");        // 100010's icon
    writePicture(folder, QStringLiteral("PicResetInterface.ico"), QSize(16, 16), Qt::blue, "ICO");
    writePicture(folder, QStringLiteral("PicResetInterface.png"), QSize(32, 32), Qt::red, "PNG");
    folder.write(QStringLiteral("Images And Icons/MARVANE/PicHelp.ico"), "not a picture");

    QMainWindow window;
    MDockableGeneral shell(window, nullptr);
    shell.BuildShell();
    const CommandRegistry &commands = shell.commands();

    EXPECT_EQ(centre(commands.icon(100029), 32), QColor(Qt::red).rgb());
    EXPECT_EQ(centre(commands.icon(100010), 16), QColor(Qt::blue).rgb());
    // Both files of one identifier: each size from its own file.
    EXPECT_EQ(centre(commands.icon(100027), 16), QColor(Qt::blue).rgb());
    EXPECT_EQ(centre(commands.icon(100027), 32), QColor(Qt::red).rgb());

    // A broken file is skipped and a missing one leaves the drawn picture.
    const QList<QSize> drawn = drawnCommandIcon(100009).availableSizes();
    ASSERT_FALSE(drawn.isEmpty());
    for (int id : {100009, 100042, 5001}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(commands.icon(id).availableSizes(), drawn);
    }

    // Controls show the pictures.
    for (const QAction *control : shell.toolBar()->LoginToolbar->actions()) {
        if (CommandRegistry::commandId(control) == 100029) {
            EXPECT_EQ(centre(control->icon(), 32), QColor(Qt::red).rgb());
        }
    }
    EXPECT_FALSE(AddCommandImage(shell.commands(), folder.filePath(QStringLiteral("nowhere.png")), 100029));
}
