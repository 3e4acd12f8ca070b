#pragma once
// COAccount: the read-only view of one account: its ids, its money figures (read from the
// account's summaries at every call) and its client's names. The view holds the account
// shared; a view that was never pointed, or an account without summaries or client, raises an
// Object fault.

#include <QString>

#include <memory>

namespace kestro {
class CAccount;
class CClient;
class CSummaries;
}

namespace orbiton {

class COAccount
{
public:
    qint32 AccountID() const;
    qint32 ClientID() const;
    double Balance() const;
    double FloatingProfitLoss() const;
    double Credit() const;
    double Equity() const;
    double MarginRequirement() const;
    // A ratio, 1.0 being 100 per cent.
    double MarginLevel() const;
    double EffectiveMargin() const;
    bool DemoAccount() const;
    QString FirstName() const;
    QString SecondName() const;
    QString ThirdName() const;
    QString LastName() const;
    QString FullName() const;
    void setAccount(std::shared_ptr<kestro::CAccount> value);

private:
    const kestro::CAccount &account() const;
    const kestro::CSummaries &summaries() const;
    std::shared_ptr<kestro::CClient> client() const;

    std::shared_ptr<kestro::CAccount> m_account;
};

} // namespace orbiton
