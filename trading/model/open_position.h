#pragma once
// Open positions of one account. A position keeps its open data; everything that depends on
// prices (close prices, commission, floating profit or loss) is computed from the symbol's
// current quotes and the client's parameters on every call, so nothing goes stale.

#include "trading/model/keyed_set.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/symbol.h"

#include <QString>

#include <vector>

namespace kestro {

class CAccount;
class CClientParam;
class CClientParams;
class CSymbols;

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
    void setType_no(OperationTypeEnum v);
    double lots() const { return m_lots; }
    void setLots(double v);
    double Interest() const { return m_interest; }
    void setInterest(double v);
    const std::shared_ptr<CClientParam> &SymbolParam() const { return m_symbolParam; }
    void setSymbolParam(std::shared_ptr<CClientParam> v);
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
    // What the floating profit reads changed: the owning set's remembered figures are dropped.
    void pricingChanged() const;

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

// What the figures a set remembers were computed with, besides the positions and the prices:
// the account node's commission type and parameters and the symbol table, each with its count
// of changes.
struct FiguresBasis
{
    CommCalcTypeEnum commCalcType = CommCalcTypeEnum(0);
    const CClientParams *params = nullptr;
    quint64 paramsChanges = 0;
    const CSymbols *symbols = nullptr;
    quint64 symbolsChanges = 0;

    bool operator==(const FiguresBasis &) const = default;
};

class COpenPositions : public KeyedSet<COpenPosition>, public ISafeObject
{
public:
    ~COpenPositions() override;

    // Sum of every position's rounded floating profit or loss, in insertion order; the sum
    // itself is not rounded again.
    double TotalFloatingProfitLoss(CommCalcTypeEnum vCommCalcType) const;
    // The same sum, remembering each position's rounded figure and the pricing it read.
    double RefreshFloatingProfitLoss(const FiguresBasis &basis);
    // The same sum again after a price change: only the positions whose symbol or reference
    // symbol changed its pricing since their figure was remembered are computed again, and the
    // sum is taken over all figures in insertion order as above, so it is the same to the last
    // bit. Everything is computed again when nothing is remembered or the basis changed.
    double UpdateFloatingProfitLoss(const FiguresBasis &basis);
    // Whether every figure remembered keeps its cents (keepsCents); true when none is.
    bool FiguresKeepCents() const;
    // Forgets the remembered figures: a position or its pricing changed.
    void forgetFigures() { m_figuresKept = false; }
    // No position, and nothing changes, when the ticket is already listed or the price cannot
    // be stored (no parameter object).
    std::shared_ptr<COpenPosition> Add(double Price, const std::shared_ptr<CClientParam> &vSymbol, double lots,
                                       OperationTypeEnum Type_no, qint32 Ticket,
                                       const std::shared_ptr<CAccount> &Account, double Interest,
                                       const QString &PosTime);
    // A missing key or position does nothing.
    void Remove(const QString &key)
    {
        forgetFigures();
        KeyedSet::Remove(key);
    }
    void Remove(int position)
    {
        forgetFigures();
        KeyedSet::Remove(position);
    }
    // Empties the set without running the positions' release steps.
    void Clear()
    {
        forgetFigures();
        m_items.Clear();
    }

    void Deallocate() override
    {
        forgetFigures();
        releaseAll(m_items);
    }

private:
    // A position's rounded floating profit or loss as last computed, with the symbols whose
    // pricing it read and their counts of changes then.
    struct Figure
    {
        double value = 0;
        const CSymbol *symbol = nullptr;
        const CSymbol *refSymbol = nullptr;
        quint64 symbolChanges = 0;
        quint64 refSymbolChanges = 0;
        // Reads a third symbol, or its reference is no symbol: computed every time.
        bool alwaysCompute = false;

        bool current() const
        {
            return !alwaysCompute && symbol->PricingChanges() == symbolChanges
                && refSymbol->PricingChanges() == refSymbolChanges;
        }
    };
    static Figure figureOf(const COpenPosition &position, CommCalcTypeEnum vCommCalcType);
    // Walks the positions in blocks whose memory is asked for ahead, calling visit(index, position).
    template <typename Visit>
    void forEachPrefetched(Visit &&visit) const;

    std::vector<Figure> m_figures; // in insertion order while m_figuresKept
    FiguresBasis m_figuresBasis;
    bool m_figuresKept = false;
};

} // namespace kestro
