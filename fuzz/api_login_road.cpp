// The API object's login and load road fed with arbitrary answers: a logged-on API object gets
// the answers of its requests (variables with the version gate, privileges, symbols, clients,
// accounts, complement data, summaries, positions, orders) in any shape. A malformed answer may
// only fault back into the session, which drops the connection and logs in again; nothing may
// crash and no fault may come from the version gate.
//
// Input: answers separated by 0xFF bytes. In each, an even first byte makes a one-row answer of
// the rest (values separated by line feeds); an odd one a row answer (rows separated by line
// feeds, cells by tabs).

#include "client_api/facade/client_api.h"
#include "fuzz/loop_runtime.h"
#include "general/low_level_tokens.h"
#include "general/protocol.h"
#include "platform/fault.h"
#include "trading/infrastructure/tokens.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

QString message(const kestro::CTokens &tokens, qint16 token, const QStringList &params)
{
    QString text = tokens.TokenDescription(token) + QStringLiteral("s?<");
    for (const QString &p : params)
        text += QStringLiteral("G)_") + p;
    return text + QStringLiteral("+3!");
}

// A row answer as the server frames it: the count, then one message per row.
QString rowsAnswer(const kestro::CTokens &tokens, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString out = message(tokens, qdg::RESULT_COUNT_TOKEN, {QString::number(lines.size())});
    for (qsizetype i = 0; i < lines.size(); ++i) {
        qdg::CRow row;
        for (const QString &cell : lines[i].split(QLatin1Char('\t'))) {
            try {
                row.AddCell(cell);
            } catch (const platform::Fault &) {
                // a cell holding the cell delimiter stays out
            }
        }
        out += message(tokens, qdg::RESULT_TOKEN, {QString::number(i + 1), row.RowVal().toString()});
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::LoopConnection *connection = nullptr;
    const kestro::CTokens tokens;
    platform::Runtime runtime = fuzzsupport::loopRuntime(connection);
    runtime.notify = [](const QString &, const QString &) {};
    orbiton::COrbitonClientAPI api(runtime);
    api.SetLoginInfo(QStringLiteral("alice"), QStringLiteral("s3cret"), QStringLiteral("127.0.0.1"), 4401);
    const auto logIn = [&] {
        if (connection->state() != platform::StateConnected)
            connection->connectTo(QString(), 0);
        connection->deliver(message(tokens, qdg::RESULT_TOKEN, {"OK", "7", "12", "0"}));
    };
    api.Login();
    logIn();

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &record : input.split(char(0xFF))) {
        if (record.isEmpty())
            continue;
        const QString text = QString::fromLatin1(record.mid(1));
        try {
            if (record[0] % 2 == 0)
                connection->deliver(message(tokens, qdg::RESULT_TOKEN, text.split(QLatin1Char('\n'))));
            else
                connection->deliver(rowsAnswer(tokens, text));
        } catch (const platform::Fault &) {
            // the only kind of failure that may leave the session
        }
        if (!api.LogedOn()) {
            api.Login(); // also after the version gate or an empty accounts answer ended it
            logIn();
        }
    }
    return 0;
}
