#pragma once
// The start-up module's shared ways of telling the operator something: the message window,
// the sounds, and the look-up of a command-bar control whose state a caller sets.

#include <QString>
#include <QVariant>

class QAction;

namespace marvane {

class Terminal;

// The title the callers pass for the usual caption; it shows as "Alert".
inline const QString DefaultMessageTitle = QStringLiteral("##DEF##");

// Opens a new message window with the message as text, the title, the message icon (2) and one
// "OK" button, and returns at once; nothing keeps the window, which closes itself when
// answered. A title of "##DEF##" becomes "Alert", in the caller's variable too.
void ShowMessage(const QVariant &message, QString &title, bool topmost = true);
void ShowMessage(const QVariant &message, const QString &title = DefaultMessageTitle, bool topmost = true);

// Plays the wave file only while the accounts window's SoundTime is set, and always clears
// it: at most one sound is heard per tick of that window's timer. A relative or backslash
// name ("\\sounds\\OrderOk.wav") lies in the data folder, found whatever its letter case.
void PlaySound(Terminal &terminal, const QString &file);

// The control of command controlId on the main window's command bars: in the context menu
// barId, else in the command bar barId, else in any command bar (sub-menus included); nullptr
// when none. A failure on the way shows its description in the platform's message box and
// answers what was found so far.
QAction *FindMenuControl(Terminal &terminal, qint32 barId, qint32 controlId);

} // namespace marvane
