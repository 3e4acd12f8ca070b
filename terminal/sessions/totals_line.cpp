#include "terminal/sessions/totals_line.h"

#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/money_sum.h"
#include "trading/infrastructure/string_values.h"

namespace marvane {

TotalsLine::TotalsLine(Terminal &terminal) : m_terminal(terminal) {}

TotalsLine::~TotalsLine()
{
    if (m_requested)
        m_terminal.refresh().withdraw(this);
}

void TotalsLine::stale(int gap, int creditGap)
{
    m_gap = gap;
    m_creditGap = creditGap;
    if (m_requested)
        return;
    m_requested = true;
    m_terminal.refresh().request(this);
}

void TotalsLine::clear()
{
    if (m_requested) {
        m_requested = false;
        m_terminal.refresh().withdraw(this);
    }
    m_terminal.news().totalsLineChanged(QString());
}

void TotalsLine::resum()
{
    MoneySum sums[7];
    for (const auto &session : m_terminal.frmMain().Clients().Children()) {
        const double shares[] = {session->preBalance,   session->preFltPL,     session->preCredit,
                                 session->preEquity,    session->preMarginReq, session->preMarginLevel,
                                 session->preEffMargin};
        for (int i = 0; i < 7; ++i)
            sums[i].add(shares[i]);
    }
    TerminalState &s = m_terminal.state();
    double *const totals[] = {&s.TotalBalance,   &s.TotalFltPL,       &s.TotalCredit,    &s.TotalEquity,
                              &s.TotalMarginReq, &s.TotalMarginLevel, &s.TotalFreeMargin};
    for (int i = 0; i < 7; ++i)
        *totals[i] = sums[i].value();
}

QString TotalsLine::text(int gap, int creditGap) const
{
    const TerminalState &s = m_terminal.state();
    const kestro::CStringValues &money = m_terminal.StringValues();
    const auto c = [&money](double value) { return money.ToCurrencyVal(value, true); };
    const QString blanks(gap, QLatin1Char(' '));
    return QStringLiteral("Balance:") + c(s.TotalBalance) + blanks + QStringLiteral("Flt P/L:") + c(s.TotalFltPL) +
           QString(creditGap, QLatin1Char(' ')) + QStringLiteral("Credit:") + c(s.TotalCredit) + blanks +
           QStringLiteral("Equity:") + c(s.TotalEquity) + blanks + QStringLiteral("Used Margin:") +
           c(s.TotalMarginReq) + blanks + QStringLiteral("Free Margin:") + c(s.TotalFreeMargin) + blanks +
           QStringLiteral("Margin Level:") + c(s.TotalMarginLevel) + QStringLiteral(" %");
}

void TotalsLine::flushChanges()
{
    m_requested = false;
    resum();
    m_terminal.news().totalsLineChanged(text(m_gap, m_creditGap));
}

} // namespace marvane
