// The terminal program: the application object, the dark theme and one terminal context.

#include "terminal/app/terminal.h"
#include "terminal/sessions/message_notifier.h"
#include "terminal/sessions/orbiton_client_api.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/fault_trap.h"
#include "terminal/shell/services.h"
#include "terminal/shell/theme.h"

#include <QApplication>

int main(int argc, char **argv)
{
    marvane::TrappingApplication app(argc, argv);
    // The names under which the libraries keep their settings.
    QApplication::setApplicationName(QStringLiteral("Marvane"));
    QApplication::setOrganizationName(QStringLiteral("Marvane"));
    marvane::applyDarkTheme(app);

    platform::Runtime runtime = platform::Runtime::system();
    // The client API's messages appear in the terminal's own message window.
    runtime.notify = marvane::messageWindowNotifier();
    // Every account session gets a real API object over the terminal's runtime.
    marvane::Terminal terminal(std::move(runtime), std::make_shared<const platform::CredentialProtector>(),
                               marvane::Services::system(), marvane::orbitonClientApiFactory());
    // A fault that reaches the event loop is journalled; the program goes on.
    app.setFaultReport(terminal.faultReport());
    marvane::Main(terminal);
    return app.exec();
}
