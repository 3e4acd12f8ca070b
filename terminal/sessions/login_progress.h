#pragma once
// The progress of many logins in the status bar: a bar beside the message pane reading
// "Logging in n of m". m counts the sessions whose login started since the bar appeared, n
// those whose login ended (data loaded, refused, invalid account, logged out or removed). The
// bar hides when n reaches m, and is updated once per batch, like the lists.

#include "terminal/shell/refresh_scheduler.h"

#include <QPointer>
#include <QProgressBar>
#include <QSet>


namespace marvane {

class Terminal;

class LoginProgress : private RefreshClient
{
public:
    explicit LoginProgress(Terminal &terminal);
    ~LoginProgress() override;
    LoginProgress(const LoginProgress &) = delete;
    LoginProgress &operator=(const LoginProgress &) = delete;

    // `session` identifies a session only; it is never dereferenced. A session counts once
    // while its login is under way.
    void started(const void *session);
    void ended(const void *session);

    int done() const { return m_done; }
    int total() const { return m_total; }
    // How often the bar has been written, for the batching.
    int updates() const { return m_updates; }
    // The bar, once the status bar has it; null before.
    QProgressBar *bar() const { return m_bar; }

private:
    void changed();
    void flushChanges() override;

    Terminal &m_terminal;
    QSet<const void *> m_running;
    int m_done = 0;
    int m_total = 0;
    int m_updates = 0;
    bool m_requested = false;
    QPointer<QProgressBar> m_bar; // owned by the status bar
};

} // namespace marvane
