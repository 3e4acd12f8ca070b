#include "terminal/sessions/general_messages.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/variants.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/frm_msg_box.h"

#include <exception>

namespace marvane {

namespace {
constexpr int MessageIcon = 2;
}

void ShowMessage(const QVariant &message, QString &title, bool topmost)
{
    if (title == DefaultMessageTitle)
        title = QStringLiteral("Alert");
    auto *window = new frmMsgBox; // deletes itself when closed
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->MessageBox(platform::variantText(message), title, MessageIcon, QStringLiteral("OK"),
                       platform::nullVariant(), topmost);
}

void ShowMessage(const QVariant &message, const QString &title, bool topmost)
{
    QString shown = title;
    ShowMessage(message, shown, topmost);
}

void PlaySound(Terminal &terminal, const QString &file)
{
    frmMain &accounts = terminal.frmMain();
    if (accounts.SoundTime && terminal.services().sounds)
        terminal.services().sounds->play(platform::localFilePath(file));
    accounts.SoundTime = false;
}

QAction *FindMenuControl(Terminal &terminal, qint32 barId, qint32 controlId)
{
    QAction *result = nullptr;
    try {
        result = terminal.mainWindow().shell().commands().findControl(barId, controlId);
    } catch (const platform::Fault &fault) {
        terminal.services().messenger->inform(fault.message(), QString());
    } catch (const std::exception &error) {
        terminal.services().messenger->inform(QString::fromLocal8Bit(error.what()), QString());
    }
    return result;
}

} // namespace marvane
