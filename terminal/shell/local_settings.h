#pragma once
// The number and date separators of the process, and numbers read back from displayed texts.
// The separators are fixed for the whole process (decimal ".", thousands ",", date "/",
// time ":"); nothing here reads or changes the operating system's settings, so no other
// program and no later session is touched.

#include <QString>

namespace marvane {

// Locale information types that GetSystemCharacter answers.
enum LocaleInfoTypeEnum : qint32 {
    LOCALE_SDECIMAL = 14,
    LOCALE_STHOUSAND = 15,
    LOCALE_SDATE = 29,
    LOCALE_STIME = 30,
};

class CLocalSettings
{
public:
    CLocalSettings();

    // The separators are the process's own and fixed; there is nothing to write.
    void InitializeSystemVariables() {}
    // The separator of a type above; 256 blanks for any other type (no such setting).
    QString GetSystemCharacter(qint32 lcType) const;

    QString LocalDecimal() const { return m_decimal; }
    QString LocalThousand() const { return m_thousand; }

    // A text that reads as a number, with thousands separators removed and "." as decimal;
    // the empty text for anything else.
    QString FormatStringAsNumber(const QString &text) const;
    // The leading number of FormatStringAsNumber's text; 0 when there is none.
    double StringToNumber(const QString &text) const;

private:
    QString m_decimal;
    QString m_thousand;
};

} // namespace marvane
