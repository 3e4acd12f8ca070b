#pragma once
// The symbol table of one API object: filled from the server's symbol list at every login,
// indexed a second time by name, and kept current by the server's price and high/low texts.
//
// A price text is "time,keys,bid,ask,keys,bid,ask,..." in groups of GWPricesStep fields, where
// keys are symbol ids joined by "_"; a high/low text is "keys,high,low,..." in groups of three
// without a time field. Changed symbols are reported one by one while the text is decoded.
//
// Malformed input is contained here: a text or row set that cannot be read stops where the
// fault is, keeps what was applied before it and raises nothing to the caller, since the
// caller is the session's receive path, where a fault would drop and log in again every
// session fed by the same server. Faults thrown by listeners travel back as usual, and so does
// the refusal of a symbol list that carries a refused price: that load must not complete.

#include "client_api/facade/price_road_owner.h"
#include "platform/event.h"
#include "platform/runtime.h"
#include "session_client/client_server.h"
#include "trading/model/symbol.h"

#include <QHash>
#include <QString>

#include <memory>

namespace kestro {
class CSymbols;
}

namespace orbiton {

class CSymbolsManager
{
public:
    // The runtime's clock goes to the symbols; its notifier shows the duplicate-name message.
    explicit CSymbolsManager(platform::Runtime runtime);
    ~CSymbolsManager();
    CSymbolsManager(const CSymbolsManager &) = delete;
    CSymbolsManager &operator=(const CSymbolsManager &) = delete;

    // Decodes one high/low text; changed symbols raise SymbolHighLowChanged, in use or not. A
    // high or low refused as a price would be keeps the symbol's high and low and raises
    // PriceRefused; the text's other keys go on.
    void HighLowDataReceived(const QString &Buffer);
    // Decodes one price text; nothing happens while the group width is below 3. Sets
    // LastTickTime to the text's time field; changed symbols take the new prices and that time,
    // and those in use raise DealWithChangedSymbolPrices. A price that is no finite number
    // ("NaN", "inf", beyond the number range) or that the figures cannot hold is refused: its
    // symbol keeps its prices and raises PriceRefused, and the text's other keys go on.
    void MarketDataReceived(const QString &Buffer);
    // The symbol of that name, letter case ignored; none when absent.
    std::shared_ptr<kestro::CSymbol> SymbolByName(const QString &Name) const;
    // Empties the table and loads it from a symbol list (rows of at least 35 cells). False when
    // a second symbol bears a name already loaded (the user is told, the rows after it are not
    // loaded) or when a row cannot be read (the load stops at that row). Reference symbols are
    // resolved over what was loaded either way. A row with a price that is no finite number or
    // that the figures cannot hold refuses the whole list: a Fault naming the symbol and the
    // value, which ends the session's load. Parameters is not used.
    bool SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);

    // The same table object for the manager's whole life; shared with the trading model.
    const std::shared_ptr<kestro::CSymbols> &Symbols() const { return m_symbols; }
    QString LastTickTime() const { return m_lastTickTime; }
    void setLastTickTime(const QString &value) { m_lastTickTime = value; }
    void setCommCalcType(kestro::CommCalcTypeEnum value) { m_commCalcType = value; }
    // The number of fields in each group of a price text.
    void setGWPricesStep(qint16 value) { m_groupWidth = value; }

    // The symbol passed is the one just changed; read it while the event runs.
    platform::Event<std::shared_ptr<kestro::CSymbol> &> SymbolHighLowChanged;
    platform::Event<std::shared_ptr<kestro::CSymbol> &> DealWithChangedSymbolPrices;
    // A price of a price or high/low text was refused; the symbol kept its prices. Value is the
    // refused text (both, "bid/ask", when only the figures of the two together fail), Reason
    // says why.
    platform::Event<std::shared_ptr<kestro::CSymbol> &, QString & /*Value*/, QString & /*Reason*/> PriceRefused;
    // Told of every changed symbol ahead of DealWithChangedSymbolPrices' slots; none unsets it.
    void setPriceRoadOwner(PriceRoadOwner *owner) { m_priceRoadOwner = owner; }

private:
    // Adds the symbol to the name index; false (and the user told) when the name is taken.
    bool AddSymbolUnique(const std::shared_ptr<kestro::CSymbol> &Symbol);
    // Builds the symbol of row r and adds it to the table; a Fault when the row cannot be read
    // or the table refuses it.
    std::shared_ptr<kestro::CSymbol> addRow(const qdc::ResultRows &rows, qint32 r);
    // Raises the Fault that refuses the list when the symbol of row r carries a refused price.
    static void refusePrices(const kestro::CSymbol &symbol, const QStringList &row);

    platform::Runtime m_runtime;
    std::shared_ptr<kestro::CSymbols> m_symbols;
    QHash<QString, std::shared_ptr<kestro::CSymbol>> m_names; // keyed by the case-folded name
    qint16 m_groupWidth = 0;
    QString m_lastTickTime = QStringLiteral("00:00:00");
    kestro::CommCalcTypeEnum m_commCalcType = kestro::CommCalcTypeEnum(0); // kept, never read
    // Expires with the manager, so a decoding loop notices a listener that destroyed it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    PriceRoadOwner *m_priceRoadOwner = nullptr; // not owned
};

} // namespace orbiton
