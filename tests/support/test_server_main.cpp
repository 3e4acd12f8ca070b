// marvane-test-server: plays a server script on the loopback interface, for trying a client by hand.

#include "tests/support/test_trading_server.h"
#include "tests/support/token_names.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("marvane-test-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loopback trading server for tests. Listens on 127.0.0.1 and plays a script of lines:\n"
        "  expect <token> <param>...   (\"*\" matches any parameter)\n"
        "  send <token> <param>...\n"
        "  send-rows <token> <row>... [drop <n>...]   (\"|\" separates cells)\n"
        "  send-raw <text>   (\\xNN is one byte)\n"
        "  close\n"
        "Tokens are low-level names (LOGIN_TOKEN, RESULT_TOKEN, ...), APP<id> or numbers;\n"
        "application token <id> travels as the text APP<id>."));
    parser.addHelpOption();
    parser.addOption({{QStringLiteral("p"), QStringLiteral("port")},
                      QStringLiteral("Port to listen on (0: chosen by the system)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("The script file to play."));
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << "one script file is needed; see --help\n";
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "the port must be a number from 0 to 65535\n";
        return 2;
    }

    testsupport::TestTradingServer server(std::make_shared<testsupport::NumberedTokens>());
    if (!server.listen(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "listening on 127.0.0.1:" << server.port() << Qt::endl;
    // A moment's grace lets the last messages leave before the sockets go.
    server.Stopped.connect([&] {
        const int code = server.failure().isEmpty() ? 0 : 1;
        QTimer::singleShot(200, &app, [code] { QCoreApplication::exit(code); });
    });
    if (!server.loadScriptFile(parser.positionalArguments().constFirst())) {
        err << server.failure() << "\n";
        return 2;
    }
    const int code = app.exec();
    for (const QString &line : server.transcript())
        out << line << "\n";
    if (!server.failure().isEmpty())
        err << server.failure() << "\n";
    return code;
}
