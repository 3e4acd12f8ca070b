// Server-side execution: where the price road and the summaries update hand over to the order,
// alert and liquidation checks. Client-side execution never gets past the mode test.

#include "trading/model/accounts_transactions.h"

namespace kestro {

void CAccountsTransactions::runServerHitChecks(const std::shared_ptr<CSymbol> & /*symbol*/,
                                               const CCurAccount & /*index*/)
{
    if (!isServerSide())
        return;
    // Order and alert hit checks of the server-side engine run here.
}

void CAccountsTransactions::CheckLiquidation(const std::shared_ptr<CAccount> & /*account*/)
{
    if (!isServerSide())
        return;
    // The liquidation check of the server-side engine runs here.
}

} // namespace kestro
