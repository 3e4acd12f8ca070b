#pragma once
// The all-accounts totals line under the Trade pane ("Balance:... Flt P/L:... Margin Level:... %").
// The sessions change the totals one share at a time (a price moves every account's share), at
// once; once per batch the totals are summed anew from the shares (an account held by several
// sessions counted once), in whole cents, and the line
// is written from them. A running sum alone would keep the rounding of every change, and a
// share that once overflowed it would spoil it for good: summed anew, the totals are the sum
// of the rows whatever came before.

#include "terminal/shell/money_sum.h"
#include "terminal/shell/refresh_scheduler.h"

#include <QString>

namespace marvane {

class Terminal;

class TotalsLine : private RefreshClient
{
public:
    explicit TotalsLine(Terminal &terminal);
    ~TotalsLine() override;
    TotalsLine(const TotalsLine &) = delete;
    TotalsLine &operator=(const TotalsLine &) = delete;

    // The totals changed: the line is rewritten at the end of the batch, with `gap` blanks
    // between its figures (`creditGap` before "Credit:").
    void stale(int gap, int creditGap);
    // Empties the line now; a rewrite asked for is dropped.
    void clear();
    // The line's text for the totals as last summed, each written from its whole cents.
    QString text(int gap, int creditGap) const;

private:
    // Sums the sessions' shares as they stand now and sets the terminal's totals to them.
    void resum();
    void flushChanges() override;

    Terminal &m_terminal;
    // Balance, Flt P/L, Credit, Equity, Used Margin, Margin Level, Free Margin.
    MoneySum m_sums[7];
    int m_gap = 0;
    int m_creditGap = 0;
    bool m_requested = false;
};

} // namespace marvane
