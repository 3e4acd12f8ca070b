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

class QWidget;

namespace marvane {

class frmMdiNew;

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

    // The main window, created (not loaded) on first use.
    frmMdiNew &mainWindow();
    // Whether the main window exists and its shell (with the ribbon interface) is built.
    bool ribbonBuilt() const;

    // The window placed in a docking pane, created on first use; nullptr for other ids.
    QWidget *paneWindow(int paneId);
    bool marketWatchDisplayed() const { return false; }
    bool limitOrderDisplayed() const { return false; }
    bool openPositionsDisplayed() const { return false; }
    void resetEntryOrderType() {}

    int TerminalGMTOffset = 123;

private:
    platform::Runtime m_runtime;
    std::shared_ptr<const platform::CredentialProtector> m_protector;
    Services m_services;
    std::unique_ptr<RefreshScheduler> m_refresh;
    Culf m_labelButtons;
    CLocalSettings m_localSettings;
    CHTMLHELP m_htmlHelp;
    std::unique_ptr<frmMdiNew> m_mainWindow;
};

} // namespace marvane
