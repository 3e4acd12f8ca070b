/*
 * Keeps the decimal and thousands separators, taken once when constructed, and passes them to the
 * string-values helper for formatting and parsing numbers.
 */
#include "terminal/shell/local_settings.h"

#include "trading/infrastructure/string_values.h"

namespace marvane {

CLocalSettings::CLocalSettings()
{
    InitializeSystemVariables();
    m_decimal = GetSystemCharacter(LOCALE_SDECIMAL);
    m_thousand = GetSystemCharacter(LOCALE_STHOUSAND);
}

// The four known types get fixed characters; any other type gives 256 spaces.
QString CLocalSettings::GetSystemCharacter(qint32 lcType) const
{
    switch (lcType) {
    case LOCALE_SDECIMAL:
        return QStringLiteral(".");
    case LOCALE_STHOUSAND:
        return QStringLiteral(",");
    case LOCALE_SDATE:
        return QStringLiteral("/");
    case LOCALE_STIME:
        return QStringLiteral(":");
    default:
        return QString(256, QLatin1Char(' '));
    }
}

QString CLocalSettings::FormatStringAsNumber(const QString &text) const
{
    // A fresh helper is made on each call, and it is given the separators stored at construction.
    return kestro::CStringValues().FormatStringAsNumber(text, m_decimal, m_thousand);
}

double CLocalSettings::StringToNumber(const QString &text) const
{
    return kestro::CStringValues().StringToNumber2(text, m_decimal, m_thousand);
}

} // namespace marvane
