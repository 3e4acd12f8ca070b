#pragma once
// Small readings the accounts engine applies to the loosely typed values its owner hands it,
// and the ten figures it reports for an account.

#include <QString>
#include <QVariant>

namespace kestro {

class CAccount;
class CSymbol;

// Decimal text of an id without a leading blank: the key of every keyed collection.
inline QString idText(qint32 id) { return QString::number(id); }
// The engine's own key of an account: client and account id in one number.
inline qint64 accountKey(qint32 clientId, qint32 accountId)
{
    return (qint64(clientId) << 32) | quint32(accountId);
}

// Leading-number reading of the value's text (platform::leadingNumberOf), rounded to a whole number (halves to even); Overflow outside the type's range.
qint32 leadingInt32(const QVariant &value);
qint16 leadingInt16(const QVariant &value);
// Strict conversion of a number or numeric text; a fault for anything else.
double strictDouble(const QVariant &value);
qint32 strictInt32(const QVariant &value);

// Whether the symbol trades now. A released symbol has no trading times left: "object not set".
bool symbolTradesNow(const CSymbol &symbol);

struct AccountFigures
{
    qint32 clientId = 0;
    qint32 accountId = 0;
    double balance = 0;
    double floating = 0;
    double credit = 0;
    double equity = 0;
    double marginRequirement = 0;
    double marginLevel = 0;
    double effectiveMargin = 0;
    qint32 openPositions = 0;
};

// Read in the order the account's views expect them.
AccountFigures accountFigures(const CAccount &account);

// Raises an event that carries an account's ten figures (the list-view events).
template <typename Event>
void raiseAccountFigures(const Event &event, const CAccount &account)
{
    AccountFigures f = accountFigures(account);
    event.raise(f.clientId, f.accountId, f.balance, f.floating, f.credit, f.equity,
                f.marginRequirement, f.marginLevel, f.effectiveMargin, f.openPositions);
}

} // namespace kestro
