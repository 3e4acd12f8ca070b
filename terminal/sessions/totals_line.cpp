#include "terminal/sessions/totals_line.h"

#include "terminal/app/terminal.h"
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
    m_terminal.news().totalsLineChanged(text(m_gap, m_creditGap));
}

} // namespace marvane
