/*
 * Plays operator sounds through the terminal's sound service, gated by the accounts window's
 * SoundTime flag so that a burst of calls yields a single sound.
 */
#include "terminal/sessions/general_messages.h"

#include "platform/file_names.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_main.h"

namespace marvane {

void PlaySound(Terminal &terminal, const QString &file)
{
    frmMain &accounts = terminal.frmMain();
    if (accounts.SoundTime && terminal.services().sounds)
        terminal.services().sounds->play(platform::localFilePath(file));
    accounts.SoundTime = false;
}

} // namespace marvane
