#pragma once
// The values of a one-row answer, a pushed message or a row, read by position (from 1) and
// converted leniently: a number is the one the text starts with, rounded halves to even where a
// whole number is wanted. An answer's list holds one empty text past its last value, so an
// answer may leave out the last value of its layout; an exact list (pushes, rows) has none.
// Reading past the list raises platform::Fault (Subscript).

#include "trading/infrastructure/trading_enums.h"

#include <QString>
#include <QStringList>

namespace orbiton {

class ResultValues
{
public:
    explicit ResultValues(const QStringList &values);
    // The values as they are, with no empty text added.
    static ResultValues exact(const QStringList &values);

    qsizetype count() const { return m_values.size(); } // with any empty text added
    // Makes values up to n readable as empty texts.
    void extendTo(qsizetype n);

    const QString &text(qsizetype k) const;            // T: the text itself
    double number(qsizetype k) const;                  // N: the leading number, 0 without one
    qint32 int32(qsizetype k) const;                   // L: N as 32 bits; Overflow outside
    qint16 int16(qsizetype k) const;                   // I: N as 16 bits; Overflow outside
    bool isOne(qsizetype k) const;                     // B: N equal to 1
    bool strictFlag(qsizetype k) const;                // F: the strict number equal to 1
    kestro::OperationTypeEnum side(qsizetype k) const; // L read as a side
    qint32 strictInt32(qsizetype k) const;              // the whole text as 32 bits, else a fault

private:
    ResultValues(const QStringList &values, qsizetype padding);

    QStringList m_values;
    qsizetype m_padding = 1;
};

} // namespace orbiton
