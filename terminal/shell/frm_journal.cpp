/*
 * Builds the journal pane. A report model fed by the terminal's refresh sits under a report view
 * that fills the whole widget. CJournal takes its showing and hiding from PaneSwitch.
 */
#include "terminal/shell/frm_journal.h"

#include "terminal/shell/terminal.h"

#include <QVBoxLayout>

namespace marvane {

const QStringList frmJournal::ListCaptions = {"Time", "Account", "Message"};

// Members are built in declaration order, so lvwJournal exists before lvwJournalView; the headers
// are set before the view gets the model, so its columns come from ListCaptions.
frmJournal::frmJournal(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvwJournal(terminal.refresh()), m_terminal(terminal), lvwJournalView(this)
{
    setObjectName(QStringLiteral("frmJournal"));
    lvwJournal.setHeaders(ListCaptions);
    lvwJournalView.setReportModel(&lvwJournal);
    auto *layout = new QVBoxLayout(this);
    // With no margins, the view fills the pane to its edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&lvwJournalView);
}

frmJournal::~frmJournal() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void frmJournal::Add(const QString &, qint32, bool) {}
void frmJournal::addToListView(const QString &, qint32, const QString &, bool) {}

CJournal::CJournal(Terminal &terminal) : PaneSwitch(terminal) {}

void CJournal::Add(const QString &, qint32) {}
void CJournal::addToListView(const QString &, const QString &, qint32) {}
void CJournal::ClearFile() {}
QVariant CJournal::FileName(qint32) const { return {}; }
void CJournal::ClearList() {}

} // namespace marvane
