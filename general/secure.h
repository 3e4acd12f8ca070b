#pragma once
// The message's text coder. Every text that a message puts on the wire passes through Code,
// which leaves it unchanged: the wire carries exactly the built text.

#include <QString>

namespace qdg {

class CSecure
{
public:
    QString Code(const QString &str) const { return str; }
    QString DeCode(const QString &str) const { return str; }

private:
    // For each character of text found in fromList, the first occurrence of it at or after the
    // same position of a working copy becomes the matching character of toList.
    static QString SecureTranslate(const QString &text, const QString &fromList, const QString &toList);
    // Character i of text, counted from 1; empty outside the text.
    static QString SecureChar(const QString &text, qsizetype i);
};

} // namespace qdg
