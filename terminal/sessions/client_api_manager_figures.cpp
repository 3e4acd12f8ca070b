// The account's figures and its share in the all-accounts totals, and the session's small
// look-ups that other terminal code calls.

#include "terminal/sessions/client_api_manager.h"

#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/totals_line.h"

namespace marvane {

// Asks the main form's client list for the position of the row whose handle is this session's
// m_key.
int CClientAPIManager::ClientListItem() const
{
    return m_terminal.frmMain().lvwClients.handlePosition(m_key);
}

// Any exception from AccountSummaries is swallowed, so the caller cannot tell a throw from a
// refusal: both leave the outputs as the caller passed them in.
void CClientAPIManager::Summary(qint32 vID, double &Balances, double &FltPLs, double &Credits, double &Equitys,
                                double &MarginReqs, double &MarginLevels, double &EffMargins)
{
    // The API leaves the outputs as passed unless it answers with success.
    try {
        m_api->AccountSummaries(vID, Balances, FltPLs, Credits, Equitys, MarginReqs, MarginLevels, EffMargins);
    } catch (...) {
    }
}

QString CClientAPIManager::SummaryDesc(double Balance, double Equity, double EffMargin) const
{
    // Each figure goes through ToCurrencyVal with true, and two spaces separate the three labelled
    // parts.
    return QStringLiteral("Balance: ") + m_oStringValues.ToCurrencyVal(Balance, true) + QStringLiteral("  Equity: ") +
           m_oStringValues.ToCurrencyVal(Equity, true) + QStringLiteral("  EffMargin: ") +
           m_oStringValues.ToCurrencyVal(EffMargin, true);
}

qint32 CClientAPIManager::GetIDByName(const QString &symbolName) const
{
    // Symbols are indexed from 1 to SymbolsCount inclusive; null entries are skipped, the first
    // exact name match wins, and 0 comes back for a zero count or no match.
    const qint32 count = m_api->SymbolsCount();
    for (qint32 i = 1; i <= count; ++i) {
        const auto symbol = m_api->SymbolByIndex(i);
        if (symbol && symbol->Name() == symbolName)
            return symbol->ID();
    }
    return 0;
}

void CClientAPIManager::takeShareOut()
{
    TerminalState &s = m_terminal.state();
    // Removes exactly what SummariesChanged last added. dropShare runs after the subtraction, so a
    // second call subtracts nothing.
    s.TotalBalance -= preBalance;
    s.TotalFltPL -= preFltPL;
    s.TotalCredit -= preCredit;
    s.TotalEquity -= preEquity;
    s.TotalMarginReq -= preMarginReq;
    s.TotalMarginLevel -= preMarginLevel;
    s.TotalFreeMargin -= preEffMargin;
    m_terminal.frmMain().Clients().Totals().stale(3, 3);
    dropShare();
}

void CClientAPIManager::dropShare()
{
    // Zeroes the recorded share without touching the totals, so whatever this session added stays
    // in them.
    preBalance = preFltPL = preCredit = preEquity = preMarginReq = preMarginLevel = preEffMargin = 0;
}

void CClientAPIManager::SummariesChanged(double Balance, double FltPL, double Credit, double Equity,
                                         double marginReq, double MarginLevel, double EffMargin)
{
    TerminalState &s = m_terminal.state();
    // The margin requirement enters the totals negated and the margin level times 100: a
    // MarginLevel of 1.5 adds 150.
    const double share[] = {Balance, FltPL, Credit, Equity, -marginReq, MarginLevel * 100, EffMargin};
    double *previous[] = {&preBalance, &preFltPL, &preCredit, &preEquity, &preMarginReq, &preMarginLevel, &preEffMargin};
    double *totals[] = {&s.TotalBalance,   &s.TotalFltPL,       &s.TotalCredit,    &s.TotalEquity,
                        &s.TotalMarginReq, &s.TotalMarginLevel, &s.TotalFreeMargin};
    // The totals move by the difference from the last recorded share. Balance 1000 then 1200 adds
    // 1000 and then 200, so this session's part of TotalBalance is 1200. The three arrays must
    // keep the same order and all seven entries.
    for (int i = 0; i < 7; ++i)
        *totals[i] += share[i] - *previous[i];
    m_terminal.frmMain().Clients().Totals().stale(2, 3);
    // The previous values are overwritten only after the totals step, which needs the old values
    // for the difference.
    for (int i = 0; i < 7; ++i)
        *previous[i] = share[i];
    m_terminal.frmMain().refreshSummary(*this);
}

} // namespace marvane
