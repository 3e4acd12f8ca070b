#include "tests/support/terminal/gallery.h"

#include "terminal/shell/theme.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Widgets take the application's look when they are made, so the program's theme is applied
// before the first test of any program that draws pictures.
class ThemeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            marvane::applyDarkTheme(*app);
    }
};

[[maybe_unused]] const auto *const themeEnvironment = ::testing::AddGlobalTestEnvironment(new ThemeEnvironment);

} // namespace

QString galleryFolder()
{
    const QString folder = QStringLiteral(MARVANE_GALLERY_DIR "/") + QGuiApplication::platformName();
    QDir().mkpath(folder);
    return folder;
}

QString saveToGallery(QWidget &widget, const QString &name)
{
    widget.ensurePolished();
    if (!widget.testAttribute(Qt::WA_WState_Created))
        widget.adjustSize();
    const QString path = galleryFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

} // namespace testsupport
