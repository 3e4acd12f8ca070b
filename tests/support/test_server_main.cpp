// marvane-test-server: a trading server on the loopback interface, for trying a client by hand
// and for scale runs. It plays a server script, or serves as a simulated broker from a data file.

#include "tests/support/broker/broker_generate.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/test_trading_server.h"
#include "tests/support/token_names.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

// Hands every complete line of standard input to onLine; at its end it stops reading and the
// program goes on.
class StdinLines
{
public:
    // The notifier watches standard input, and each activation reads once.
    explicit StdinLines(std::function<void(const QString &)> onLine)
        : m_onLine(std::move(onLine)), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { read(); });
    }

private:
    void read()
    {
        char chunk[4096];
        // One read takes at most 4096 bytes, so a long burst of input is handled over several
        // activations.
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // End of input or a read error disables the notifier, so it never fires again; the server
        // keeps running.
        if (n <= 0) {
            m_notifier.setEnabled(false);
            return;
        }
        m_pending.append(chunk, n);
        qsizetype end;
        // A partial line stays in m_pending until its newline arrives: "push a\nclo" hands on
        // "push a" and keeps "clo".
        while ((end = m_pending.indexOf('\n')) >= 0) {
            // Trimming removes a "\r" from CRLF input; lines that are blank after trimming are
            // skipped.
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (!line.isEmpty())
                m_onLine(line);
        }
    }

    std::function<void(const QString &)> m_onLine;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

// The positional arguments are the size words. Bad words exit with 2 and the error on stderr;
// otherwise the data file text goes to stdout.
int generate(const QStringList &words)
{
    QString error;
    const auto options = testsupport::BrokerGenerateOptions::fromWords(words, error);
    if (!options) {
        QTextStream(stderr) << error << "\n";
        return 2;
    }
    QTextStream(stdout) << testsupport::generateBrokerData(*options);
    return 0;
}

// Exit codes: 2 when the data file cannot be read, 0 after --check prints the summary, 1 when the
// port cannot be taken. Otherwise the event loop runs and its code is returned.
int serveBroker(QCoreApplication &app, const QString &path, bool checkOnly, quint16 port, bool verbose)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    testsupport::BrokerDataResult read = testsupport::readBrokerDataFile(path);
    if (!read.data) {
        err << read.error << Qt::endl;
        return 2;
    }
    if (checkOnly) {
        out << read.data->summary() << Qt::endl;
        return 0;
    }
    testsupport::SimulatedBroker broker(std::move(*read.data));
    if (!broker.listen(port)) {
        err << "cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    // broker.port() reports the port the system picked when 0 was asked for.
    out << "listening on 127.0.0.1:" << broker.port() << Qt::endl;
    if (verbose)
        broker.TranscriptLine.connect([&out](const QString &line) { out << line << Qt::endl; });
    // cues must stay alive while the loop runs: it is a local, so its notifier ends with this
    // function. Refused cues print their error on stderr, and non-empty answers print on stdout.
    StdinLines cues([&](const QString &line) {
        QString error;
        QString answer;
        if (!broker.cue(line, error, answer))
            err << error << Qt::endl;
        else if (!answer.isEmpty())
            out << answer << Qt::endl;
    });
    return app.exec();
}

} // namespace

// The modes are chosen in this order: --generate, then --broker or --check, then a script. Exit
// code 2 means bad usage or unreadable input, and 1 means the port could not be taken.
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
        "application token <id> travels as the text APP<id>.\n"
        "\n"
        "With --broker <data file> it serves as a simulated broker instead, speaking the trading\n"
        "library's tokens to many clients at once, and reads cues on its standard input:\n"
        "  push <user> <token> <param>...   push-all <token> <param>...\n"
        "  push-raw <user> <text>           close <user>\n"
        "  hostile <user> drop-after-login|stray-answer|silent-load|corrupt-load [<logins>]\n"
        "  no-rows <user> <token> [<answers>]   (the user's next requests of that token find no rows)\n"
        "  received <token> [<since-ns>]   (prints \"received <token> <count> <first-ns> <last-ns>\":\n"
        "  the requests of that token read since that CLOCK_MONOTONIC time)\n"
        "--check only reads the data file; --generate users=<n> symbols=<n> positions=<n>\n"
        "[orders=<n>] prints a data file made up for scale runs."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("broker"), QStringLiteral("Serve as a simulated broker from this data file."),
                      QStringLiteral("data file")});
    parser.addOption({QStringLiteral("check"),
                      QStringLiteral("Read the broker data file (--broker or the argument) and print what it holds.")});
    parser.addOption({QStringLiteral("generate"), QStringLiteral("Print a broker data file of the given sizes.")});
    parser.addOption({QStringLiteral("verbose"), QStringLiteral("Broker: print every request and action.")});
    parser.addOption({{QStringLiteral("p"), QStringLiteral("port")},
                      QStringLiteral("Port to listen on (0: chosen by the system)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("The script file to play."));
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // --generate is handled before the port is checked, so a bad --port does not stop it.
    if (parser.isSet(QStringLiteral("generate")))
        return generate(parser.positionalArguments());
    bool portOk = false;
    // toUInt fails on "-1" and on non-numbers; "70000" parses but fails the range check. Either
    // way the exit code is 2.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "the port must be a number from 0 to 65535\n";
        return 2;
    }
    const bool check = parser.isSet(QStringLiteral("check"));
    // --check without --broker takes the data file from the first positional argument.
    if (parser.isSet(QStringLiteral("broker")) || check) {
        const QString path = parser.isSet(QStringLiteral("broker")) ? parser.value(QStringLiteral("broker"))
                                                                    : parser.positionalArguments().value(0);
        if (path.isEmpty()) {
            err << "a broker data file is needed; see --help\n";
            return 2;
        }
        return serveBroker(app, path, check, quint16(port), parser.isSet(QStringLiteral("verbose")));
    }
    if (parser.positionalArguments().size() != 1) {
        err << "one script file is needed; see --help\n";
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
    // loadScript may raise Stopped at once, for example on an empty script, so the handler above
    // must be connected first. The single-shot exit then takes effect once app.exec is running.
    if (!server.loadScriptFile(parser.positionalArguments().constFirst())) {
        err << server.failure() << "\n";
        return 2;
    }
    const int code = app.exec();
    // The transcript is printed only after the loop ends, and the failure follows on stderr.
    for (const QString &line : server.transcript())
        out << line << "\n";
    if (!server.failure().isEmpty())
        err << server.failure() << "\n";
    return code;
}
