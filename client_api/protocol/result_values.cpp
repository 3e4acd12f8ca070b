#include "client_api/protocol/result_values.h"

#include "platform/fault.h"
#include "platform/numbers.h"

namespace orbiton {

ResultValues::ResultValues(const QStringList &values) : m_values(values)
{
    m_values.append(QString());
}

void ResultValues::extendTo(qsizetype n)
{
    if (m_values.size() < n)
        m_values.resize(n);
}

const QString &ResultValues::text(qsizetype k) const
{
    if (k < 1 || k > m_values.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("The answer has no value %1: it holds %2").arg(k).arg(m_values.size() - 1));
    return m_values[k - 1];
}

double ResultValues::number(qsizetype k) const { return platform::leadingNumber(text(k)); }
qint32 ResultValues::int32(qsizetype k) const { return platform::roundToInt32(number(k)); }
qint16 ResultValues::int16(qsizetype k) const { return platform::roundToInt16(number(k)); }
bool ResultValues::isOne(qsizetype k) const { return number(k) == 1.0; }
bool ResultValues::strictFlag(qsizetype k) const { return platform::toDouble(text(k)) == 1.0; }
kestro::OperationTypeEnum ResultValues::side(qsizetype k) const { return kestro::OperationTypeEnum(int32(k)); }

} // namespace orbiton
