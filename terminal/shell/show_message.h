#pragma once
// The message window the terminal opens to tell the operator something, and leaves open.

#include <QPointer>
#include <QString>
#include <QVariant>

namespace marvane {

class frmMsgBox;

// The title the callers pass for the usual caption; it shows as "Alert".
inline const QString DefaultMessageTitle = QStringLiteral("##DEF##");

// Opens a new message window with the message as text, the title, the message icon (2) and one
// "OK" button, and returns at once; nothing keeps the window, which closes itself when
// answered. A title of "##DEF##" becomes "Alert", in the caller's variable too.
void ShowMessage(const QVariant &message, QString &title, bool topmost = true);
void ShowMessage(const QVariant &message, const QString &title = DefaultMessageTitle, bool topmost = true);
// The same in `window` while it is open: its text replaced, laid out again and raised; else in
// a new window, which `window` then follows until it closes.
void ShowMessage(QPointer<frmMsgBox> &window, const QVariant &message, const QString &title = DefaultMessageTitle);

} // namespace marvane
