/*
 * Keeps the journal pane's list and the journal file members. Rows go in through insertRow, which
 * opens a batch that stays open until the refresh scheduler calls flushChanges, so a burst of rows
 * is announced as one reset. Renew moves an existing row to the top and rewrites its time and
 * message. CJournal shows or hides the pane through the shell. It also writes lines of time,
 * separator and message to a per-account file, and setVID reads such a file back into the list.
 */
#include "terminal/panes/frm_journal.h"

#include "platform/date_format.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/shell_ids.h"

#include <QMenu>
#include <QVBoxLayout>

namespace marvane {

namespace {

// Column 0 is the time, set through the row's add call rather than through these constants.
constexpr int AccountColumn = 1;
constexpr int MessageColumn = 2;

QString timeText(const QDateTime &at)
{
    // The pattern gives day, month, year, hour, minute and second, for example 05/03/2024 14:07:09
    // style text.
    return platform::formatDateTime(at, u"dd/mm/yyyy hh:nn:ss");
}

} // namespace

const QStringList frmJournal::ListCaptions = {"Time", "Account", "Message"};

frmJournal::frmJournal(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvwJournal(terminal.refresh()), m_terminal(terminal), lvwJournalView(this)
{
    setObjectName(QStringLiteral("frmJournal"));
    lvwJournal.setHeaders(ListCaptions);
    lvwJournal.setKeyHandles(QLatin1Char('J')); // a row's line, for Renew
    lvwJournalView.setObjectName(QStringLiteral("lvwJournal"));
    lvwJournalView.setReportModel(&lvwJournal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&lvwJournalView);
    connect(&lvwJournalView, &ReportView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) { lvwJournal_MouseDown(button); });
    connect(&lvwJournalView, &ReportView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &point) { lvwJournal_MouseUp(point); });
}

frmJournal::~frmJournal()
{
    // Withdrawn from the scheduler first, so no flushChanges can arrive after the batch below is
    // ended.
    m_terminal.refresh().withdraw(this);
    m_batch.reset();
}

qint64 frmJournal::Add(const QString &message, qint32 account, bool icon)
{
    Q_UNUSED(icon);
    // Account 0 or any other number is shown as its plain number text; the row goes to the top.
    return insertRow(1, timeNow(), platform::numberText(account), message);
}

std::optional<qint64> frmJournal::Renew(qint64 line, const QString &message)
{
    // The line is the number insertRow handed out; handlePosition gives 0 when no row carries it
    // any more, and the caller then gets no line back.
    const int row = lvwJournal.handlePosition(line);
    if (row == 0)
        return std::nullopt;
    // Moved rather than taken out and added again: a repeat costs the lines above it, which
    // for a fault that repeats every wave are the other repeats, not the whole journal.
    openBatch();
    lvwJournal.move(row, 1);
    // After the move the row is row 1, so row 1 is the one rewritten; its Account cell is left as
    // it was.
    lvwJournal.setText(1, 0, timeNow());
    lvwJournal.setText(1, MessageColumn, message);
    // The same line is returned, so a caller can keep renewing one row.
    return line;
}

bool frmJournal::Shows(const QString &part) const
{
    // Failures are few, so walking the journal costs nothing.
    for (int row = 1; row <= lvwJournal.count(); ++row) {
        // A substring match on the Message column only, so part "time out" also matches
        // "Connection time out (2)".
        if (lvwJournal.text(row, MessageColumn).contains(part))
            return true;
    }
    return false;
}

void frmJournal::addToListView(const QString &time, qint32 account, const QString &message, bool flag)
{
    Q_UNUSED(flag);
    // The flag is ignored, like the icon of Add.
    insertRow(1, time, platform::numberText(account), message);
}

qint64 frmJournal::insertRow(int position, const QString &time, const QString &account, const QString &message)
{
    openBatch();
    const qint64 line = qint64(++m_nextKey);
    // The key is "J" followed by the line, for example J7, the form the 'J' key handles tie back
    // to a line.
    const int at = lvwJournal.add(QStringLiteral("J%1").arg(line), time, position);
    lvwJournal.setText(at, AccountColumn, account);
    lvwJournal.setText(at, MessageColumn, message);
    return line;
}

QString frmJournal::timeNow()
{
    // Faults repeat many times a second; the text changes once a second.
    const QDateTime now = m_terminal.runtime().clock->now();
    // Drops the milliseconds: 14:07:09.730 becomes 14:07:09.000, so every call within that second
    // compares equal and reuses the cached text.
    const QDateTime second = now.addMSecs(-now.time().msec());
    if (second != m_timeSecond) {
        m_timeSecond = second;
        m_timeText = timeText(second);
    }
    return m_timeText;
}

void frmJournal::openBatch()
{
    // One batch at a time: later rows join the open one, and only the first row asks the scheduler
    // for a flush.
    if (m_batch)
        return;
    m_batch.emplace(lvwJournal);
    m_terminal.refresh().request(this);
}

// Ending the BulkLoad is what announces the batch's rows.
void frmJournal::flushChanges() { m_batch.reset(); }

void frmJournal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widths dragged by the operator are not kept.
    ApplyColumnWidths(lvwJournalView, m_columnWidths);
}

void frmJournal::lvwJournal_MouseDown(Qt::MouseButton button) { m_rightButton = button == Qt::RightButton; }

void frmJournal::lvwJournal_MouseUp(const QPoint &point)
{
    // Only a release that follows a right-button press opens the menu, and only when the journal
    // has rows.
    if (!m_rightButton || lvwJournal.count() == 0)
        return;
    // No popup object or no journal menu means nothing is shown.
    if (CPopup *popups = m_terminal.mainWindow().shell().popup()) {
        if (QMenu *menu = popups->menu(shellid::JournalPopup))
            menu->popup(lvwJournalView.viewport()->mapToGlobal(point));
    }
}

CJournal::CJournal(Terminal &terminal) : PaneSwitch(terminal) {}

void CJournal::setDisplayed(bool value)
{
    PaneSwitch::setDisplayed(value);
    MDockableGeneral &shell = terminal().mainWindow().shell();
    shell.ApplyDisplayed(shellid::JournalPane, value);
    shell.UpdateShowAllCheck();
}

QVariant CJournal::FileName(qint32 account) const
{
    // -1 stands for the account the list shows (m_vID): with m_vID 1234 the path is built from
    // \History\JN1234.his.
    const qint32 owner = account == -1 ? m_vID : account;
    return platform::localFilePath(QStringLiteral("\\History\\JN") + platform::numberText(owner)
                                   + QStringLiteral(".his"));
}

void CJournal::Add(const QString &message, qint32 account)
{
    const QString time = timeText(terminal().runtime().clock->now());
    // The list row is written before the file line; the file gets the line whatever account it is
    // for.
    addToListView(time, message, account);
    m_file.PutEntry(time + m_separator + message, FileName(account).toString(), qdg::APPEND_TYPE);
}

void CJournal::addToListView(const QString &time, const QString &message, qint32 account)
{
    // Only the shown account, or a negative account, reaches the list; a line for another account
    // goes to its file alone.
    if (account != m_vID && account >= 0)
        return;
    frmJournal &journal = terminal().frmJournal();
    // Position 0 puts the row at the end, so the last row is the one just added, which the next
    // line relies on.
    journal.insertRow(0, time, QString(), message);
    m_lastRow = journal.lvwJournal.key(journal.lvwJournal.count());
}

void CJournal::setVID(qint32 value)
{
    m_vID = value;
    ClearList();
    const QString name = FileName(-1).toString();
    // Nothing is read when the file is missing or OpenFile reports anything; the list stays empty
    // after ClearList.
    if (!m_file.IfFileExists(name) || !m_file.OpenFile(name, qdg::INPUT_TYPE).isEmpty())
        return;
    QString line;
    while (m_file.CurrentLine(line) == qdg::ReadSuccess) {
        const QStringList parts = line.split(m_separator);
        // A line without the separator ends the reload; the rows read so far stay.
        if (parts.size() < 2)
            break;
        // The first two parts are taken as the time and the message, and m_vID as the account, so
        // each row passes the filter of addToListView.
        addToListView(parts.at(0), parts.at(1), m_vID);
    }
    m_file.CloseFile();
}

void CJournal::ClearFile()
{
    // The shown account's file is emptied and the list with it.
    m_file.ClearFile(FileName(-1).toString());
    ClearList();
}

void CJournal::ClearList() { terminal().frmJournal().lvwJournal.clear(); }

} // namespace marvane
