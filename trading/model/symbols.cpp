#include "trading/model/symbols.h"

namespace kestro {

CSymbols::CSymbols(std::shared_ptr<const platform::Clock> clock) : m_clock(std::move(clock)) {}
CSymbols::~CSymbols() { Deallocate(); }
void CSymbols::Deallocate() { m_col.Clear(); }
std::shared_ptr<CSymbol> CSymbols::AddByObject(const std::shared_ptr<CSymbol> &Sym)
{
    m_col.Add(Sym, QString::number(Sym->ID()));
    return Sym;
}
void CSymbols::ClearSymbols() { m_col.Clear(); }
std::shared_ptr<CSymbol> CSymbols::Add(const QVariant &, qint16, const QVariant &, const QVariant &,
    const QVariant &, const QVariant &, const QVariant &, const QVariant &, const QVariant &,
    const QVariant &, const QVariant &, const QVariant &, bool, bool, const QVariant &,
    const QVariant &, SymbolTypeEnum, const QVariant &, const QVariant &, const QString &,
    const QString &, const QString &, const QString &, const QVariant &, const QVariant &,
    const QVariant &, const QVariant &, const QVariant &, const QVariant &, bool, const QString &,
    bool, HighLowComputeTypeEnum, HighLowComputeTypeEnum, bool, bool, qint16, qint16, qint16,
    qint16, const QString &, bool, qint16, const QVariant &, double, bool, MarketOrderTypeEnum,
    const QString &, SpreadCalTypeEnum, bool, bool, bool, const QString &, double, double,
    std::shared_ptr<CCurAccount>, std::shared_ptr<void>, std::shared_ptr<void>, std::shared_ptr<void>)
{
    return {};
}
std::shared_ptr<CSymbol> CSymbols::Item(const QVariant &k) const { return find(k); }
std::shared_ptr<CSymbol> CSymbols::ItemByIndex(const QVariant &k) const { return find(k); }
void CSymbols::Remove(const QVariant &) {}
void CSymbols::SetSymbolsRefSymbols() {}
void CSymbols::UpdateParameters(const QString &) {}
qint32 CSymbols::SymbolsCount(SymbolTypeEnum) const { return 0; }
std::shared_ptr<CSymbol> CSymbols::find(const QVariant &) const { return {}; }

} // namespace kestro
