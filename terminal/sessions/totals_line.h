#pragma once
// The all-accounts totals line under the Trade pane ("Balance:... Flt P/L:... Margin Level:... %").
// The sessions change the totals one share at a time (a price moves every account's share);
// the line is written once per batch from the totals as they then stand.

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
    // The line's text for the totals now.
    QString text(int gap, int creditGap) const;

private:
    void flushChanges() override;

    Terminal &m_terminal;
    int m_gap = 0;
    int m_creditGap = 0;
    bool m_requested = false;
};

} // namespace marvane
