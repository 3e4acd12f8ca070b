/*
 * Builds the client API: the constructor creates the log, the symbols and accounts managers, the
 * data client and the security object, wires the accounts manager to the others and connects the
 * load timer and events. SetLoginInfo must precede Login, which clears both load flags and starts
 * the client's login; Disconnect clears only the all-data flag. The destructor cuts its
 * connections and back references before releasing the parts, so nothing they do while going
 * reaches this object.
 */
#include "client_api/facade/client_api.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "trading/infrastructure/global_var.h"
#include "trading/infrastructure/log_file.h"
#include "trading/infrastructure/string_values.h"

#include <utility>

namespace orbiton {

COrbitonClientAPI::COrbitonClientAPI(platform::Runtime runtime) : m_runtime(std::move(runtime))
{
    // The log file is written only when an entry is added, so an idle object writes nothing.
    log = std::make_shared<kestro::CLogFile>(m_runtime.clock);
    log->setFileName(QStringLiteral("c:\\apiqrb.txt"));
    log->setLogLevel(1);
    log->setLogEnabled(true);
    m_bAllDataLoaded = false;
    m_bSymbolsReceived = false;
    m_oHighLowSymbol = std::make_unique<COSymbol>();
    m_oSymbolsManager = std::make_unique<CSymbolsManager>(m_runtime);
    m_oAccountsManager = std::make_unique<CAccountsManager>(m_runtime);
    m_oStrValues = std::make_shared<kestro::CStringValues>();
    m_oClient = std::make_unique<CDataClient>(m_runtime);
    m_oClient->SetLoginType(QStringLiteral("CLIENTAPI"));
    m_oSecurity = std::make_shared<CSecurity>();
    m_oClient->SecurityRef = m_oSecurity;
    m_oGlobalVar = std::make_shared<kestro::CGlobalVar>();
    // SetRefs needs the symbols manager, the client and the security object, so it follows their
    // creation.
    m_oAccountsManager->SetRefs(*m_oSymbolsManager, *m_oClient, m_oSecurity);
    m_loadTimeout = m_runtime.createTimer();
    // The load timer is made disabled; its tick reaches OnLoadTimeout only once it is enabled.
    m_loadTimeout->setEnabled(false);
    m_loadTimeout->tick.connect([this] { OnLoadTimeout(); });
    connectLoadRoad();
    connectPublicEvents();
}

COrbitonClientAPI::~COrbitonClientAPI()
{
    // Nothing the owned objects do while they go may reach this object's handlers or its user.
    m_connections.clear();
    // Back references are cleared before any reset so an object released later cannot call into
    // this one.
    m_oClient->setPriceTextOwner(nullptr);
    m_oAccountsManager->setPriceRoadOwner(nullptr);
    m_oSymbolsManager->setPriceRoadOwner(nullptr);
    m_loadTimeout.reset();
    m_oClient.reset();
    m_oSymbolsManager.reset();
    m_oSecurity.reset();
    m_oAccountsManager.reset();
    m_oGlobalVar.reset();
    m_oHighLowSymbol.reset();
}

void COrbitonClientAPI::SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                                     qint32 ServerPort)
{
    m_oClient->SetFirstIP(ServerIP);
    m_oClient->SetServerAddress(ServerIP);
    m_oClient->SetServerPort(double(ServerPort));
    m_oClient->SetLoginUN(Username);
    m_oClient->SetLoginPW(Password);
}

void COrbitonClientAPI::Login()
{
    m_bSymbolsReceived = false;
    m_bAllDataLoaded = false;
    m_oClient->Login();
}

void COrbitonClientAPI::Disconnect()
{
    m_bAllDataLoaded = false;
    m_oClient->Disconnect(false);
}

bool COrbitonClientAPI::LogedOn() const { return m_oClient->LogedOn(); }

qint32 COrbitonClientAPI::SelectedAccountID() const
{
    const auto &account = m_oAccountsManager->SelectedAccount();
    // 0 stands for no selected account.
    return account ? account->AccountID() : 0;
}

} // namespace orbiton
