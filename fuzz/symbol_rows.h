#pragma once
// The small symbol table the accounts manager's fuzz targets load: EURGBP converting through
// GBPUSD, which converts through the account currency USD.

#include "tests/support/symbol_list_row.h"

namespace fuzzsupport {

inline testsupport::SymbolListRow symbolRow(const char *id, const char *name, const char *refId)
{
    testsupport::SymbolListRow r;
    r.id = QLatin1String(id);
    r.name = QLatin1String(name);
    r.refId = QLatin1String(refId);
    return r;
}

inline QList<QStringList> threeSymbols()
{
    return testsupport::symbolListRows(
        {symbolRow("2", "EURGBP", "3"), symbolRow("3", "GBPUSD", "1"), symbolRow("1", "USD", "1")});
}

} // namespace fuzzsupport
