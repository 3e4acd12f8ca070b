/*
 * Private character helpers of the message coder, which Code and DeCode do not use.
 */
#include "general/secure.h"

namespace qdg {

QString CSecure::SecureTranslate(const QString &text, const QString &fromList, const QString &toList)
{
    QString work = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (qsizetype j = 0; j < fromList.size(); ++j) {
            // A character with no counterpart in toList is left as it is.
            if (text[i] != fromList[j] || j >= toList.size())
                continue;
            const qsizetype at = work.indexOf(fromList[j], i);
            if (at >= 0)
                work[at] = toList[j];
        }
    }
    return work;
}

QString CSecure::SecureChar(const QString &text, qsizetype i)
{
    return i >= 1 && i <= text.size() ? QString(text[i - 1]) : QString();
}

} // namespace qdg
