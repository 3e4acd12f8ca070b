/*
 * Batches rewrites of the totals line. Stale keeps the spacing and asks the refresh scheduler once
 * per batch. When flushChanges runs, the sums are rebuilt from the sessions' shares and copied
 * into the terminal's totals, and the text goes out through news. m_requested marks an outstanding
 * request, so it is made once and is withdrawn on clear or destruction.
 */
#include "terminal/sessions/totals_line.h"

#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace marvane {

TotalsLine::TotalsLine(Terminal &terminal) : m_terminal(terminal) {}

TotalsLine::~TotalsLine()
{
    // Withdrawn so the scheduler holds no request for this object once it is gone.
    if (m_requested)
        m_terminal.refresh().withdraw(this);
}

void TotalsLine::stale(int gap, int creditGap)
{
    m_gap = gap;
    m_creditGap = creditGap;
    // Later calls in the same batch only change the spacing; the last spacing given is used.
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
    for (MoneySum &sum : m_sums)
        sum = MoneySum();
    // An account counts once, however many sessions hold it: its first session with figures
    // gives its share (the others hold the same account's figures).
    QSet<qint32> counted;
    for (const auto &session : m_terminal.frmMain().Clients().Children()) {
        // Same order as m_sums and the terminal totals: margin level is index 5 and free margin
        // (preEffMargin) index 6.
        const double shares[] = {session->preBalance,   session->preFltPL,     session->preCredit,
                                 session->preEquity,    session->preMarginReq, session->preMarginLevel,
                                 session->preEffMargin};
        // A session whose shares are all 0 does not claim its account, so a later session of that
        // account with figures still counts.
        if (std::all_of(std::begin(shares), std::end(shares), [](double share) { return share == 0; }))
            continue;
        if (counted.contains(session->m_lAccount))
            continue;
        counted.insert(session->m_lAccount);
        for (int i = 0; i < 7; ++i)
            m_sums[i].add(shares[i]);
    }
    TerminalState &s = m_terminal.state();
    double *const totals[] = {&s.TotalBalance,   &s.TotalFltPL,       &s.TotalCredit,    &s.TotalEquity,
                              &s.TotalMarginReq, &s.TotalMarginLevel, &s.TotalFreeMargin};
    for (int i = 0; i < 7; ++i)
        *totals[i] = m_sums[i].value();
}

QString TotalsLine::text(int gap, int creditGap) const
{
    const MoneySum *const s = m_sums;
    const QString blanks(gap, QLatin1Char(' '));
    // Free Margin is written before Margin Level, so s[6] comes before s[5].
    return QStringLiteral("Balance:") + s[0].text() + blanks + QStringLiteral("Flt P/L:") + s[1].text() +
           QString(creditGap, QLatin1Char(' ')) + QStringLiteral("Credit:") + s[2].text() + blanks +
           QStringLiteral("Equity:") + s[3].text() + blanks + QStringLiteral("Used Margin:") + s[4].text() + blanks +
           QStringLiteral("Free Margin:") + s[6].text() + blanks + QStringLiteral("Margin Level:") + s[5].text() +
           QStringLiteral(" %");
}

void TotalsLine::flushChanges()
{
    // Cleared before the flush, so a stale call made during it asks for a new batch.
    m_requested = false;
    resum();
    m_terminal.news().totalsLineChanged(text(m_gap, m_creditGap));
}

} // namespace marvane
