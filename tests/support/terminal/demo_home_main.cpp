// marvane-demo-home <folder> <address:port> <accounts file>: writes the demo's data folder for
// the terminal (see demo_home.h). The credential key is the user's own, as the terminal's.

#include "terminal/app/terminal.h"
#include "terminal/shell/services.h"
#include "tests/support/terminal/demo_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Nothing is shown: the terminal's context only lends its server list.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const qsizetype colon = args.value(1).lastIndexOf(u':');
    bool portOk = false;
    const uint port = colon > 0 ? args.value(1).mid(colon + 1).toUInt(&portOk) : 0;
    if (args.size() != 3 || !portOk || port == 0 || port > 65535) {
        err << "usage: marvane-demo-home <folder> <address:port> <accounts file>\n";
        return 2;
    }
    QString error;
    const auto accounts = testsupport::readDemoAccounts(args[2], error);
    const QString folder = QDir(args[0]).absolutePath();
    if (!accounts ||
        !testsupport::writeDemoFolder(folder, args[1].left(colon), quint16(port), QCoreApplication::applicationDirPath(),
                                      error)) {
        err << error << "\n";
        return 1;
    }
    qputenv("MARVANE_HOME", QFile::encodeName(folder));
    marvane::Terminal terminal(platform::Runtime::system(), std::make_shared<const platform::CredentialProtector>(),
                               marvane::Services::system());
    // The operator's saved accounts (added with "Save Account Info") outlive the demo's restarts.
    if (!testsupport::writeFirstDemoAccounts(terminal, *accounts))
        QTextStream(stdout) << "Saved accounts kept: " << terminal.state().SavedAccountsPath << "\n";
    return 0;
}
