#pragma once
// The layouts of the twelve back-office reports: title, column headers and per-column total
// rules (comma lists; SUM(n) totals a column grouped by the values of column n, SUM and CNT give
// one total row), and column alignments. Kept as data: no operation applies them.

#include <QString>

#include <array>

namespace orbiton {

enum ManagerReportsTypeEnum : qint32 {
    SymbolTypesLotsReport = 1,
    TransactionsLogReport = 2,
    DpWdAjCiCoReport = 3,
    MarketOrdersHistoryReport = 4,
    PendingOrdersReport = 5,
    SymbolsLotsReport = 6,
    AccountsStatusReport = 7,
    DetailOpenPositionsReport = 8,
    SummaryOpenPositionsReport = 9,
    AccountsInfoReport = 10,
    SMSReport = 11,
    MaintenanceMCallReport = 12,
};

struct ReportLayout
{
    const char *title;
    const char *headers;
    const char *totals;     // empty: no totals
    const char *alignments; // empty: none
};

// Indexed by report type - 1.
extern const std::array<ReportLayout, 12> kReportLayouts;

} // namespace orbiton
