/*
 * Builds the production set of outside services, one shared object each, and leaves recording
 * fakes to tests.
 */
#include "terminal/shell/services.h"

#include "terminal/shell/file_chooser.h"
#include "terminal/shell/modal_messenger.h"
#include "terminal/shell/program_terminator.h"
#include "terminal/shell/sound_player.h"
#include "terminal/shell/url_opener.h"

namespace marvane {

Services Services::system()
{
    // The braces fill the fields in declaration order: sounds, messenger, urls, terminator, files.
    return Services{
        std::make_shared<QtSoundPlayer>(),
        std::make_shared<QtModalMessenger>(),
        std::make_shared<DesktopUrlOpener>(),
        std::make_shared<ImmediateTerminator>(),
        std::make_shared<DialogFileChooser>(),
    };
}

} // namespace marvane
