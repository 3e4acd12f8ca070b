/*
 * Keeps a session's symbols in a keyed collection, keyed by the decimal text of each id. Two
 * helpers mirror its order: the list of ids in adding order and their positions from 1 by id. Add
 * converts one row's loose values into a symbol and hands it to AddByObject, which updates the
 * collection, the list and the positions together. Remove erases a symbol from all three and
 * renumbers the positions. Find uses the positions whenever a key is an id's canonical text and
 * otherwise falls back to the collection's own key lookup. Every call that can change the table or
 * pricing parameters bumps m_changes first, even when it then changes nothing or fails.
 */
#include "trading/model/symbols.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/model/engine_values.h"
#include "trading/model/symbol_trading_times.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace kestro {

namespace {

QString keyOf(qint32 id)
{
    return QString::number(id);
}

// The id whose decimal text key is, when key is such a text (no sign, no leading zero, no blank).
std::optional<qint32> idOfKey(QStringView key)
{
    const qsizetype size = key.size();
    // Only canonical text maps to an id: "42" gives 42, while "042", "+42", "-5" and "" give none.
    // More than ten digits is refused before the sum could outgrow a 64-bit count.
    if (size == 0 || size > 10 || (size > 1 && key.front() == u'0'))
        return std::nullopt;
    qint64 id = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id * 10 + (c.unicode() - u'0');
    }
    // Ten digits can still exceed 32 bits, so "2147483648" gives none.
    if (id > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(id);
}

} // namespace

CSymbols::CSymbols(std::shared_ptr<const platform::Clock> clock)
    : m_clock(std::move(clock))
{
}

CSymbols::~CSymbols()
{
    // Tears down through the same path as an explicit Deallocate, so destruction releases symbols
    // only when DestroyObjects is set.
    Deallocate();
}

void CSymbols::Deallocate()
{
    ++m_changes;
    // With DestroyObjects off, the symbols are only dropped from the table, not released. When it
    // is on, releaseAll has already emptied everything, and the clears below find nothing left.
    if (m_destroyObjects)
        releaseAll();
    m_col.Clear();
    m_ids.clear();
    m_positions.clear();
}

void CSymbols::releaseAll()
{
    ++m_changes;
    // The table is swapped out before any release, so the table, the id list and the positions are
    // all empty while the symbols are released one by one in adding order.
    const Collection symbols = std::exchange(m_col, Collection());
    m_ids.clear();
    m_positions.clear();
    for (auto symbol : symbols)
        SafeRelease(symbol);
}

std::shared_ptr<CSymbol> CSymbols::AddByObject(const std::shared_ptr<CSymbol> &Sym)
{
    ++m_changes;
    // m_changes has already moved, even for this refused call.
    if (!Sym)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("No symbol to add"));
    const qint32 id = Sym->ID();
    // The collection is updated first: if the add faults, the id list and the positions stay as
    // they were.
    m_col.Add(Sym, keyOf(id));
    m_ids.push_back(id);
    // Positions count from 1, so the entry just appended sits at the new count.
    m_positions.insert(id, m_col.Count());
    return Sym;
}

void CSymbols::ClearSymbols()
{
    // Releases every symbol front to back, as removing the first entry again and again would,
    // in one pass and without a 16-bit count.
    releaseAll();
}

std::shared_ptr<CSymbol> CSymbols::Add(
    const QVariant &Spread, qint16 SourcePlus, const QVariant &TickPips,
    const QVariant &RefPriceCase, const QVariant &PriceCase, const QVariant &Factor,
    const QVariant &LastQuteTime, const QVariant &Low, const QVariant &High, const QVariant &Bid,
    const QVariant &Ask, const QVariant &Last, bool isDisplay, bool isUsed, const QVariant &RefID,
    const QVariant &PipLocation, SymbolTypeEnum SymbolType, const QVariant &Name,
    const QVariant &ID, const QString &OpenDay, const QString &OpenTime, const QString &CloseDay,
    const QString &CloseTime, const QVariant &DailyCloseTime1, const QVariant &DailyOpenTime1,
    const QVariant &DailyCloseTime2, const QVariant &DailyOpenTime2,
    const QVariant &DailyCloseTime3, const QVariant &DailyOpenTime3, bool Closed,
    const QString &DDEItems, bool MoveIfClosed, HighLowComputeTypeEnum HighType,
    HighLowComputeTypeEnum LowType, bool GiveQuoteHL, bool StopFeed, qint16 PriceOffset,
    qint16 SpreadOffset, qint16 SortOrder, qint16 AmountUnitID, const QString &Bank,
    bool StopTrade, qint16 StopTradeSeconds, const QVariant &ParentID, double MWColor,
    bool Requotable, MarketOrderTypeEnum MOType, const QString &Description,
    SpreadCalTypeEnum SpreadType, bool JustClose, bool BuyOnly, bool HasPriv,
    const QString &ExpDate, double DayOpen, double DayClose, std::shared_ptr<CCurAccount> Ref1,
    std::shared_ptr<void> Ref2, std::shared_ptr<void> Ref3, std::shared_ptr<void> Ref4)
{
    ++m_changes;
    auto sym = std::make_shared<CSymbol>(m_clock);
    try {
        // The reference is looked up in the table as it stands now, so a reference symbol that is
        // added later stays unlinked until SetSymbolsRefSymbols runs.
        sym->setRefSymbol(Item(platform::strictVariantText(RefID)));
        // The precision first, so that the prices below are kept at it.
        sym->setPipLocation(leadingInt16(PipLocation));

        // Null (through nvl) and empty text go to setSpread as they are, and setSpread stores Null
        // for them; any other value is first reduced to its leading number.
        if (platform::isEmptyText(platform::nvl(Spread, QString())))
            sym->setSpread(Spread);
        else
            sym->setSpread(platform::leadingNumberOf(Spread));
        sym->setSourcePlus(SourcePlus);
        sym->setTickPips(platform::leadingNumberOf(TickPips));
        sym->setRefPriceCase(leadingInt16(RefPriceCase));
        sym->setPriceCase(leadingInt16(PriceCase));
        sym->setFactor(platform::leadingNumberOf(Factor));
        sym->setLastQuteTime(platform::strictVariantText(LastQuteTime));

        sym->setLow(platform::leadingNumberOf(Low));
        sym->setHigh(platform::leadingNumberOf(High));
        sym->setBid(platform::leadingNumberOf(Bid));
        sym->setAsk(platform::leadingNumberOf(Ask));
        sym->setLast(platform::leadingNumberOf(Last));

        sym->setIsDisplay(isDisplay);
        sym->setIsUsed(isUsed);
        sym->setRefID(RefID);
        sym->setSymbolType(SymbolType);
        sym->setName(Name);
        // The id comes after the prices: the id-1 rule of the price setters does not apply to
        // the row's own prices.
        if (ID.typeId() == QMetaType::QString)
            sym->setID(platform::toInt32(ID.toString()));
        else
            sym->setID(platform::roundToInt32(platform::variantNumber(ID)));

        sym->setDDESymbols(DDEItems);
        sym->setMoveIfClosed(MoveIfClosed);
        sym->setHighType(HighType);
        sym->setLowType(LowType);
        sym->setGiveQuoteFromNewHighLow(GiveQuoteHL);
        sym->setStopFeed(StopFeed);
        sym->setPriceOffset(PriceOffset);
        sym->setSpreadOffset(SpreadOffset);
        sym->setSortOrder(SortOrder);
        sym->setAmountUnitID(AmountUnitID);
        sym->setBank(Bank);
        sym->setStopTradeIfNoPrices(StopTrade);
        sym->setStopTradeAfterSeconds(StopTradeSeconds);
        sym->setParentID(ParentID);
        sym->setRequotable(Requotable);
        sym->setMWColor(MWColor);
        sym->setMarketOrderType(MOType);
        sym->setDescription(Description);
        sym->setSpreadType(SpreadType);
        sym->setJustClose(JustClose);
        sym->setBuyOnly(BuyOnly);
        sym->setHasPriv(HasPriv);
        sym->setDayClosePrice(DayClose);
        sym->setDayOpenPrice(DayOpen);
        sym->setExpiryDate(ExpDate);

        sym->setRef1(std::move(Ref1));
        sym->setRef2(std::move(Ref2));
        sym->setRef3(std::move(Ref3));
        sym->setRef4(std::move(Ref4));

        // The schedule setters come last; an open or close time that is no time faults here, and
        // the whole row is refused.
        CSymbolTradingTimes &times = *sym->SymbolTradingTimes;
        times.setOpenDay(OpenDay);
        times.setOpenTime(OpenTime);
        times.setCloseDay(CloseDay);
        times.setCloseTime(CloseTime);
        times.setDailyCloseTime1(DailyCloseTime1);
        times.setDailyOpenTime1(DailyOpenTime1);
        times.setDailyCloseTime2(DailyCloseTime2);
        times.setDailyOpenTime2(DailyOpenTime2);
        times.setDailyCloseTime3(DailyCloseTime3);
        times.setDailyOpenTime3(DailyOpenTime3);
        times.setClosed(Closed);

        // Only a fully built symbol reaches the table, so a fault anywhere above leaves the
        // collection, the ids and the positions untouched.
        return AddByObject(sym);
    } catch (const std::exception &) {
        // The row is refused; the half-built symbol lets go of what it was given.
        SafeRelease(sym);
        // An empty pointer tells the caller that the row was refused; m_changes has still moved.
        return {};
    }
}

std::shared_ptr<CSymbol> CSymbols::find(const QVariant &vntIndexKey) const
{
    try {
        // A text is always a key, even when it is all digits: "3" finds the symbol with id 3, not
        // the third entry.
        if (vntIndexKey.typeId() == QMetaType::QString) {
            const std::shared_ptr<CSymbol> *symbol = Find(vntIndexKey.toString());
            return symbol ? *symbol : nullptr;
        }
        // Null and Empty give no symbol instead of being read as position 0.
        if (platform::isNull(vntIndexKey) || platform::isEmpty(vntIndexKey))
            return {};
        // Any other value is a position from 1 after rounding, so 2.4 gives the second entry; any
        // platform fault from the lookup ends as no symbol.
        return m_col.ItemAt(platform::roundToInt64(platform::variantNumber(vntIndexKey)));
    } catch (const platform::Fault &) {
        return {};
    }
}

const std::shared_ptr<CSymbol> *CSymbols::Find(QStringView key) const
{
    // Canonical id text skips the string key lookup and goes through the id's position.
    if (const std::optional<qint32> id = idOfKey(key))
        return m_col.FindAt(m_positions.position(*id));
    // A negative id's text, or a text no entry is keyed by; the string borrows the characters.
    return m_col.Find(QString::fromRawData(key.data(), key.size()));
}

std::shared_ptr<CSymbol> CSymbols::Item(const QVariant &vntIndexKey) const
{
    return find(vntIndexKey);
}

std::shared_ptr<CSymbol> CSymbols::ItemByIndex(const QVariant &vntIndexKey) const
{
    return find(vntIndexKey);
}

void CSymbols::Remove(const QVariant &vntIndexKey)
{
    ++m_changes;
    try {
        auto sym = find(vntIndexKey);
        if (!sym)
            return;
        const qint32 id = sym->ID();
        SafeRelease(sym);
        // The symbol is released before it leaves the collection. The removal goes by the key of
        // its id, whichever form the caller used to find it.
        m_col.Remove(keyOf(id));
        // The entries after it move up one position.
        if (const auto it = std::find(m_ids.begin(), m_ids.end(), id); it != m_ids.end()) {
            m_ids.erase(it);
            // Rebuilt from the whole id list, so one removal costs time in proportion to the table
            // size.
            m_positions.rebuild(m_ids);
        }
    } catch (const platform::Fault &) {
        // Removal is quiet by contract.
    }
}

void CSymbols::SetSymbolsRefSymbols()
{
    ++m_changes;
    // Every symbol is relinked on each call, which replaces any earlier link.
    for (const auto &sym : m_col)
        sym->setRefSymbol(m_col.Item(keyOf(sym->RefID())));
}

void CSymbols::UpdateParameters(const QString &vPars)
{
    ++m_changes;
    // The whole list is read before any symbol changes: a bad list changes nothing.
    ClientParameterArrays p;
    // n is the number of symbols the list describes; index i refers to the same symbol in every
    // array of p.
    const qint32 n = splitClientParameters(vPars, p);
    for (qint32 i = 0; i < n; ++i) {
        const auto sym = m_col.Item(keyOf(p.symbolId[i]));
        // Ids that have no entry in the table are skipped without a fault.
        if (!sym)
            continue;
        sym->setSpread(p.spread[i]);
        sym->setSourcePlus(p.sourcePlus[i]);
        sym->setCommission(p.commission[i]);
        sym->setMaxLots(p.maxLots[i]);
        sym->setMinLots(p.minLots[i]);
        sym->setLimitOffset(p.limitOffset[i]);
        sym->setStopOffset(p.stopOffset[i]);
        sym->setPriceOffset(p.priceOffset[i]);
    }
}

qint32 CSymbols::SymbolsCount(SymbolTypeEnum SymType) const
{
    qint32 count = 0;
    // A linear pass over the whole table on every call.
    for (const auto &sym : m_col) {
        if (sym->SymbolType() == SymType)
            ++count;
    }
    return count;
}

} // namespace kestro
