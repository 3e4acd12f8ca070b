#pragma once
// The account-history view: deals, transfers and their results. Nothing opens it or fills it.

#include "terminal/panes/list_view_window.h"

namespace marvane {

class frmHistory : public ListViewWindow
{
    Q_OBJECT
public:
    explicit frmHistory(Terminal &terminal, QWidget *parent = nullptr);

    ReportView &lvwHistory() const { return list(); }
};

} // namespace marvane
