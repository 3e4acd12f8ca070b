/*
 * Loads the symbol table from the rows of the server's symbol list and keeps a second index of the
 * same symbols by case-folded name. SymbolsRecieved empties both. Then, row by row, addRow builds
 * and adds a symbol, refusePrices checks its prices and AddSymbolUnique registers its name. An
 * unreadable or refused row, or a taken name, stops the loop and keeps what was loaded; a refused
 * price throws out of the load before references are resolved.
 */
#include "client_api/facade/symbols_manager.h"

#include "client_api/facade/price_refusal.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/cur_account.h"
#include "trading/model/symbols.h"

#include <utility>

namespace orbiton {

namespace {

// Cells of a symbol-list row, counted from 1 as the server numbers them.
enum Column : int {
    IdColumn = 1,
    NameColumn = 2,
    SymbolTypeColumn = 3,
    PipLocationColumn = 4,
    RefIdColumn = 5,
    IsUsedColumn = 6,
    AskColumn = 7,
    BidColumn = 8,
    LastQuoteTimeColumn = 9,
    HighColumn = 10,
    LowColumn = 11,
    FactorColumn = 12,
    PriceCaseColumn = 13,
    RefPriceCaseColumn = 14,
    TickPipsColumn = 15,
    RequotableColumn = 23,
    SpreadTypeColumn = 27,
    HasPrivColumn = 28,
    ExpDateColumn = 31,
    DayOpenColumn = 32,
    DayCloseColumn = 33,
    LastColumn = 34,
    EnableDeliveryColumn = 35,
    // Equals the highest column read, so addRow's check for at least this many cells keeps every
    // cell() index in range; columns 16 to 22, 24 to 26, 29 and 30 are never read.
    ColumnCount = 35,
};

// A flag cell: true when the whole text is a number equal to 1 ("1", "1.0"); a text that is no
// number raises a Fault.
bool isOne(const QString &cell)
{
    return platform::toDouble(cell) == 1.0;
}

// Rounds the number at the start of the cell to a 32-bit integer, for the symbol-type and
// spread-type cells that are then cast to their enums.
qint32 leadingInt32(const QString &cell)
{
    return platform::roundToInt32(platform::leadingNumber(cell));
}

// The index and every lookup both use this key, so "EURUSD" and "eurusd" are one name:
// SymbolByName ignores case and AddSymbolUnique refuses a name differing only in case.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// m_runtime is declared before m_symbols, so it is built first and the table reads
// m_runtime.clock; the parameter has already been moved from by then.
CSymbolsManager::CSymbolsManager(platform::Runtime runtime)
    : m_runtime(std::move(runtime)), m_symbols(std::make_shared<kestro::CSymbols>(m_runtime.clock))
{
}

CSymbolsManager::~CSymbolsManager() = default;

std::shared_ptr<kestro::CSymbol> CSymbolsManager::SymbolByName(const QString &Name) const
{
    return m_names.value(nameKey(Name));
}

bool CSymbolsManager::SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results,
                                      qint16 /*Parameters*/)
{
    // Table and index are emptied before NoRows is looked at, so a no-rows answer leaves an empty
    // table and returns true.
    m_symbols->ClearSymbols();
    m_names = {};
    if (NoRows)
        return true;

    bool result = true;
    // The loop runs to Results, not to the row count; addRow checks r against the rows, so a count
    // above them ends the load through the Fault caught below.
    for (qint32 r = 0; r < Results; ++r) {
        std::shared_ptr<kestro::CSymbol> symbol;
        try {
            symbol = addRow(DataArray, r);
        } catch (const platform::Fault &) {
            // A row that cannot be read ends the load; the rows before it stay.
            result = false;
            break;
        }
        // Outside the try, so a refused price leaves this method as a Fault and skips the
        // reference pass; the symbol is then in the table but not in the name index.
        refusePrices(*symbol, DataArray[r]);
        if (!AddSymbolUnique(symbol)) {
            result = false;
            break;
        }
    }
    // Also after a stop: a symbol may name a reference symbol from a later row.
    m_symbols->SetSymbolsRefSymbols();
    return result;
}

std::shared_ptr<kestro::CSymbol> CSymbolsManager::addRow(const qdc::ResultRows &rows, qint32 r)
{
    // A row of 34 cells fails here, reported as row r + 1; so does an r past the last row.
    if (r >= rows.size() || rows[r].size() < ColumnCount)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Symbol row %1 has fewer than %2 cells").arg(r + 1).arg(int(ColumnCount)));
    const QStringList &row = rows[r];
    const auto cell = [&row](Column c) -> const QString & { return row[c - 1]; };

    const bool used = isOne(cell(IsUsedColumn));
    const QString none;
    const QString sunday = QStringLiteral("SUNDAY");
    const QString midnight = QStringLiteral("00:00");
    // Values the list does not carry are fixed: open and close on SUNDAY at 00:00, every session
    // time at midnight, no spread or bank text, and a fresh account object.
    const auto symbol = m_symbols->Add(
        /*Spread*/ none, /*SourcePlus*/ 0, cell(TickPipsColumn), cell(RefPriceCaseColumn), cell(PriceCaseColumn),
        cell(FactorColumn), cell(LastQuoteTimeColumn), cell(LowColumn), cell(HighColumn), cell(BidColumn),
        cell(AskColumn), platform::leadingNumber(cell(LastColumn)), /*isDisplay*/ used, /*isUsed*/ used,
        cell(RefIdColumn), cell(PipLocationColumn), kestro::SymbolTypeEnum(leadingInt32(cell(SymbolTypeColumn))),
        cell(NameColumn), cell(IdColumn), /*OpenDay*/ sunday, /*OpenTime*/ midnight, /*CloseDay*/ sunday,
        /*CloseTime*/ midnight, midnight, midnight, midnight, midnight, midnight, midnight, /*Closed*/ false,
        /*DDEItems*/ none, /*MoveIfClosed*/ false, /*HighType*/ kestro::FromBid, /*LowType*/ kestro::FromBid,
        /*GiveQuoteHL*/ true, /*StopFeed*/ false, /*PriceOffset*/ 0, /*SpreadOffset*/ 0, /*SortOrder*/ 1,
        /*AmountUnitID*/ 1, /*Bank*/ none, /*StopTrade*/ false, /*StopTradeSeconds*/ 60,
        /*ParentID*/ QVariant::fromValue(qint16(1)), /*MWColor*/ 0, isOne(cell(RequotableColumn)),
        kestro::AtMarketMO, /*Description*/ none, kestro::SpreadCalTypeEnum(leadingInt32(cell(SpreadTypeColumn))),
        /*JustClose*/ false, /*BuyOnly*/ false, isOne(cell(HasPrivColumn)), cell(ExpDateColumn),
        platform::leadingNumber(cell(DayOpenColumn)), platform::leadingNumber(cell(DayCloseColumn)),
        std::make_shared<kestro::CCurAccount>(), nullptr, nullptr, nullptr);
    if (!symbol)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Symbol row %1 was refused (id \"%2\")").arg(r + 1).arg(cell(IdColumn)));
    // An exact text match, not isOne: "1.0" gives false here, and a cell that is no number gives
    // false rather than a Fault.
    symbol->setEnableDelivery(cell(EnableDeliveryColumn) == QLatin1String("1"));
    return symbol;
}

void CSymbolsManager::refusePrices(const kestro::CSymbol &symbol, const QStringList &row)
{
    const auto refuse = [&symbol](const QString &value, const QString &reason) {
        throw platform::Fault(platform::FaultKind::InvalidArgument, priceRefusalText(symbol.Name(), value, reason));
    };
    // The cells are read by their leading number, which makes "NaN" a 0: the texts are asked.
    for (const Column c : {AskColumn, BidColumn, HighColumn, LowColumn}) {
        if (isNonFiniteText(row[c - 1]))
            refuse(row[c - 1], notFiniteReason());
    }
    // Checks the values the symbol holds after its leading-number reads, in the order ask, bid,
    // high, low; the Fault quotes the raw cell text.
    const std::pair<Column, double> prices[] = {{AskColumn, symbol.Ask()},
                                                {BidColumn, symbol.Bid()},
                                                {HighColumn, symbol.High()},
                                                {LowColumn, symbol.Low()}};
    for (const auto &[c, price] : prices) {
        if (const std::optional<QString> fault = priceFault(symbol, price))
            refuse(row[c - 1], *fault);
    }
}

bool CSymbolsManager::AddSymbolUnique(const std::shared_ptr<kestro::CSymbol> &Symbol)
{
    const QString key = nameKey(Symbol->Name());
    // The user is told only when a notifier was given, with the name as the row wrote it.
    if (m_names.contains(key)) {
        if (m_runtime.notify)
            m_runtime.notify(QStringLiteral("Orbiton BO API does not support having 2 symbols of the same name (")
                                 + Symbol->Name() + QLatin1Char(')'),
                             QString());
        return false;
    }
    m_names.insert(key, Symbol);
    return true;
}

} // namespace orbiton
