#include "terminal/shell/terminal.h"

#include <QMainWindow>

namespace marvane {

Terminal::Terminal(platform::Runtime runtime, std::shared_ptr<const platform::CredentialProtector> protector,
                   Services services)
    : m_runtime(std::move(runtime))
    , m_protector(std::move(protector))
    , m_services(std::move(services))
    , m_refresh(std::make_unique<RefreshScheduler>(m_runtime))
{
}

Terminal::~Terminal() = default;

QMainWindow &Terminal::mainFrame()
{
    if (!m_mainFrame) {
        m_mainFrame = std::make_unique<QMainWindow>();
        m_mainFrame->setWindowTitle(QStringLiteral("Marvane"));
        m_mainFrame->resize(1024, 700);
    }
    return *m_mainFrame;
}

} // namespace marvane
