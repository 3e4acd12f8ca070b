/*
 * Gives tests static, direct access to an API object's data client, symbols and accounts managers,
 * security object, global variables, high-low symbol and price road, and read-write access to its
 * all-data-loaded and symbols-received flags. Each accessor returns a reference into the live
 * object, so changes made through it act on that object and are valid only as long as it exists.
 */
#pragma once
// Test access to the parts of an API object: the objects it owns and its two progress flags.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/client_api.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "trading/infrastructure/global_var.h"

namespace orbiton {

class ClientApiProbe
{
public:
    static CDataClient &dataClient(COrbitonClientAPI &api) { return *api.m_oClient; }
    static CAccountsManager &accountsManager(COrbitonClientAPI &api) { return *api.m_oAccountsManager; }
    static CSymbolsManager &symbolsManager(COrbitonClientAPI &api) { return *api.m_oSymbolsManager; }
    static const std::shared_ptr<CSecurity> &security(COrbitonClientAPI &api) { return api.m_oSecurity; }
    static kestro::CGlobalVar &globalVar(COrbitonClientAPI &api) { return *api.m_oGlobalVar; }
    static COSymbol &highLowSymbol(COrbitonClientAPI &api) { return *api.m_oHighLowSymbol; }
    // What the managers' price road tells the API object.
    static PriceRoadOwner &priceRoad(COrbitonClientAPI &api) { return api.m_priceRoad; }
    static bool allDataLoaded(const COrbitonClientAPI &api) { return api.m_bAllDataLoaded; }
    static bool symbolsReceived(const COrbitonClientAPI &api) { return api.m_bSymbolsReceived; }
    static void setAllDataLoaded(COrbitonClientAPI &api, bool on) { api.m_bAllDataLoaded = on; }
    static void setSymbolsReceived(COrbitonClientAPI &api, bool on) { api.m_bSymbolsReceived = on; }
    // Runs the API object's own demo-account reporting with the given text, without any server
    // answer.
    static void reportDemoAccountResult(COrbitonClientAPI &api, const QString &text)
    {
        api.ReportDemoAccountResult(text);
    }
};

} // namespace orbiton
