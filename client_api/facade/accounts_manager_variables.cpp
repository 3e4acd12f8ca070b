// The answers that open a session's loading: the server variables with the version gate, the
// privileges that start the book's requests, and the symbol list.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/global_var.h"
#include "trading/model/accounts_transactions.h"

#include <limits>
#include <optional>

namespace orbiton {

namespace {

// The version weight rel*100 + ver*10 + pat, when it fits the 16 bits the comparison uses.
std::optional<qint16> versionWeight(qint32 rel, qint32 ver, qint32 pat)
{
    const qint32 weight = rel * 100 + ver * 10 + pat;
    if (weight < std::numeric_limits<qint16>::min() || weight > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(weight);
}

// The required version read from "rel,ver,pat": its three numbers and weight, or nothing when
// the text has fewer than three parts, a part that is not a 16-bit whole number or a weight
// outside 16 bits.
struct RequiredVersion
{
    qint16 rel = 0, ver = 0, pat = 0, weight = 0;
};
std::optional<RequiredVersion> readRequiredVersion(const QStringList &parts)
{
    if (parts.size() < 3)
        return std::nullopt;
    RequiredVersion v;
    try {
        v.rel = platform::toInt16(parts[0]);
        v.ver = platform::toInt16(parts[1]);
        v.pat = platform::toInt16(parts[2]);
    } catch (const platform::Fault &) {
        return std::nullopt;
    }
    const auto weight = versionWeight(v.rel, v.ver, v.pat);
    if (!weight)
        return std::nullopt;
    v.weight = *weight;
    return v;
}

} // namespace

void CAccountsManager::VariablesRecieved(kestro::CGlobalVar &GlobalVar, const QString &Globals,
                                         const QString &LastTickTime, const QString &Versions, qint16 CurrentRel,
                                         qint16 CurrentVer, qint16 CurrentPat, double vGMTOffset,
                                         qint16 GWPricesStep, qint32 FirstWL, bool ReadOnlyLogin)
{
    setReadOnlyLogin(ReadOnlyLogin);
    // This runs on the session's receive path, where a fault would log in again and again;
    // a text that cannot be read is refused like a newer required version instead.
    const QStringList parts = Versions.split(QLatin1Char(','));
    const std::optional<RequiredVersion> required = readRequiredVersion(parts);
    const std::optional<qint16> own = versionWeight(CurrentRel, CurrentVer, CurrentPat);
    if (required && own && *own >= required->weight) {
        GlobalVar.SetValues(Globals);
        setChangePriceSeconds(GlobalVar.PriceChangedTimer());
        m_symbolsManager->setLastTickTime(LastTickTime);
        m_symbolsManager->setGWPricesStep(GWPricesStep);
    } else {
        const QString shown = required ? QStringLiteral("%1.%2.%3").arg(required->rel).arg(required->ver).arg(required->pat)
                                       : parts.join(QLatin1Char('.'));
        m_runtime.notify(QStringLiteral("You have to use Orbiton API version ") + shown + QStringLiteral(" or more"),
                         QString());
        m_dataClient->Disconnect(false);
    }
    m_gmtOffset = vGMTOffset;
    m_firstWhiteLabel = FirstWL;
}

void CAccountsManager::PrivsRecieved(const QString &vPrivs, qint32 vTreePriv, const QString &ClientOrBo)
{
    m_oAccountsTransactions->Unload();
    if (const auto security = m_security.lock())
        security->UserHasThesePrivs(vPrivs);
    m_treePrivID = vTreePriv;
    m_dataClient->ClientServer->GetAllSymbols(m_treePrivID, ClientOrBo, m_dataClient->LoginUser());
    m_dataClient->ClientServer->GetClients(m_treePrivID);
    m_dataClient->ClientServer->GetAccounts(m_treePrivID);
}

bool CAccountsManager::SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results,
                                       qint16 Parameters)
{
    return m_symbolsManager->SymbolsRecieved(NoRows, DataArray, Results, Parameters);
}

} // namespace orbiton
