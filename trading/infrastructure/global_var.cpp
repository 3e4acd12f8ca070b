#include "trading/infrastructure/global_var.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QStringList>

#include <cmath>

namespace kestro {

namespace {

// Reads the values in order; a missing one stops the reading with a Subscript fault.
class ValueReader
{
public:
    // The empty text holds no value at all.
    explicit ValueReader(const QString &list)
        : m_values(list.isEmpty() ? QStringList() : list.split(QLatin1Char(',')))
    {
    }

    QString text(qsizetype index) const
    {
        if (index >= m_values.size())
            throw platform::Fault(platform::FaultKind::Subscript, QStringLiteral("Value missing"));
        return m_values.at(index);
    }
    double number(qsizetype index) const { return platform::leadingNumber(text(index)); }
    bool flag(qsizetype index) const { return number(index) == 1.0; }

private:
    QStringList m_values;
};

} // namespace

void CGlobalVar::SetValues(const QString &StrVals)
{
    const ValueReader values(StrVals);
    try {
        m_multiSessionsAllowed = values.flag(0);
        values.text(1);
        m_priceChangedTimer = platform::roundToInt16(values.number(2));
        m_validLotsLocation = platform::roundToInt16(values.number(3));
        m_custumizeTradeMsg = values.flag(4);
        m_clientConnectTimer = platform::roundToInt32(values.number(5));
        m_clientTimeoutTimer = platform::roundToInt32(values.number(6));
        m_webSecurityID = values.text(7);
        m_serverGMT = values.number(8);
    } catch (const platform::Fault &) {
        // A short or broken list keeps what was read so far; the caller is not told.
    }
}

double CGlobalVar::DefaultLots() const
{
    return 1.0 / std::pow(10.0, m_validLotsLocation);
}

} // namespace kestro
