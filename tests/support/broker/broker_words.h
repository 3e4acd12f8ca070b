#pragma once
// Splitting the broker's text lines (data records and cues) into words: words are separated by
// blanks, and a double-quoted stretch inside a word may hold blanks ("a b", name="a b"); the
// quotes themselves are dropped, so "" is the empty word.

#include <QString>
#include <QStringList>

namespace testsupport {

// The words of a line; false (error set) for a quote that is not closed.
bool splitBrokerWords(QStringView line, QStringList &words, QString &error);

// A word written back so that splitBrokerWords reads it as it is.
QString quoteBrokerWord(const QString &word);

} // namespace testsupport
