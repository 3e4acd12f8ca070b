#pragma once
// The terminal's context: one per run (and one per test), owning every single-instance window
// and shared object of the terminal. Nothing of the terminal lives in static singletons.

#include "platform/credential_protector.h"
#include "platform/runtime.h"
#include "terminal/shell/culf.h"
#include "terminal/shell/html_help.h"
#include "terminal/shell/local_settings.h"
#include "terminal/shell/refresh_scheduler.h"
#include "terminal/shell/services.h"

#include <memory>

class QMainWindow;

namespace marvane {

class Terminal
{
public:
    // Every timer of the terminal comes from `runtime`, which is also handed to every API
    // object the terminal creates.
    Terminal(platform::Runtime runtime, std::shared_ptr<const platform::CredentialProtector> protector,
             Services services);
    ~Terminal();
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    const platform::Runtime &runtime() const { return m_runtime; }
    const platform::CredentialProtector &protector() const { return *m_protector; }
    const Services &services() const { return m_services; }
    RefreshScheduler &refresh() { return *m_refresh; }

    // Shared service objects of the start-up procedure.
    Culf &LabelButtons() { return m_labelButtons; }
    CLocalSettings &LocalSettings() { return m_localSettings; }
    CHTMLHELP &HtmlHelp() { return m_htmlHelp; }

    // Until the main window lands: an empty main frame, created on first use.
    QMainWindow &mainFrame();

private:
    platform::Runtime m_runtime;
    std::shared_ptr<const platform::CredentialProtector> m_protector;
    Services m_services;
    std::unique_ptr<RefreshScheduler> m_refresh;
    Culf m_labelButtons;
    CLocalSettings m_localSettings;
    CHTMLHELP m_htmlHelp;
    std::unique_ptr<QMainWindow> m_mainFrame;
};

} // namespace marvane
