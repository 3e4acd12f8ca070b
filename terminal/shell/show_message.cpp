/*
 * Opens the operator's message window. Every path ends in the window overload. The two window-less
 * overloads always pass it a fresh empty pointer, so each of their calls opens a new window. The
 * const-title overload copies the title first, so the caller's text stays as it was.
 */
#include "terminal/shell/show_message.h"

#include "platform/variants.h"
#include "terminal/shell/frm_msg_box.h"

namespace marvane {

namespace {
constexpr int MessageIcon = 2;
}

void ShowMessage(const QVariant &message, QString &title, bool)
{
    // The window stays above all others whatever topmost says.
    if (title == DefaultMessageTitle)
        title = QStringLiteral("Alert");
    // Starts null, so the overload below always makes a new window that nothing here keeps.
    QPointer<frmMsgBox> window;
    ShowMessage(window, message, title);
}

void ShowMessage(QPointer<frmMsgBox> &window, const QVariant &message, const QString &title)
{
    if (!window) {
        window = new frmMsgBox; // deletes itself when closed
        // Once the window is deleted, the caller's QPointer turns null, so the next call opens a
        // new window.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->MessageBox(platform::variantText(message),
                       title == DefaultMessageTitle ? QStringLiteral("Alert") : title, MessageIcon,
                       QStringLiteral("OK"), platform::nullVariant(), true);
}

void ShowMessage(const QVariant &message, const QString &title, bool topmost)
{
    // A copy, because the overload it calls rewrites "##DEF##" to "Alert" in its argument.
    QString shown = title;
    ShowMessage(message, shown, topmost);
}

} // namespace marvane
