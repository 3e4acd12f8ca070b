/*
 * Counts logins started and ended, keyed by session pointer, and shows them in a status-bar
 * progress bar. started and ended change the counts and call changed, which asks the refresh
 * scheduler at most once per batch. flushChanges then builds the bar on first use and writes the
 * counts into it. The destructor withdraws this object from the scheduler.
 */
#include "terminal/sessions/login_progress.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/app/terminal.h"

#include <QProgressBar>
#include <QStatusBar>

namespace marvane {

LoginProgress::LoginProgress(Terminal &terminal) : m_terminal(terminal) {}

LoginProgress::~LoginProgress() { m_terminal.refresh().withdraw(this); }

void LoginProgress::started(const void *session)
{
    // A null session, or one already running, is ignored, so a repeated start does not inflate the
    // total.
    if (!session || m_running.contains(session))
        return;
    m_running.insert(session);
    ++m_total;
    changed();
}

void LoginProgress::ended(const void *session)
{
    // remove returns false for a session never started or already ended, and the counts are then
    // left alone.
    if (!m_running.remove(session))
        return;
    ++m_done;
    if (m_done == m_total) {
        // All logins ended: the next one starts a new count.
        m_done = m_total = 0;
    }
    changed();
}

void LoginProgress::changed()
{
    // While a request is pending, further changes wait for it; flushChanges clears the flag first.
    if (m_requested)
        return;
    m_requested = true;
    m_terminal.refresh().request(this);
}

void LoginProgress::flushChanges()
{
    m_requested = false;
    // The bar is made only once the ribbon is built; until then m_updates still counts each flush.
    if (!m_bar && m_terminal.ribbonBuilt()) {
        CStatusBar *status = m_terminal.mainWindow().shell().statusBar();
        if (status && status->oStatusBar) {
            auto *bar = new QProgressBar(status->oStatusBar);
            bar->setObjectName(QStringLiteral("LoginProgress"));
            bar->setFormat(QStringLiteral("Logging in %v of %m"));
            bar->setTextVisible(true);
            // Wide enough for the longest count on one line.
            bar->setMinimumWidth(bar->fontMetrics().horizontalAdvance(QStringLiteral("Logging in 500 of 500")) + 24);
            bar->hide();
            // Added after the message pane, the only pane that stretches.
            status->oStatusBar->addWidget(bar);
            m_bar = bar;
        }
    }
    ++m_updates;
    if (!m_bar)
        return;
    if (m_total == 0) {
        m_bar->hide();
        return;
    }
    m_bar->setRange(0, m_total);
    m_bar->setValue(m_done);
    m_bar->show();
}

} // namespace marvane
