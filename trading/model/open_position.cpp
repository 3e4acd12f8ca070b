/*
 * Open positions compute their prices and profit from their client parameter object each time they
 * are asked. Each setter that changes what the profit reads tells the owning account's position
 * set to forget its remembered figures. The set can sum every position's profit afresh, or
 * remember each rounded figure together with the change counts of the symbols it read. A later
 * update then recomputes only the figures whose symbols changed. The walks over positions go in
 * blocks of 32, and the memory for each block is requested before the block is visited.
 */
#include "trading/model/open_position.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/account.h"
#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"

#include <algorithm>

namespace kestro {

// Every pricing read goes through here, so a position without parameters raises a fault.
const CClientParam &COpenPosition::param() const
{
    if (!m_symbolParam)
        objectNotSet();
    return *m_symbolParam;
}

void COpenPosition::pricingChanged() const
{
    // A position not yet tied to an account, or whose account is gone, has no remembered figures
    // to forget.
    if (const std::shared_ptr<CAccount> owner = m_account.lock()) {
        if (const auto &positions = owner->OpenPositions())
            positions->forgetFigures();
    }
}

void COpenPosition::setPrice(double v)
{
    // The precision comes from the parameter object, so setSymbolParam must run first, as Add
    // does.
    m_price = displayPrecisionPrice(m_symbolParam.get(), v);
    pricingChanged();
}

void COpenPosition::setType_no(OperationTypeEnum v)
{
    m_typeNo = v;
    pricingChanged();
}

void COpenPosition::setLots(double v)
{
    m_lots = v;
    pricingChanged();
}

void COpenPosition::setInterest(double v)
{
    m_interest = v;
    pricingChanged();
}

void COpenPosition::setSymbolParam(std::shared_ptr<CClientParam> v)
{
    m_symbolParam = std::move(v);
    pricingChanged();
}

double COpenPosition::ClosePrice() const
{
    return param().ClosePriceWithSpread(m_typeNo);
}

double COpenPosition::RefClosePrice() const
{
    const CClientParam *parent = param().parentObject();
    // The parent parameters give the reference symbol's close price; without them a fault is
    // raised.
    if (!parent)
        objectNotSet();
    return parent->ClosePriceWithSpread(m_typeNo);
}

double COpenPosition::Commission() const
{
    // The commission value is negated: a charge of 5 reads as -5.
    return -param().CommissionValue(m_lots);
}

double COpenPosition::FloatingProfitLoss(CommCalcTypeEnum vCommCalcType) const
{
    // The close price, commission and reference price each raise a fault when their objects are
    // missing, before the symbol is read.
    const double closePrice = ClosePrice();
    const double commission = param().CommissionValue(m_lots);
    const double refPrice = RefClosePrice();
    const CSymbol *symbol = param().symbolObject();
    if (!symbol)
        objectNotSet();
    const double profit = symbol->DealProfit(m_price, closePrice, m_lots, m_typeNo, m_interest, commission,
                                             vCommCalcType, refPrice, true);
    // The result is checked before rounding, so an infinite result raises Overflow. Halves go to
    // even: 0.125 becomes 0.12.
    return platform::roundHalfEven(checkedResult(profit), 2);
}

double COpenPosition::AddInterest(qint16 vDayFactor, double YearlyBuyRate, double YearlySellRate, qint16 YearDays)
{
    const auto symbol = param().Symbol();
    if (!symbol)
        objectNotSet();
    // A YearDays of zero raises a fault before the interest changes.
    if (YearDays == 0)
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("Division by zero"));
    // The buy rate applies to BuyType and the sell rate to every other type.
    const double rate = m_typeNo == BuyType ? YearlyBuyRate : YearlySellRate;
    // Example: rate 0.05, day factor 1, 2 lots, factor 100000 and 360 days give 10000 / 360 =
    // 27.777..., which rounds to 27.78.
    double amount = checkedResult(rate * (vDayFactor * m_lots * symbol->Factor()) / YearDays);
    amount = platform::roundHalfEven(amount, 2);
    // The sum is checked before it is stored, so an overflow leaves the interest unchanged.
    m_interest = checkedResult(m_interest + amount);
    pricingChanged();
    return amount;
}

COpenPositions::~COpenPositions()
{
    COpenPositions::Deallocate();
}

template <typename Visit>
void COpenPositions::forEachPrefetched(Visit &&visit) const
{
    // Each position reads its parameters, which read their symbol: three objects apart on the
    // heap, each found through the one before. Read one position at a time, an account waits for
    // memory three times per position. So a block of positions is first asked for, then their
    // parameters, then those parameters' symbols, and the waits of a block overlap; the
    // positions are then visited in insertion order.
    constexpr qsizetype kBlock = 32;
    const auto first = m_items.begin();
    const qsizetype count = m_items.Count();
    for (qsizetype i = 0; i < std::min(count, kBlock); i += 4)
        __builtin_prefetch(&first[i]); // four references a cache line
    for (qsizetype start = 0; start < count; start += kBlock) {
        const auto from = first + start;
        const auto to = first + std::min(count, start + kBlock);
        for (auto it = from; it != to; ++it)
            (*it)->prefetchPricing();
        for (auto it = from; it != to; ++it)
            __builtin_prefetch((*it)->SymbolParam().get());
        for (auto it = from; it != to; ++it) {
            if (const CClientParam *param = (*it)->SymbolParam().get())
                param->prefetchPricing();
        }
        // visit gets the position's index from 0 in insertion order; RefreshFloatingProfitLoss
        // stores figures at that index.
        for (auto it = from; it != to; ++it)
            visit(qsizetype(it - first), **it);
    }
}

double COpenPositions::TotalFloatingProfitLoss(CommCalcTypeEnum vCommCalcType) const
{
    double total = 0;
    forEachPrefetched([&](qsizetype, const COpenPosition &position) {
        total += position.FloatingProfitLoss(vCommCalcType);
    });
    // Each figure is rounded, but the sum is not; an infinite sum raises Overflow.
    return checkedResult(total);
}

COpenPositions::Figure COpenPositions::figureOf(const COpenPosition &position, CommCalcTypeEnum vCommCalcType)
{
    Figure figure;
    figure.value = position.FloatingProfitLoss(vCommCalcType);
    // FloatingProfitLoss has checked that the parameters, their parent and the symbol are set.
    const CClientParam &param = *position.SymbolParam();
    // Recording the change counts now lets current() detect a later price change on either symbol.
    figure.symbol = param.symbolObject();
    figure.symbolChanges = figure.symbol->PricingChanges();
    figure.refSymbol = param.parentObject()->symbolObject();
    if (figure.refSymbol)
        figure.refSymbolChanges = figure.refSymbol->PricingChanges();
    // A reference price of -1 sends the profit to the symbol's own reference symbol.
    figure.alwaysCompute = !figure.refSymbol || position.RefClosePrice() == -1;
    return figure;
}

double COpenPositions::RefreshFloatingProfitLoss(const FiguresBasis &basis)
{
    // Cleared first, so a fault partway through leaves no half-filled figures marked as kept.
    m_figuresKept = false;
    m_figures.resize(size_t(m_items.Count()));
    double total = 0;
    forEachPrefetched([&](qsizetype i, const COpenPosition &position) {
        const Figure figure = figureOf(position, basis.commCalcType);
        m_figures[size_t(i)] = figure;
        total += figure.value;
    });
    total = checkedResult(total);
    // The basis is stored only once every figure is in place.
    m_figuresBasis = basis;
    m_figuresKept = true;
    return total;
}

double COpenPositions::UpdateFloatingProfitLoss(const FiguresBasis &basis)
{
    // The basis holds the parameters and the symbol table as they were, so the symbols the
    // figures name are still those the positions price with.
    if (!m_figuresKept || !(basis == m_figuresBasis) || m_figures.size() != size_t(m_items.Count()))
        return RefreshFloatingProfitLoss(basis);
    for (const Figure &figure : m_figures)
        __builtin_prefetch(figure.symbol);
    m_figuresKept = false; // until every figure is current again
    const auto first = m_items.begin();
    double total = 0;
    // Index i matches insertion order because every add or remove forgets the figures, which
    // forces a full refresh.
    for (size_t i = 0; i < m_figures.size(); ++i) {
        Figure &figure = m_figures[i];
        // Only stale figures are recomputed; the sum still runs over all of them in the same
        // order, so it equals a full refresh.
        if (!figure.current())
            figure = figureOf(*first[qsizetype(i)], basis.commCalcType);
        total += figure.value;
    }
    total = checkedResult(total);
    m_figuresKept = true;
    return total;
}

bool COpenPositions::FiguresKeepCents() const
{
    // When no figures are remembered, the answer is true.
    if (!m_figuresKept)
        return true;
    return std::all_of(m_figures.begin(), m_figures.end(), [](const Figure &f) { return keepsCents(f.value); });
}

std::shared_ptr<COpenPosition> COpenPositions::Add(double Price, const std::shared_ptr<CClientParam> &vSymbol,
                                                   double lots, OperationTypeEnum Type_no, qint32 Ticket,
                                                   const std::shared_ptr<CAccount> &Account, double Interest,
                                                   const QString &PosTime)
{
    const QString key = idKey(Ticket);
    // A duplicate ticket returns no position and leaves the set unchanged.
    if (m_items.Contains(key))
        return {};
    try {
        // The position is built in full before it is listed, so a fault while setting it leaves
        // the set unchanged.
        auto position = std::make_shared<COpenPosition>();
        position->setSymbolParam(vSymbol);
        position->setPrice(Price);
        position->setLots(lots);
        position->setType_no(Type_no);
        position->setTicket(Ticket);
        position->setInterest(Interest);
        position->setPosTime(PosTime);
        // The account is set last, so the setters above found no owner to notify.
        position->setAccount(Account);
        m_items.Add(position, key);
        // This call forgets the figures that the setters could not.
        forgetFigures();
        return position;
    } catch (const platform::Fault &) {
        // A fault raised while building the position gives an empty result.
        return {};
    }
}

} // namespace kestro
