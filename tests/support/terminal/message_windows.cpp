#include "tests/support/terminal/message_windows.h"

#include "terminal/shell/frm_msg_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

namespace testsupport {

QList<marvane::frmMsgBox *> openMessageWindows()
{
    // A refusal's message waits for the end of what the terminal is handling: it opens first.
    QCoreApplication::sendPostedEvents();
    QList<marvane::frmMsgBox *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<marvane::frmMsgBox *>(w); box && box->isVisible())
            found << box;
    }
    return found;
}

QStringList openMessages()
{
    QStringList texts;
    for (marvane::frmMsgBox *box : openMessageWindows())
        texts << box->lblMsg().text();
    return texts;
}

void closeMessages()
{
    for (marvane::frmMsgBox *box : openMessageWindows())
        box->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
