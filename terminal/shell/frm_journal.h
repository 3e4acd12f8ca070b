#pragma once
// The journal pane: one row per result or event with the time, the account and the message,
// newest first. CJournal is the pane's shown/hidden switch and the journal-file members.

#include "terminal/shell/report_model.h"
#include "terminal/shell/pane_switch.h"
#include "terminal/shell/report_view.h"

#include <QVariant>
#include <QWidget>

namespace marvane {

class Terminal;

class frmJournal : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmJournal(Terminal &terminal, QWidget *parent = nullptr);
    ~frmJournal() override;

    ReportModel lvwJournal;

    // The flag has no effect on what is shown.
    void Add(const QString &message, qint32 account, bool icon);
    void addToListView(const QString &time, qint32 account, const QString &message, bool flag);
    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }

private:
    Terminal &m_terminal;
    ReportView lvwJournalView;
    QString m_columnWidths = QStringLiteral("15,15,68");
    bool m_rightButton = false;
};

class CJournal : public PaneSwitch
{
public:
    explicit CJournal(Terminal &terminal);

    // The journal-file members; nothing in the terminal calls them.
    void Add(const QString &message, qint32 account);
    void addToListView(const QString &time, const QString &message, qint32 account);
    qint32 vID() const { return m_vID; }
    void setVID(qint32 value) { m_vID = value; }
    void ClearFile();
    QVariant FileName(qint32 account) const;
    void ClearList();

private:
    qint32 m_vID = 0;
    QString m_separator = QStringLiteral("*,%$");
};

} // namespace marvane
