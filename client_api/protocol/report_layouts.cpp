/*
 * Defines the twelve report layouts as one constant table whose entries follow
 * ManagerReportsTypeEnum's order, so DpWdAjCiCoReport (3) finds "Money Transactions" at index 2
 * and MaintenanceMCallReport (12) the last entry, at index 11.
 */
#include "client_api/protocol/report_layouts.h"

namespace orbiton {

// Each non-empty totals or alignments list has as many comma-separated entries as its headers
// list, so entry k applies to column k. In Accounts Status, the blank first entry leaves Account
// without a total and the empty seventh entry leaves Margin Level without one.
const std::array<ReportLayout, 12> kReportLayouts = {{
    {"Net Trading - Symbol Types", "Account,Type,Amount,Commission,Interest,P/L", ",,SUM(2),SUM(2),SUM(2),SUM(2)", ""},
    {"Transactions Log",
     "Time,Ticket/Order,Trans,Type,Account,B/S,Amount,Symbol,Price/SL,Close Price/TP,Comm,Int.,Profit/Loss,Who,Method,IP",
     "", ""},
    {"Money Transactions", "Ticket,Account,Date/Time,Type,Amount", ",,,,SUM(4)", "LEFT,LEFT,LEFT,LEFT,CENTER"},
    {"Market Orders History",
     "Order,Ticket,Account,N/L,Status,Trade,Price,Old Price,Who,Request Time,Catch Time,Dealer Time,Client Time,IP", "",
     ""},
    {"Pending Orders", "Account,Order,Type,B/S,Amount,Symbol,Price,SL,TP,Date/Time", "", ""},
    {"Net Trading - Symbols", "Account,Symbol,Amount,Commission,Interest,P/L", ",,SUM(2),SUM(2),SUM(2),SUM(2)", ""},
    {"Accounts Status",
     "Account,Balance,Floating P/L,Credit,Equity,Margin Req,Margin Level,Eff Margin,Net Credit,Net Equity",
     " ,SUM,SUM,SUM,SUM,SUM,,SUM,SUM,SUM", ""},
    {"Detailed Open Positions", "Account,Ticket,Time,B/S,Amount,Symbol,Price,Close Price,Profit/Loss", ",,,,,,,,SUM",
     ""},
    {"Net Open Positions", "Account,B/S,Amount,Symbol,Avg Price,Close Price,Profit/Loss", ",,,,,,SUM", ""},
    {"Accounts Information", "Account,Name,Tel,Mobile,Account Type,Real/Demo,Username,Email,Open Date,Country", "", ""},
    {"SMS Details", "Date/Time,Client,Mobile,Message,Status", ",,,CNT,", ""},
    {"Maintenance Margin call", "Account,Balance,Floating P/L,Credit,Equity,Margin Req,Margin Call", "", ""},
}};

} // namespace orbiton
