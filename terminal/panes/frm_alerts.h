#pragma once
// The alerts view: a list of price alerts. Nothing in the terminal opens it or fills it.

#include "terminal/panes/list_view_window.h"

namespace marvane {

class frmAlerts : public ListViewWindow
{
    Q_OBJECT
public:
    explicit frmAlerts(Terminal &terminal, QWidget *parent = nullptr);

    ReportView &lvwAlerts() const { return list(); }
};

} // namespace marvane
