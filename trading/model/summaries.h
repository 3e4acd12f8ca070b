#pragma once
// One trading account's money figures: seven stored as the server sends them, the floating
// profit or loss kept current by the accounts engine, and the figures derived from them on
// every read (nothing is cached, so a write shows in the next read).

#include "platform/event.h"
#include "trading/infrastructure/safe_object.h"

#include <QVariant>

#include <optional>

namespace kestro {

class CSummaries : public ISafeObject
{
public:
    CSummaries();

    // Stores PreviousMargin, TotalDeposit, TotalCommission, TotalInterest, MarginRequirement,
    // NetProfit and Credit in that order (the interest comes last in the call), then raises
    // DataChanged. An argument that is no number raises a fault there: the figures stored
    // before it keep their new values, and DataChanged is not raised.
    void SetValues(const QVariant &PrevMargin, const QVariant &TotDep, const QVariant &TotComm,
                   const QVariant &MarginReq, const QVariant &NetProfit, const QVariant &TotCredit,
                   const QVariant &TotInt);
    // All nine figures to 0 (MarginAccount untouched); raises nothing.
    void Init();
    void FloatingProfitLossChanged(double ChangeValue, bool ReflectInterface);
    void ValueChanged(double ChangeValue, bool ReflectInterface);

    double PreviousMargin() const { return m_previousMargin; }
    void setPreviousMargin(double v) { m_previousMargin = v; }
    double TotalDeposit() const { return m_totalDeposit; }
    void setTotalDeposit(double v) { m_totalDeposit = v; }
    double TotalCommission() const { return m_totalCommission; }
    void setTotalCommission(double v) { m_totalCommission = v; }
    double TotalInterest() const { return m_totalInterest; }
    void setTotalInterest(double v) { m_totalInterest = v; }
    double MarginRequirement() const { return m_marginRequirement; }
    void setMarginRequirement(double v) { m_marginRequirement = v; }
    double NetProfit() const { return m_netProfit; }
    void setNetProfit(double v) { m_netProfit = v; }
    double Credit() const { return m_credit; }
    void setCredit(double v) { m_credit = v; }

    // Writing these two raises DataChanged, even when the value is unchanged.
    double FloatingProfitLoss() const { return m_floatingProfitLoss; }
    void setFloatingProfitLoss(double v);
    double FloatingValue() const { return m_floatingValue; }
    void setFloatingValue(double v);

    double Balance() const;
    double Cash() const;
    double marginLevel() const; // a ratio: 1.0 is 100 per cent
    double Equity() const;
    double EffectiveMargin() const;
    // Reads every derived figure as it would be with this floating profit or loss, without
    // storing it: raises the fault that a read would raise afterwards.
    void checkFiguresWith(double floating) const;
    // The money figures a price moves, as they would be with this floating profit or loss
    // (the effective margin unrounded); raises the fault checkFiguresWith raises.
    struct PriceFigures
    {
        double floating = 0;
        double equity = 0;
        double effectiveMargin = 0;
    };
    PriceFigures priceFiguresWith(double floating) const;
    // The seven stored figures as SetValues takes them, as numbers.
    struct StoredValues
    {
        double previousMargin = 0;
        double totalDeposit = 0;
        double totalCommission = 0;
        double totalInterest = 0;
        double marginRequirement = 0;
        double netProfit = 0;
        double credit = 0;
    };
    // The first money figure that would leave MoneyBound were these values stored, with the
    // floating profit or loss and the margin kind as they stand: one of the values, or the
    // balance, cash, equity or effective margin made of them, named and written as
    // "deposit 1E+14"; none when every figure keeps its cents. Nothing is stored.
    std::optional<QString> figureBeyondBoundWith(const StoredValues &values) const;

    bool MarginAccount() const { return m_marginAccount; }
    void setMarginAccount(bool v) { m_marginAccount = v; }

    void Deallocate() override;

    platform::Event<> DataChanged;

private:
    double equityWith(double floating) const;
    double marginLevelWith(double floating) const;
    double unroundedEffectiveMarginWith(double floating) const;

    double m_previousMargin = 0;
    double m_totalDeposit = 0;
    double m_totalCommission = 0;
    double m_totalInterest = 0;
    double m_marginRequirement = 0;
    double m_netProfit = 0;
    double m_credit = 0;
    double m_floatingProfitLoss = 0;
    double m_floatingValue = 0;
    bool m_marginAccount = false;
};

} // namespace kestro
