#pragma once
// Reads the entry-order pane's private condition counters.

#include "terminal/panes/frm_limit_order.h"

namespace marvane {

class EntryOrderProbe
{
public:
    // How often the condition labels were worked out, and whether a price event has marked
    // them stale since.
    static int conditionRuns(const frmlimitorder &pane) { return pane.m_conditionRuns; }
    static bool conditionsStale(const frmlimitorder &pane) { return pane.m_conditionsStale; }
};

} // namespace marvane
