#pragma once
// The start-up module's shared ways of telling the operator something: the message window
// (terminal/shell/show_message.h), the sounds, and the look-up of a command-bar control whose
// state a caller sets (terminal/app/menu_control.h).

#include "terminal/app/menu_control.h"
#include "terminal/shell/show_message.h"

#include <QString>

namespace marvane {

class Terminal;

// Plays the wave file only while the accounts window's SoundTime is set, and always clears
// it: at most one sound is heard per tick of that window's timer. A relative or backslash
// name ("\\sounds\\OrderOk.wav") lies in the data folder, found whatever its letter case.
void PlaySound(Terminal &terminal, const QString &file);

} // namespace marvane
