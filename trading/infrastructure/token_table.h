#pragma once
// The protocol token table: for every id of TokensEnum its name, its label for log lines and its
// wire string. The table is built once and never changes; every protocol object reads it.

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <span>

namespace kestro {

struct TokenInfo
{
    qint32 id;
    const char *name;  // the TokensEnum name
    const char *label; // short English text for log lines
};

class TokenTable
{
public:
    static constexpr qint32 Size = 351; // indexes 0 to 350

    static const TokenTable &instance();

    // All 201 ids in id order.
    static std::span<const TokenInfo> catalog();

    // The wire string of an index from 0 to 350 (empty for an index that is no id);
    // a Subscript fault for any other number.
    QString wireString(qint32 id) const;
    // The label of an id; "UNDEFINED" for id 0, for 275 and for every number that is no id.
    QString label(qint32 id) const;
    // The id whose wire string equals text exactly (id 0 excluded); 0 when there is none.
    qint32 idOfWireString(QStringView text) const;

private:
    TokenTable();

    std::array<QString, Size> m_wire;
    std::array<QString, Size> m_label;
    QHash<QString, qint32> m_idByWire;
};

} // namespace kestro
