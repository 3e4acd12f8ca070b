/*
 * Keeps a loaded text and the start offset of each of its pieces. load records one start after
 * every delimiter occurrence, piece slices between neighbouring starts, and setDelimiter reruns
 * load on the kept text.
 */
#include "general/text_splitter.h"

#include "platform/fault.h"

namespace qdg {

TextSplitter::TextSplitter(QString delimiter) : m_delimiter(std::move(delimiter)) {}

void TextSplitter::setDelimiter(const QString &delimiter)
{
    // The reload happens only when starts exist, so changing the delimiter of a cleared or never
    // loaded splitter leaves it with no pieces rather than one empty piece.
    m_delimiter = delimiter;
    if (!m_starts.isEmpty())
        load(QString(m_text));
}

void TextSplitter::load(const QString &text)
{
    m_text = text;
    m_starts.clear();
    m_starts.append(0);
    if (m_delimiter.isEmpty())
        return;
    qsizetype at = 0;
    // The search resumes after each delimiter, so "a,,b" split at "," gives starts 0, 2 and 3:
    // pieces "a", "" and "b".
    while ((at = m_text.indexOf(m_delimiter, at)) >= 0) {
        at += m_delimiter.size();
        m_starts.append(at);
    }
}

void TextSplitter::clear()
{
    m_text.clear();
    m_starts.clear();
}

QString TextSplitter::piece(qsizetype index) const
{
    if (index < 1 || index > count())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("piece %1 of %2").arg(index).arg(count()));
    const qsizetype start = m_starts[index - 1];
    // Every piece but the last stops just before the delimiter that opened the next start; the
    // last runs to the end of the text.
    const qsizetype end = index < count() ? m_starts[index] - m_delimiter.size() : m_text.size();
    return m_text.sliced(start, end - start);
}

} // namespace qdg
