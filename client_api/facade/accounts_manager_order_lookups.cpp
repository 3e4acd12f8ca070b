// The lookups and the amount rule that the order checks use.

#include "client_api/facade/accounts_manager.h"

#include "client_api/protocol/data_client.h"
#include "platform/numbers.h"
#include "trading/model/client.h"
#include "trading/model/symbols.h"

#include <cmath>

namespace orbiton {

namespace {

constexpr double LargestAmount = 999999999;

// Whether Lots is a whole multiple of LotStep, compared at 4 decimals: the multiple below the
// amount is tried, then those above it while they do not pass it, so that a quotient left just
// under a whole number (0.3 / 0.1) still counts.
bool ValidateLotsStep(double Lots, double LotStep)
{
    // A step of 0 or less never reaches the amount.
    if (LotStep <= 0)
        return false;
    const double target = platform::roundHalfEven(Lots, 4);
    double x = platform::roundHalfEven(std::floor(Lots / LotStep) * LotStep, 4);
    bool ok = false;
    do {
        ok = platform::roundHalfEven(x, 4) == target;
        x += LotStep;
    } while (!ok && platform::roundHalfEven(x, 4) <= target);
    return ok;
}

} // namespace

bool CAccountsManager::ValidateLots(double Lots, const kestro::CClientParam &param)
{
    if (!(Lots > 0 && Lots <= LargestAmount))
        return false;
    if (!(Lots >= param.MinLots() && Lots <= param.MaxLots() && ValidateLotsStep(Lots, param.MinLots())))
        return false;
    return Lots > 0;
}

void CAccountsManager::CopySymbol(COSymbol &OSym, const std::shared_ptr<kestro::CClientParam> &SymParam) const
{
    if (!SymParam)
        return;
    OSym.setSymbolParam(SymParam);
    if (const auto client = m_selectedAccount ? m_selectedAccount->Client() : nullptr)
        OSym.setCommCalcType(client->CommCalcType());
}

std::shared_ptr<kestro::CClientParam> CAccountsManager::SelectedParam(qint32 SymbolID)
{
    if (!m_selectedAccount)
        return nullptr;
    const auto client = m_selectedAccount->Client();
    return client ? client->SymbolParam(SymbolID) : nullptr;
}

bool CAccountsManager::Tradable(const kestro::CSymbol &symbol) const
{
    return symbol.isUsed() && (symbol.HasPriv() || m_dataClient->LoginType() == QLatin1String("CLIENTAPI"));
}

std::shared_ptr<kestro::CSymbol> CAccountsManager::CSymbolByIDBO(qint32 ID)
{
    const auto symbol = m_symbols ? m_symbols->Item(QString::number(ID)) : nullptr;
    return symbol && symbol->HasPriv() && symbol->isUsed() ? symbol : nullptr;
}

} // namespace orbiton
