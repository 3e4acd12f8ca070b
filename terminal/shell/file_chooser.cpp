/*
 * Passes each open or save request straight to the platform's static file dialogs, which block
 * until the operator picks a file or cancels.
 */
#include "terminal/shell/file_chooser.h"

#include <QFileDialog>

namespace marvane {

QString DialogFileChooser::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                        const QString &filter)
{
    // An empty string comes back when the operator cancels the dialog.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DialogFileChooser::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                        const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

} // namespace marvane
