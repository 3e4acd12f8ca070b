/*
 * Both calls reach the status bar through one lookup that gives none until the ribbon is built, so
 * a write before then is dropped.
 */
#include "terminal/sessions/status_text.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/app/terminal.h"

#include <QLabel>

namespace marvane {

namespace {

CStatusBar *statusBarOf(Terminal &terminal)
{
    return terminal.ribbonBuilt() ? terminal.mainWindow().shell().statusBar() : nullptr;
}

} // namespace

void SetStatusText(Terminal &terminal, int paneId, const QString &text)
{
    if (CStatusBar *bar = statusBarOf(terminal))
        bar->setPaneText(paneId, text);
}

QString StatusText(Terminal &terminal, int paneId)
{
    CStatusBar *bar = statusBarOf(terminal);
    // A missing bar and a missing pane read alike: empty text.
    const QLabel *pane = bar ? bar->pane(paneId) : nullptr;
    return pane ? pane->text() : QString();
}

} // namespace marvane
