/*
 * Keeps an account's stored money figures and works out balance, cash, equity, margin level and
 * effective margin from them on every read, passing each sum through checkedResult. SetValues and
 * the two floating setters raise DataChanged. The two delta methods add a change and raise the
 * event only when asked. The helpers ending in "With" compute the same figures for a floating
 * profit or loss that is not stored. priceFiguresWith and checkFiguresWith use them to test a
 * price move before it lands, and figureBeyondBoundWith tests a whole set of stored values on a
 * throwaway copy.
 */
#include "trading/model/summaries.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/model/model_numbers.h"

#include <cmath>

namespace kestro {

CSummaries::CSummaries()
{
    // Init repeats the in-class zeroes, and m_marginAccount keeps its default false.
    Init();
}

void CSummaries::SetValues(const QVariant &PrevMargin, const QVariant &TotDep, const QVariant &TotComm,
                           const QVariant &MarginReq, const QVariant &NetProfit, const QVariant &TotCredit,
                           const QVariant &TotInt)
{
    m_previousMargin = platform::variantNumber(PrevMargin);
    m_totalDeposit = platform::variantNumber(TotDep);
    m_totalCommission = platform::variantNumber(TotComm);
    m_totalInterest = platform::variantNumber(TotInt);
    m_marginRequirement = platform::variantNumber(MarginReq);
    m_netProfit = platform::variantNumber(NetProfit);
    m_credit = platform::variantNumber(TotCredit);
    DataChanged.raise();
}

void CSummaries::Init()
{
    m_previousMargin = m_totalDeposit = m_totalCommission = m_totalInterest = 0;
    m_marginRequirement = m_netProfit = m_credit = 0;
    m_floatingProfitLoss = m_floatingValue = 0;
}

void CSummaries::FloatingProfitLossChanged(double ChangeValue, bool ReflectInterface)
{
    // The change is added to the running total, not assigned. With ReflectInterface false nothing
    // is raised, so several deltas can be added and the event raised once at the end.
    m_floatingProfitLoss = checkedResult(m_floatingProfitLoss + ChangeValue);
    if (ReflectInterface)
        DataChanged.raise();
}

void CSummaries::ValueChanged(double ChangeValue, bool ReflectInterface)
{
    m_floatingValue = checkedResult(m_floatingValue + ChangeValue);
    if (ReflectInterface)
        DataChanged.raise();
}

void CSummaries::setFloatingProfitLoss(double v)
{
    m_floatingProfitLoss = v;
    DataChanged.raise();
}

void CSummaries::setFloatingValue(double v)
{
    m_floatingValue = v;
    DataChanged.raise();
}

double CSummaries::Balance() const
{
    // Commission and interest are added like the rest, so a charge lowers the balance only when it
    // is stored as a negative number. For example, deposit 1000, net profit 250, commission -10
    // and interest -5 give 1235.
    return checkedResult(TotalDeposit() + PreviousMargin() + NetProfit() + TotalCommission() + TotalInterest());
}

double CSummaries::Cash() const
{
    // With a balance of 1235 and a margin requirement of -200, cash is 1035. marginLevelWith takes
    // the requirement's absolute value, so either sign is read.
    return checkedResult(MarginRequirement() + Balance());
}

double CSummaries::Equity() const
{
    return equityWith(m_floatingProfitLoss);
}

double CSummaries::marginLevel() const
{
    return marginLevelWith(m_floatingProfitLoss);
}

double CSummaries::EffectiveMargin() const
{
    // Rounds half to even at two decimals, so an unrounded 10.125 shows as 10.12 and 10.135 as
    // 10.14.
    return platform::roundHalfEven(unroundedEffectiveMarginWith(m_floatingProfitLoss), 2);
}

void CSummaries::checkFiguresWith(double floating) const
{
    // The figures are thrown away; the call is made only so that any fault from checkedResult
    // reaches the caller.
    priceFiguresWith(floating);
}

CSummaries::PriceFigures CSummaries::priceFiguresWith(double floating) const
{
    // Rounding a finite margin never fails, so the unrounded one is checked.
    PriceFigures figures{floating, equityWith(floating), 0}; // Balance on the way
    // The level is computed only so that its check runs, because PriceFigures does not hold it.
    marginLevelWith(floating);
    figures.effectiveMargin = unroundedEffectiveMarginWith(floating);
    return figures;
}

std::optional<QString> CSummaries::figureBeyondBoundWith(const StoredValues &values) const
{
    // Each stored value is checked on its own first, so a bad input is named itself rather than
    // through a sum it spoils.
    const std::pair<const char *, double> stored[] = {
        {"previous margin", values.previousMargin}, {"deposit", values.totalDeposit},
        {"commission", values.totalCommission},     {"interest", values.totalInterest},
        {"margin requirement", values.marginRequirement}, {"net profit", values.netProfit},
        {"credit", values.credit}};
    for (const auto &[name, value] : stored) {
        if (!keepsCents(value))
            return namedFigure(name, value);
    }
    // The figures derived from them, by the same reads the account makes once they are stored.
    CSummaries trial;
    trial.m_previousMargin = values.previousMargin;
    trial.m_totalDeposit = values.totalDeposit;
    trial.m_totalCommission = values.totalCommission;
    trial.m_totalInterest = values.totalInterest;
    trial.m_marginRequirement = values.marginRequirement;
    trial.m_netProfit = values.netProfit;
    trial.m_credit = values.credit;
    trial.m_marginAccount = m_marginAccount;
    PriceFigures figures;
    try {
        figures = trial.priceFiguresWith(m_floatingProfitLoss);
    } catch (const platform::Fault &) {
        // With every value in range only the margin level, equity over the margin, can fail.
        return namedFigure("margin requirement", values.marginRequirement);
    }
    const std::pair<const char *, double> derived[] = {{"balance", trial.Balance()},
                                                       {"cash", trial.Cash()},
                                                       {"equity", figures.equity},
                                                       {"effective margin", figures.effectiveMargin}};
    for (const auto &[name, value] : derived) {
        if (!keepsCents(value))
            return namedFigure(name, value);
    }
    return std::nullopt;
}

double CSummaries::equityWith(double floating) const
{
    return checkedResult(floating + Balance() + Credit());
}

double CSummaries::marginLevelWith(double floating) const
{
    // A zero requirement returns 1.0 (100 per cent) instead of dividing by zero.
    if (MarginRequirement() == 0)
        return 1.0;
    // Equity 1500 over a requirement of -500 gives 3.0.
    return checkedResult(equityWith(floating) / std::fabs(MarginRequirement()));
}

double CSummaries::unroundedEffectiveMarginWith(double floating) const
{
    // A margin account adds the requirement to equity, so the floating figure counts; any other
    // account leaves it out. With balance 1000, credit 100, requirement -300 and floating 50, the
    // results are 850 and 800.
    const double raw = MarginAccount() ? MarginRequirement() + equityWith(floating)
                                       : (Credit() + Balance()) + MarginRequirement();
    return checkedResult(raw);
}

void CSummaries::Deallocate()
{
    // Owns no other objects.
}

} // namespace kestro
