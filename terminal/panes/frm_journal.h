#pragma once
// The journal pane: one row per result or event with the time, the account and the message,
// newest first. CJournal is the pane's shown/hidden switch and the journal-file members.

#include "general/file_process.h"
#include "terminal/panes/pane_switch.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/refresh_scheduler.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QVariant>
#include <QWidget>

#include <optional>

namespace marvane {

class Terminal;

// Rows are in the store at once; the rows added within one batch are announced together, as
// one reset, so a burst of entries costs one announcement and one repaint.
class frmJournal : public QWidget, public JournalLines, private RefreshClient
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmJournal(Terminal &terminal, QWidget *parent = nullptr);
    ~frmJournal() override;

    ReportModel lvwJournal;

    // The flag has no effect on what is shown.
    qint64 Add(const QString &message, qint32 account, bool icon) override;
    std::optional<qint64> Renew(qint64 line, const QString &message) override;
    bool Shows(const QString &part) const override;
    void addToListView(const QString &time, qint32 account, const QString &message, bool flag);
    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }

    // A row at `position` (1 the top, 0 the end) with the time, the account text and the message;
    // gives its line (the row's handle).
    qint64 insertRow(int position, const QString &time, const QString &account, const QString &message);
    ReportView &view() { return lvwJournalView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The rows written until the batch ends are announced together.
    void openBatch();
    // The time text of a line written now.
    QString timeNow();
    void flushChanges() override;
    void lvwJournal_MouseDown(Qt::MouseButton button);
    void lvwJournal_MouseUp(const QPoint &point);

    Terminal &m_terminal;
    ReportView lvwJournalView;
    QString m_columnWidths = QStringLiteral("15,15,68");
    bool m_rightButton = false;
    std::optional<ReportModel::BulkLoad> m_batch; // open while rows of this batch wait
    quint64 m_nextKey = 0;
    QDateTime m_timeSecond; // of m_timeText
    QString m_timeText;
};

class CJournal : public PaneSwitch
{
public:
    explicit CJournal(Terminal &terminal);

    // Shows or closes the journal pane with its view checks.
    void setDisplayed(bool value) override;

    // The journal-file members; nothing in the terminal calls them.
    void Add(const QString &message, qint32 account);
    void addToListView(const QString &time, const QString &message, qint32 account);
    qint32 vID() const { return m_vID; }
    // Shows that account's journal file in the list.
    void setVID(qint32 value);
    void ClearFile();
    QVariant FileName(qint32 account) const;
    void ClearList();
    QString lastRow() const { return m_lastRow; }

private:
    qint32 m_vID = 0;
    QString m_separator = QStringLiteral("*,%$");
    QString m_lastRow; // key of the row addToListView added last
    qdg::CFileProcess m_file;
};

} // namespace marvane
