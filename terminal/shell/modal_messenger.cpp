/*
 * Shows an information box with one OK button and blocks until the operator closes it.
 */
#include "terminal/shell/modal_messenger.h"

#include <QMessageBox>

namespace marvane {

void QtModalMessenger::inform(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace marvane
