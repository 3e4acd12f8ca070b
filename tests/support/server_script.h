#pragma once
// The plain-text script a test trading server plays, one step a line:
//
//   expect <token> <param>...      wait for a client message; "*" matches any one parameter
//   send <token> <param>...        send a response
//   send-rows <token> <row>... [drop <n>...]
//                                  a multi-row result: the count, then one <token> message per
//                                  row (row number, row text); "|" in a row separates cells;
//                                  the rows listed after "drop" are lost on the first sending,
//                                  a repeat of a neighbouring row taking their place (so the
//                                  client still gets as many row messages as announced)
//   send-raw <text>                send the rest of the line as it is; \xNN is one byte
//   close                          close the client's connection
//
// Tokens are names (LOGIN_TOKEN, a table's public description) or numbers. A parameter with
// blanks is written in double quotes; "" is the empty text. Blank lines and lines starting with
// "#" are skipped.

#include "general/itokens.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ScriptStep
{
    enum class Kind { Expect, Send, SendRows, SendRaw, Close };

    int line = 0; // counted from 1
    Kind kind = Kind::Close;
    qint16 token = 0;
    QStringList params; // parameters, or the row texts of SendRows
    QList<int> drop;    // SendRows: row numbers lost on the first sending
    QString text;       // the line as written
};

struct ServerScript
{
    QList<ScriptStep> steps;
    QString error; // the first syntax error, with its line number; empty when the script is sound

    static ServerScript parse(const QString &text, const qdg::ITokens &tokens);
};

// True when a received message (token and parameters) is what an Expect step asks for.
bool matches(const ScriptStep &expect, qint16 token, const QStringList &params);

} // namespace testsupport
