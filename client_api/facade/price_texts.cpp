// Decoding of the server's price and high/low texts.
//
// The text is split once into views over a copy that shares its data (one buffer per text,
// whatever its length), and every key is looked up in the table's own index without building a
// string, so the cost of a text grows with its groups and its allocations do not.

#include "client_api/facade/symbols_manager.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/symbols.h"

#include <vector>

namespace orbiton {

namespace {

// The text's fields at every ",", empty fields included.
std::vector<QStringView> splitFields(QStringView text)
{
    std::vector<QStringView> fields;
    fields.reserve(size_t(text.count(u',')) + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = text.indexOf(u',', start);
        if (comma < 0) {
            fields.push_back(text.mid(start));
            return fields;
        }
        fields.push_back(text.mid(start, comma - start));
        start = comma + 1;
    }
}

// The symbol whose key is exactly this text. The key string borrows the text's characters.
std::shared_ptr<kestro::CSymbol> symbolByKey(const kestro::CSymbols &table, QStringView key)
{
    return table.Items().Item(QString::fromRawData(key.data(), key.size()));
}

// Walks the groups of a text, from field `first` in steps of `step`: every key of a group's key
// field ("12_14_17"; an empty field has none) with the two value fields after it.
// apply(symbol, firstText, secondText) writes changed values and answers whether to report; a
// Fault from it ends the walk. report(symbol) then runs outside that containment, so what a
// listener throws travels on; the walk also ends when `alive` expires during a report.
template <typename Apply, typename Report>
void walkGroups(const std::vector<QStringView> &fields, size_t first, size_t step, const kestro::CSymbols &table,
                const std::weak_ptr<int> &alive, Apply apply, Report report)
{
    for (size_t i = first; i < fields.size(); i += step) {
        const QStringView keys = fields[i];
        if (keys.isEmpty())
            continue;
        qsizetype start = 0;
        for (;;) {
            const qsizetype sep = keys.indexOf(u'_', start);
            const QStringView key = sep < 0 ? keys.mid(start) : keys.mid(start, sep - start);
            if (i + 2 >= fields.size())
                return; // the group is cut short
            std::shared_ptr<kestro::CSymbol> symbol = symbolByKey(table, key);
            if (symbol) {
                bool changed = false;
                try {
                    changed = apply(*symbol, fields[i + 1], fields[i + 2]);
                } catch (const platform::Fault &) {
                    return; // a value that is no number
                }
                if (changed) {
                    report(symbol);
                    if (alive.expired())
                        return;
                }
            }
            if (sep < 0)
                break;
            start = sep + 1;
        }
    }
}

} // namespace

void CSymbolsManager::MarketDataReceived(const QString &Buffer)
{
    const qint16 step = m_groupWidth;
    // 0 until the server variables arrive; a width below 3 cannot hold keys, bid and ask, and
    // what a server would mean by it is unknown, so such texts are ignored as well.
    if (step < 3)
        return;
    // An empty text has not even a time field.
    if (Buffer.isEmpty())
        return;

    const QString text = Buffer; // shares the data, which stays alive while listeners run
    const std::vector<QStringView> fields = splitFields(text);
    const QString tickTime = fields.size() == 1 ? text : fields[0].toString();
    m_lastTickTime = tickTime;

    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    walkGroups(
        fields, 1, size_t(step), *table, m_lifetime,
        [&tickTime](kestro::CSymbol &symbol, QStringView bidText, QStringView askText) {
            const double bid = platform::toDouble(bidText);
            const double ask = platform::toDouble(askText);
            // Compared with what the symbol holds: stored prices are rounded to its format.
            if (bid == symbol.Bid() && ask == symbol.Ask())
                return false;
            symbol.setBid(platform::leadingNumber(bidText));
            symbol.setAsk(platform::leadingNumber(askText));
            symbol.setLastQuteTime(tickTime);
            return symbol.isUsed();
        },
        [this](std::shared_ptr<kestro::CSymbol> &symbol) { DealWithChangedSymbolPrices.raise(symbol); });
}

void CSymbolsManager::HighLowDataReceived(const QString &Buffer)
{
    const QString text = Buffer;
    const std::vector<QStringView> fields = splitFields(text);
    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    walkGroups(
        fields, 0, 3, *table, m_lifetime,
        [](kestro::CSymbol &symbol, QStringView highText, QStringView lowText) {
            const double high = platform::toDouble(highText);
            const double low = platform::toDouble(lowText);
            if (high == symbol.High() && low == symbol.Low())
                return false;
            symbol.setHigh(platform::leadingNumber(highText));
            symbol.setLow(platform::leadingNumber(lowText));
            return true;
        },
        [this](std::shared_ptr<kestro::CSymbol> &symbol) { SymbolHighLowChanged.raise(symbol); });
}

} // namespace orbiton
