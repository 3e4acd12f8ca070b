#pragma once
// Date formatting for the trading library's date members: "/" and ":" in the format come out
// as those very characters. The platform's formatting already writes them literally (the
// process's separators are fixed), so this names the guarantee the callers rely on.

#include "platform/date_format.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace kestro {

inline QString FormatKeepSeparators(const QDateTime &value, QStringView format)
{
    return platform::formatDateTime(value, format);
}

} // namespace kestro
