#pragma once
// CMoneyTrans: a money transaction on an account (token 145) after the account and privilege
// checks. Every answer is reported as done: the answer's layout carries nothing this class reads.

#include "client_api/protocol/request_core.h"
#include "platform/event.h"
#include "trading/infrastructure/trading_enums.h"

#include <QString>

#include <memory>

namespace kestro {
class CAccountsTransactions;
}

namespace orbiton {

class CSecurity;

class CMoneyTrans : public RequestCore
{
public:
    // The privilege table and the trading model the checks use.
    void SetRefs(std::shared_ptr<const CSecurity> Security, std::shared_ptr<const kestro::CAccountsTransactions> Accounts);
    // Checks, then sends: 3 for an account the model lacks, 8 for an amount not above 0 (an
    // adjustment may be 0), 2 without the privilege of the type (deposit, withdrawal,
    // adjustment, credit in, credit out; other types need none), else sends and answers 1.
    // Without SetRefs a platform::Fault (Object).
    qint16 MakeMoneyTrans(qint32 AccountID, kestro::AccountTransTypeEnum TransType, double Amount, qint32 WhoID,
                          const QString &Description);

    // --- results (qdc::IClientServer) ---
    void OneRowResultreceived(qint16 CallerToken, qint16 Parameters, const QStringList &ParamVals) override;
    // True for 145 only.
    bool HasThisToken(qint16 vToken) override;

    platform::Event<bool /*Done*/> MoneyTransResultReceived;

private:
    std::shared_ptr<const CSecurity> m_security;
    std::shared_ptr<const kestro::CAccountsTransactions> m_accounts;
};

} // namespace orbiton
