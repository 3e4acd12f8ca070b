#pragma once
// The symbol table of one session: CSymbol objects keyed by their id's decimal text, in the
// order they were added. Item and ItemByIndex take a key (text) or a position from 1 (number).

#include "trading/infrastructure/safe_object.h"
#include "trading/model/id_positions.h"
#include "trading/model/keyed_collection.h"
#include "trading/model/symbol.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace platform {
class Clock;
}

namespace kestro {

class CSymbols : public ISafeObject
{
public:
    using Collection = KeyedCollection<CSymbol>;

    // clock: handed to every symbol that Add creates; none means the system clock.
    explicit CSymbols(std::shared_ptr<const platform::Clock> clock = {});
    ~CSymbols() override;
    CSymbols(const CSymbols &) = delete;
    CSymbols &operator=(const CSymbols &) = delete;

    // Releases every symbol (when DestroyObjects) and empties the table.
    void Deallocate() override;

    // Appends a finished symbol under the trimmed text of its ID; a duplicate id raises a fault.
    std::shared_ptr<CSymbol> AddByObject(const std::shared_ptr<CSymbol> &Sym);
    // Removes and releases every symbol.
    void ClearSymbols();
    // Builds a symbol from one row of the server's symbol list and adds it. Any fault (a value
    // that does not convert, a duplicate id, a time that is no time) gives no symbol and leaves
    // the table unchanged.
    std::shared_ptr<CSymbol> Add(const QVariant &Spread, qint16 SourcePlus, const QVariant &TickPips,
                                 const QVariant &RefPriceCase, const QVariant &PriceCase,
                                 const QVariant &Factor, const QVariant &LastQuteTime,
                                 const QVariant &Low, const QVariant &High, const QVariant &Bid,
                                 const QVariant &Ask, const QVariant &Last, bool isDisplay,
                                 bool isUsed, const QVariant &RefID, const QVariant &PipLocation,
                                 SymbolTypeEnum SymbolType, const QVariant &Name, const QVariant &ID,
                                 const QString &OpenDay, const QString &OpenTime,
                                 const QString &CloseDay, const QString &CloseTime,
                                 const QVariant &DailyCloseTime1, const QVariant &DailyOpenTime1,
                                 const QVariant &DailyCloseTime2, const QVariant &DailyOpenTime2,
                                 const QVariant &DailyCloseTime3, const QVariant &DailyOpenTime3,
                                 bool Closed, const QString &DDEItems, bool MoveIfClosed,
                                 HighLowComputeTypeEnum HighType, HighLowComputeTypeEnum LowType,
                                 bool GiveQuoteHL, bool StopFeed, qint16 PriceOffset,
                                 qint16 SpreadOffset, qint16 SortOrder, qint16 AmountUnitID,
                                 const QString &Bank, bool StopTrade, qint16 StopTradeSeconds,
                                 const QVariant &ParentID, double MWColor, bool Requotable,
                                 MarketOrderTypeEnum MOType, const QString &Description,
                                 SpreadCalTypeEnum SpreadType, bool JustClose, bool BuyOnly,
                                 bool HasPriv, const QString &ExpDate, double DayOpen,
                                 double DayClose, std::shared_ptr<CCurAccount> Ref1,
                                 std::shared_ptr<void> Ref2, std::shared_ptr<void> Ref3,
                                 std::shared_ptr<void> Ref4);

    // A text is a key, a number a position from 1; a missing one gives no symbol.
    std::shared_ptr<CSymbol> Item(const QVariant &vntIndexKey) const;
    std::shared_ptr<CSymbol> ItemByIndex(const QVariant &vntIndexKey) const;
    qint32 Count() const { return m_col.Count(); }
    // The symbol keyed by this text, as Item finds it, but without building a string or taking
    // a share of the symbol: the lookup of every key of every price text. Null when missing;
    // valid until the table changes.
    const std::shared_ptr<CSymbol> *Find(QStringView key) const;
    // Releases the symbol found by Item and removes it; a missing one does nothing.
    void Remove(const QVariant &vntIndexKey);
    // Links every symbol to the symbol its RefID names (none when there is no such symbol).
    void SetSymbolsRefSymbols();

    // Enumeration in the order of adding.
    Collection::const_iterator begin() const { return m_col.begin(); }
    Collection::const_iterator end() const { return m_col.end(); }
    const Collection &NewEnum() const { return m_col; }
    const Collection &Items() const { return m_col; }

    // Copies a client-parameter list (nine values per symbol) onto the symbols it names.
    void UpdateParameters(const QString &vPars);
    // The number of symbols of one type.
    qint32 SymbolsCount(SymbolTypeEnum SymType) const;

    // Counts the calls that changed the table or what its symbols price with (everything but
    // quotes): what was computed from the symbols holds while the count stays.
    quint64 Changes() const { return m_changes; }

    bool DestroyObjects() const { return m_destroyObjects; }
    void setDestroyObjects(bool value) { m_destroyObjects = value; }

private:
    std::shared_ptr<CSymbol> find(const QVariant &vntIndexKey) const;
    void releaseAll();

    std::shared_ptr<const platform::Clock> m_clock;
    Collection m_col;
    // The ids the entries of m_col were keyed by, in their order, and their positions by id:
    // a price change finds its symbol in every session's table, so the lookup by key text goes
    // through the ids when the text is an id's own decimal text.
    std::vector<qint32> m_ids;
    IdPositions m_positions;
    bool m_destroyObjects = true;
    quint64 m_changes = 0;
};

} // namespace kestro
