#pragma once
// Open positions of one account. A position keeps its open data; everything that depends on
// prices (close prices, commission, floating profit or loss) is computed from the symbol's
// current quotes and the client's parameters on every call, so nothing goes stale.

#include "trading/model/keyed_set.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/symbol.h"

#include <QString>

namespace kestro {

class CAccount;
class CClientParam;

class COpenPosition : public ISafeObject
{
public:
    // Adds one period's interest, rounded to cents, and returns the amount added. Interest is
    // left unchanged when the amount cannot be computed (YearDays 0 included).
    double AddInterest(qint16 vDayFactor, double YearlyBuyRate, double YearlySellRate, qint16 YearDays);
    // Profit or loss if the position were closed now, rounded to 2 decimals (halves to even).
    double FloatingProfitLoss(CommCalcTypeEnum vCommCalcType) const;
    // Close price of the reference symbol for this side, through the client's parameters.
    double RefClosePrice() const;
    // The client's bid for a buy position, the client's ask for a sell position.
    double ClosePrice() const;

    qint32 Ticket() const { return m_ticket; }
    void setTicket(qint32 v) { m_ticket = v; }
    OperationTypeEnum Type_no() const { return m_typeNo; }
    void setType_no(OperationTypeEnum v) { m_typeNo = v; }
    double lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    double Interest() const { return m_interest; }
    void setInterest(double v) { m_interest = v; }
    const std::shared_ptr<CClientParam> &SymbolParam() const { return m_symbolParam; }
    void setSymbolParam(std::shared_ptr<CClientParam> v) { m_symbolParam = std::move(v); }
    // Stored at the symbol's display precision; needs SymbolParam with its symbol.
    double Price() const { return m_price; }
    void setPrice(double v);
    bool Liquidated() const { return m_liquidated; }
    void setLiquidated(bool v) { m_liquidated = v; }
    // The owning account (a back reference), or no object.
    std::shared_ptr<CAccount> Account() const { return m_account.lock(); }
    void setAccount(const std::shared_ptr<CAccount> &v) { m_account = v; }
    QString PosTime() const { return m_posTime; }
    void setPosTime(const QString &v) { m_posTime = v; }
    QString Note() const { return m_note; }
    void setNote(const QString &v) { m_note = v; }
    // The commission of the position's size with its sign inverted: a charge reads negative.
    double Commission() const;

    void Deallocate() override { m_account.reset(); }

    // Asks the memory for the fields FloatingProfitLoss reads, ahead of a loop that reads them.
    void prefetchPricing() const
    {
        __builtin_prefetch(&m_typeNo);
        __builtin_prefetch(&m_symbolParam);
    }

private:
    const CClientParam &param() const;

    // What the floating profit reads comes first, within one cache line of the object's start.
    qint32 m_ticket = 0;
    OperationTypeEnum m_typeNo = OperationTypeEnum(0);
    double m_lots = 0;
    double m_interest = 0;
    double m_price = 0;
    std::shared_ptr<CClientParam> m_symbolParam;
    bool m_liquidated = false;
    std::weak_ptr<CAccount> m_account;
    QString m_posTime;
    QString m_note;
};

class COpenPositions : public KeyedSet<COpenPosition>, public ISafeObject
{
public:
    ~COpenPositions() override;

    // Sum of every position's rounded floating profit or loss, in insertion order; the sum
    // itself is not rounded again.
    double TotalFloatingProfitLoss(CommCalcTypeEnum vCommCalcType) const;
    // No position, and nothing changes, when the ticket is already listed or the price cannot
    // be stored (no parameter object).
    std::shared_ptr<COpenPosition> Add(double Price, const std::shared_ptr<CClientParam> &vSymbol, double lots,
                                       OperationTypeEnum Type_no, qint32 Ticket,
                                       const std::shared_ptr<CAccount> &Account, double Interest,
                                       const QString &PosTime);
    // Empties the set without running the positions' release steps.
    void Clear() { m_items.Clear(); }

    void Deallocate() override { releaseAll(m_items); }
};

} // namespace kestro
