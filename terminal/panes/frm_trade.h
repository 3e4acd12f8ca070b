#pragma once
// The Trade pane: the all-accounts summary line and one row per open position ("T" & ticket),
// with closing of the checked positions. COpenPos is the pane's shown/hidden switch.

#include "client_api/facade/o_open_position.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/pane_switch.h"
#include "terminal/shell/report_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

namespace marvane {

class LabelButton;
class Terminal;

class frmTrade : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmTrade(Terminal &terminal, QWidget *parent = nullptr);
    ~frmTrade() override;

    QLabel bacSummariesBack;
    QLabel lbmSummaries;
    QCheckBox chkAll;
    ReportModel lvwOpenPos;

    void AddPosition(const orbiton::COOpenPosition &pos, qint32 account);
    void RemovePosition(qint32 ticket, qint32 account);
    void RemovePending(qint32 ticket);
    void closeAllse();
    void Form_Resize();
    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }

    LabelButton &lbbClose() { return *m_lbbClose; }
    ReportView &view() { return lvwOpenPosView; }

private:
    Terminal &m_terminal;
    QString m_columnWidths = QStringLiteral("9,9,12,4,8,8,6,8,6,6,6,5,9");
    bool m_rightButton = false;
    LabelButton *m_lbbClose; // owned by the window
    ReportView lvwOpenPosView;
};

class COpenPos : public PaneSwitch
{
public:
    using PaneSwitch::PaneSwitch;
};

} // namespace marvane
