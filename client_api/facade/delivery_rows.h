#pragma once
// Attaches the server's delivery-item rows to their symbols. Each row is one item: symbol id,
// item ID, image link, name, description, weight, enabled ("1"). A symbol's items live in one
// kestro::CDeliveryItems held in its Ref4 slot; a row adds an item only when it is enabled and
// its ID is new to that set, so the first row of an ID wins and rows never remove items. Rows
// of a symbol that the lookup does not know are skipped.

#include "session_client/client_server.h"

#include <functional>
#include <memory>

namespace kestro {
class CDeliveryItems;
class CSymbol;
}

namespace orbiton {

using SymbolLookup = std::function<std::shared_ptr<kestro::CSymbol>(qint32 id)>;

// Rows 1 to Results of DataArray, in order. A row narrower than seven cells raises a Fault;
// the rows before it stay attached.
void attachDeliveryRows(const qdc::ResultRows &DataArray, qint32 Results, const SymbolLookup &lookup);

// The symbol's delivery-item set; none when it has none.
std::shared_ptr<kestro::CDeliveryItems> deliveryItemsOf(const kestro::CSymbol &symbol);

} // namespace orbiton
