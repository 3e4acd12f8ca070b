/*
 * Fills each symbol's delivery set from result rows: attachDeliveryRows finds each row's symbol
 * through the caller's lookup and loads that symbol's current set, then BuildDeliveryItems adds
 * the row's item and stores the set back in the symbol's Ref4 slot.
 */
#include "client_api/facade/delivery_rows.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/delivery_items.h"
#include "trading/model/symbol.h"

namespace orbiton {

namespace {

constexpr int kCells = 7;

// Adds one enabled row's item to the symbol's set, creating the set on the first item.
void BuildDeliveryItems(const QStringList &row, kestro::CSymbol &symbol,
                        std::shared_ptr<kestro::CDeliveryItems> &set)
{
    // A disabled row returns before any set is made, so a symbol whose rows are all disabled stays
    // with no set.
    if (row[6] != QLatin1String("1"))
        return;
    if (!set)
        set = std::make_shared<kestro::CDeliveryItems>();
    // An ID the set already holds is skipped, so the first enabled row of an ID is the one that
    // counts.
    if (set->Item(row[1]))
        return;
    auto item = std::make_shared<kestro::CDeliveryItem>();
    item->setID(row[1]);
    item->setImageLink(row[2]);
    item->setName(row[3]);
    item->setDescription(row[4]);
    item->setWeight(platform::leadingNumber(row[5]));
    item->setEnabled(true);
    set->Add(item);
    // The set is stored again on every add, which ties a set that was new on this row to the
    // symbol.
    symbol.setRef4(set);
}

} // namespace

std::shared_ptr<kestro::CDeliveryItems> deliveryItemsOf(const kestro::CSymbol &symbol)
{
    return std::static_pointer_cast<kestro::CDeliveryItems>(symbol.Ref4());
}

void attachDeliveryRows(const qdc::ResultRows &DataArray, qint32 Results, const SymbolLookup &lookup)
{
    std::shared_ptr<kestro::CSymbol> symbol;
    std::shared_ptr<kestro::CDeliveryItems> set;
    qint32 lastFound = 0;
    // Stops at Results or at the number of rows, whichever comes first: with Results 10 and 4
    // rows, 4 rows are read.
    for (qint32 r = 0; r < Results && r < DataArray.size(); ++r) {
        const QStringList &row = DataArray[r];
        if (row.size() < kCells)
            throw platform::Fault(platform::FaultKind::Subscript,
                                  QStringLiteral("Delivery-item row %1 has %2 cells").arg(r + 1).arg(row.size()));
        const qint32 id = platform::roundToInt32(platform::leadingNumber(row[0]));
        // The lookup runs only when the ID changes: rows with IDs 5, 5, 7 need two lookups.
        if (!symbol || id != lastFound) {
            auto found = lookup(id);
            // An unknown ID keeps the previous symbol and lastFound, so the next row with a
            // different ID is looked up afresh.
            if (!found)
                continue;
            symbol = std::move(found);
            lastFound = id;
            // Starts from the symbol's current set so new items join it and do not replace it.
            set = deliveryItemsOf(*symbol);
        }
        BuildDeliveryItems(row, *symbol, set);
    }
}

} // namespace orbiton
