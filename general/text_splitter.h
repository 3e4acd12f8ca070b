#pragma once
// Splits a text at a delimiter into pieces read by 1-based index. The piece after the last
// delimiter is always present (empty when the text ends with the delimiter), so a loaded text
// has at least one piece. Pieces are kept as positions and copied out only when read.

#include <QList>
#include <QString>

namespace qdg {

class TextSplitter
{
public:
    explicit TextSplitter(QString delimiter = QString());

    QString delimiter() const { return m_delimiter; }
    void setDelimiter(const QString &delimiter);

    // Loads a text; an empty delimiter leaves the whole text as one piece.
    void load(const QString &text);
    // Forgets the loaded text: no pieces.
    void clear();

    qsizetype count() const { return m_starts.size(); }
    // Piece index, counted from 1. Throws platform::Fault (Subscript) outside 1 to count().
    QString piece(qsizetype index) const;

private:
    QString m_delimiter;
    QString m_text;
    QList<qsizetype> m_starts; // start of each piece; a piece ends where the next delimiter is
};

} // namespace qdg
