/*
 * Creates the terminal's single-instance objects. The main window is built only on first request,
 * and a query about it never builds it.
 */
#include "terminal/shell/terminal.h"

#include "terminal/shell/frm_mdi_new.h"

namespace marvane {

// m_refresh is made from m_runtime after the move, which works because m_runtime is declared, and
// so built, before m_refresh.
Terminal::Terminal(platform::Runtime runtime, std::shared_ptr<const platform::CredentialProtector> protector,
                   Services services)
    : m_runtime(std::move(runtime))
    , m_protector(std::move(protector))
    , m_services(std::move(services))
    , m_refresh(std::make_unique<RefreshScheduler>(m_runtime))
{
}

Terminal::~Terminal() = default;

frmMdiNew &Terminal::mainWindow()
{
    // The window gets this context, so it may call back into it while it is being constructed.
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<frmMdiNew>(*this);
    return *m_mainWindow;
}

// False before mainWindow() is first called, without creating the window.
bool Terminal::ribbonBuilt() const { return m_mainWindow && m_mainWindow->shell().dockable(); }

// Every id gives nullptr here.
QWidget *Terminal::paneWindow(int) { return nullptr; }

} // namespace marvane
