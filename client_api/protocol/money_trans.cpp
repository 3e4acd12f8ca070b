/*
 * Checks a money transaction on an account and sends it, returning small result codes for ordinary
 * failures instead of throwing. SetRefs must come first, because MakeMoneyTrans looks up the
 * account in the trading model and the privilege in the security table before sending. The
 * server's answer becomes a single done event, whatever it carries.
 */
#include "client_api/protocol/money_trans.h"

#include "client_api/protocol/request_parameters.h"
#include "client_api/protocol/security.h"
#include "platform/fault.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"

#include <optional>

namespace orbiton {

namespace {

// Answers of MakeMoneyTrans (the API's calling results).
constexpr qint16 SuccessResult = 1;
constexpr qint16 NoPrivilegeResult = 2;
constexpr qint16 InvalidAccountResult = 3;
constexpr qint16 InvalidAmountResult = 8;

std::optional<PrivsEnum> privilegeOf(kestro::AccountTransTypeEnum type)
{
    switch (type) {
    case kestro::DepositAccTrans: return DepositPriv;
    case kestro::WithdrawalAccTrans: return WithdrawalPriv;
    case kestro::AdjustmentAccTrans: return AdjustmentPriv;
    case kestro::CreditInAccTrans: return CreditInPriv;
    case kestro::CreditOutAccTrans: return CreditOutPriv;
    default: return std::nullopt;
    }
}

} // namespace

void CMoneyTrans::SetRefs(std::shared_ptr<const CSecurity> Security,
                          std::shared_ptr<const kestro::CAccountsTransactions> Accounts)
{
    m_security = std::move(Security);
    m_accounts = std::move(Accounts);
}

qint16 CMoneyTrans::MakeMoneyTrans(qint32 AccountID, kestro::AccountTransTypeEnum TransType, double Amount,
                                   qint32 WhoID, const QString &Description)
{
    if (!m_security || !m_accounts)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("The money transaction has no references set"));
    // The checks run in a fixed order: account, then amount, then privilege. A deposit of 0 on an
    // unknown account therefore answers 3, not 8.
    const auto account = m_accounts->AccountByAccountID(AccountID);
    if (!account)
        return InvalidAccountResult;
    // The negated test also rejects NaN. Adjustments skip it entirely: a withdrawal of -5 answers
    // 8, while an adjustment of -5 goes on.
    if (!(Amount > 0) && TransType != kestro::AdjustmentAccTrans)
        return InvalidAmountResult;
    // Types with no mapped privilege skip this check.
    if (const auto needed = privilegeOf(TransType); needed && !m_security->UserHasPriv(*needed))
        return NoPrivilegeResult;
    // The client id comes from the trading model, not the caller. The empty text sits between the
    // amount and the type.
    Request(kestro::ACCOUNT_TRANS_TOKEN, RequestParameters()
                                             .plain(account->ClientID())
                                             .plain(AccountID)
                                             .real(Amount)
                                             .text(QString())
                                             .plain(TransType)
                                             .plain(WhoID)
                                             .text(Description));
    return SuccessResult;
}

void CMoneyTrans::OneRowResultreceived(qint16 CallerToken, qint16 Parameters, const QStringList &ParamVals)
{
    Q_UNUSED(CallerToken);
    Q_UNUSED(Parameters);
    Q_UNUSED(ParamVals);
    // The event always carries true, whatever the answer's values.
    MoneyTransResultReceived.raise(true);
}

bool CMoneyTrans::HasThisToken(qint16 vToken)
{
    return vToken == kestro::ACCOUNT_TRANS_TOKEN;
}

} // namespace orbiton
