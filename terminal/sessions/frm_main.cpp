#include "terminal/sessions/frm_main.h"

#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/login_options.h"
#include "terminal/shell/terminal.h"

#include <QVBoxLayout>

namespace marvane {

const QStringList frmMain::ListCaptions = {"Index",   "Username", "Connection Status ", "Account",
                                           "Notes",   "Balance",  "Flt P/L",            "Credit",
                                           "Equity",  "Used Margin", "Margin Level",    "Free Margin"};
const QString frmMain::ListColumnWidths = QStringLiteral("4,9,9,10,10,8,8,8,8,8,8,8,8");

frmMain::frmMain(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lvwClients(terminal.refresh())
    , m_terminal(terminal)
    , m_loginOptions(std::make_unique<CLoginOptions>(terminal, terminal.FileProcess(), terminal.StringValues(),
                                                     terminal.state().SavedAccountsPath))
    , labelinfo1(QStringLiteral("Note:- No guarantee to deliver your order to the server with the requested prices "
                                "as this depends on your internet speed."),
                 this)
    , labelinfo2(QStringLiteral("         - Trade will be made at  market prices not at the displayed prices."), this)
    , lvwClientsView(this)
    , txteditLo(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Multi Account Trading (Marvane)"));
    lvwClients.setHeaders(ListCaptions);
    lvwClientsView.setReportModel(&lvwClients);
    txteditLo.hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(&lvwClientsView, 1);
    layout->addWidget(&labelinfo1);
    layout->addWidget(&labelinfo2);
}

frmMain::~frmMain() = default;

CClientAPIManagers &frmMain::Clients()
{
    if (!m_clients)
        m_clients = std::make_unique<CClientAPIManagers>(m_terminal);
    return *m_clients;
}

void frmMain::setDisplayed(bool value) { m_displayed = value; }

// Members whose behaviour later work fills in: they do nothing yet and answer empty values.
void frmMain::setMessage(const QString &) {}
void frmMain::addToListView(const QString &, qint32, bool, const QString &, const QString &, qint16) {}
void frmMain::savedListViw() {}
void frmMain::FillServers() {}
void frmMain::LoginClient(const QString &) {}
void frmMain::LogoutClient(const QString &) {}
void frmMain::MnuConnecte_Click() {}
void frmMain::MnuDisconnecte_Click() {}
void frmMain::mnuRemove_Click() {}
void frmMain::MnuAbout_Click() {}
void frmMain::mnusaveas_Click() {}
void frmMain::mnuclear_Click() {}
void frmMain::Distribute(double, qint16, const std::optional<orbiton::COSymbol> &) {}
void frmMain::clearammountfromlistview() {}

} // namespace marvane
