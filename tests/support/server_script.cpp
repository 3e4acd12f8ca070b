/*
 * Turns script text into ScriptSteps, one per non-blank, non-comment line, and checks received
 * messages against Expect steps. Parsing stops at the first bad line, leaving only an error with
 * its line number and no steps; token names are resolved through tokenIdOfName, and send-rows
 * lines get their drop list checked and their cell separators converted.
 */
#include "tests/support/server_script.h"

#include "general/framing.h"
#include "tests/support/token_names.h"

namespace testsupport {

namespace {

// Words split at blanks; a word in double quotes may hold blanks.
QStringList words(QStringView line, QString &error)
{
    // Example: send T "a b" "" gives send, T, a b and an empty word; text right after a closing
    // quote starts a new word.
    QStringList out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        if (line[i] == u'"') {
            const qsizetype end = line.indexOf(u'"', i + 1);
            if (end < 0) {
                error = QStringLiteral("unterminated quote");
                return {};
            }
            out.append(line.sliced(i + 1, end - i - 1).toString());
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !line[end].isSpace())
            ++end;
        out.append(line.sliced(i, end - i).toString());
        i = end;
    }
    return out;
}

// \xNN stands for one byte; everything else is taken as it is.
QString unescapeRaw(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound needs both hex digits inside the text; a backslash with bad or missing digits
        // is copied unchanged.
        if (text[i] == u'\\' && i + 3 < text.size() && text[i + 1] == u'x') {
            bool ok = false;
            const int byte = text.sliced(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(byte);
                // Together with the loop's own increment this skips all four characters of the
                // escape.
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

ServerScript ServerScript::parse(const QString &text, const qdg::ITokens &tokens)
{
    ServerScript script;
    const QStringList lines = text.split(u'\n');
    for (int n = 1; n <= lines.size(); ++n) {
        const QString line = lines[n - 1].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Clearing steps makes the error the only result, so a caller never plays part of a bad
        // script.
        const auto fail = [&](const QString &why) {
            script.error = QStringLiteral("line %1: %2: %3").arg(n).arg(why, line);
            script.steps.clear();
            return script;
        };
        ScriptStep step;
        step.line = n;
        step.text = line;
        const QString command = line.section(u' ', 0, 0);
        // Checked on the first space-separated word only, so anything written after close is
        // ignored.
        if (command == QLatin1String("close")) {
            script.steps.append(step);
            continue;
        }
        if (command == QLatin1String("send-raw")) {
            step.kind = ScriptStep::Kind::SendRaw;
            // Bypasses word splitting, so quotes and inner blanks reach the step unchanged; only
            // the ends are trimmed.
            step.params = {unescapeRaw(QStringView(line).sliced(command.size()).trimmed())};
            script.steps.append(step);
            continue;
        }
        QString error;
        QStringList parts = words(line, error);
        if (!error.isEmpty())
            return fail(error);
        if (command == QLatin1String("expect"))
            step.kind = ScriptStep::Kind::Expect;
        else if (command == QLatin1String("send"))
            step.kind = ScriptStep::Kind::Send;
        else if (command == QLatin1String("send-rows"))
            step.kind = ScriptStep::Kind::SendRows;
        else
            return fail(QStringLiteral("unknown command"));
        // parts[0] is the command itself, so the token is parts[1].
        if (parts.size() < 2)
            return fail(QStringLiteral("a token is missing"));
        const std::optional<qint16> token = tokenIdOfName(parts[1], tokens);
        if (!token)
            return fail(QStringLiteral("unknown token \"%1\"").arg(parts[1]));
        step.token = *token;
        step.params = parts.mid(2);
        if (step.kind == ScriptStep::Kind::SendRows) {
            const qsizetype dropAt = step.params.indexOf(QStringLiteral("drop"));
            // Example: send-rows T a b c drop 2 keeps rows a, b, c with drop [2]; drop 4 fails,
            // since only rows 1 to dropAt exist.
            if (dropAt >= 0) {
                for (const QString &number : step.params.mid(dropAt + 1)) {
                    bool ok = false;
                    const int row = number.toInt(&ok);
                    if (!ok || row < 1 || row > dropAt)
                        return fail(QStringLiteral("no row \"%1\" to drop").arg(number));
                    step.drop.append(row);
                }
                step.params = step.params.mid(0, dropAt);
            }
            // Done after the drop split, so "|" becomes the framing cell delimiter in row texts
            // only.
            for (QString &row : step.params)
                row.replace(QStringLiteral("|"), qdg::framing::CellDelimiter.toString());
        }
        script.steps.append(step);
    }
    return script;
}

bool matches(const ScriptStep &expect, qint16 token, const QStringList &params)
{
    // A count mismatch fails at once, so one "*" never stands for several parameters or for none.
    if (token != expect.token || params.size() != expect.params.size())
        return false;
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (expect.params[i] != QLatin1String("*") && expect.params[i] != params[i])
            return false;
    }
    return true;
}

} // namespace testsupport
