#include "tests/support/terminal/gallery.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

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
