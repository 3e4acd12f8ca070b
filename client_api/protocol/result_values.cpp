/*
 * Holds a copy of an answer's values with a number of empty texts appended, and reads position k
 * (from 1) at index k-1. Every typed reader goes through text, so all bounds checks and faults
 * happen in one place.
 */
#include "client_api/protocol/result_values.h"

#include "platform/fault.h"
#include "platform/numbers.h"

namespace orbiton {

ResultValues::ResultValues(const QStringList &values) : ResultValues(values, 1) {}

ResultValues::ResultValues(const QStringList &values, qsizetype padding) : m_values(values), m_padding(padding)
{
    for (qsizetype i = 0; i < padding; ++i)
        m_values.append(QString());
}

ResultValues ResultValues::exact(const QStringList &values)
{
    return ResultValues(values, 0);
}

void ResultValues::extendTo(qsizetype n)
{
    // It only grows the list; a list already n long or longer keeps all its values.
    if (m_values.size() < n)
        m_values.resize(n);
}

const QString &ResultValues::text(qsizetype k) const
{
    // The bound is the padded size, but the message reports the count without the padding. With
    // three values and one pad, k=4 returns an empty text and k=5 raises a fault naming 3.
    if (k < 1 || k > m_values.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("The answer has no value %1: it holds %2").arg(k).arg(m_values.size() - m_padding));
    return m_values[k - 1];
}

double ResultValues::number(qsizetype k) const { return platform::leadingNumber(text(k)); }
qint32 ResultValues::int32(qsizetype k) const { return platform::roundToInt32(number(k)); }
qint16 ResultValues::int16(qsizetype k) const { return platform::roundToInt16(number(k)); }
bool ResultValues::isOne(qsizetype k) const { return number(k) == 1.0; }
bool ResultValues::strictFlag(qsizetype k) const { return platform::toDouble(text(k)) == 1.0; }
kestro::OperationTypeEnum ResultValues::side(qsizetype k) const { return kestro::OperationTypeEnum(int32(k)); }
qint32 ResultValues::strictInt32(qsizetype k) const { return platform::toInt32(text(k)); }

} // namespace orbiton
