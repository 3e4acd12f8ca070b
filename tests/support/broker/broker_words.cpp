#include "tests/support/broker/broker_words.h"

#include <algorithm>

namespace testsupport {

bool splitBrokerWords(QStringView line, QStringList &words, QString &error)
{
    words.clear();
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        while (i < line.size() && !line[i].isSpace()) {
            if (line[i] != u'"') {
                word += line[i++];
                continue;
            }
            const qsizetype end = line.indexOf(u'"', i + 1);
            if (end < 0) {
                error = QStringLiteral("a quote is not closed");
                return false;
            }
            word += line.sliced(i + 1, end - i - 1);
            i = end + 1;
        }
        words.append(word);
    }
    return true;
}

QString quoteBrokerWord(const QString &word)
{
    // Every request's words pass here for the transcript: a blank is looked for as the reader
    // finds one, with no pattern made per word.
    const auto needsQuotes = [](QChar c) { return c == u'"' || c.isSpace(); };
    if (!word.isEmpty() && std::none_of(word.cbegin(), word.cend(), needsQuotes))
        return word;
    return u'"' + word + u'"';
}

} // namespace testsupport
