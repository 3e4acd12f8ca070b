// Decoding of the server's price and high/low texts.
//
// One pass over a copy of the text that shares its data: fields are read in order as views,
// each group's two numbers are read once whatever the number of its keys, and every key is
// looked up in the table's own index without building a string. Nothing is allocated per group
// or per key, so the cost of a text grows with its groups alone.

#include "client_api/facade/symbols_manager.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/symbols.h"

#include <optional>

namespace orbiton {

namespace {

// The fields of a text, one at a time: the text between two "," (empty ones included).
class FieldReader
{
public:
    explicit FieldReader(QStringView text) : m_text(text) {}

    // The next field; false once the last field has been read.
    bool next(QStringView &field)
    {
        if (m_pos > m_text.size())
            return false;
        const qsizetype comma = m_text.indexOf(u',', m_pos);
        const qsizetype end = comma < 0 ? m_text.size() : comma;
        field = m_text.sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

    // Passes over n fields; false when the text ends first.
    bool skip(qsizetype n)
    {
        QStringView unused;
        for (; n > 0; --n) {
            if (!next(unused))
                return false;
        }
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// The symbol whose key is exactly this text. The key string borrows the text's characters.
std::shared_ptr<kestro::CSymbol> symbolByKey(const kestro::CSymbols &table, QStringView key)
{
    return table.Items().Item(QString::fromRawData(key.data(), key.size()));
}

// The two numbers of a group, read when its first known key needs them.
struct GroupValues
{
    QStringView firstText, secondText;
    bool read = false;
    double first = 0, second = 0;

    // False when either is no number (or out of range): the text is malformed from here on.
    bool readNumbers()
    {
        if (read)
            return true;
        const std::optional<double> a = platform::strictDouble(firstText);
        if (!a)
            return false;
        const std::optional<double> b = platform::strictDouble(secondText);
        if (!b)
            return false;
        first = *a;
        second = *b;
        read = true;
        return true;
    }
};

// Walks the groups of `fields` (the reader stands at a group's key field), each `width` fields
// wide: every key of a group's key field ("12_14_17"; an empty field has none) with the two value
// fields after it. The walk ends at a group cut short before its values, at values that are no
// numbers, and when `alive` expires during a report.
// apply(symbol, values) writes changed values and answers whether to report; a Fault from it
// ends the walk. report(symbol) then runs outside that containment, so what a listener throws
// travels on.
template <typename Apply, typename Report>
void walkGroups(FieldReader &fields, qsizetype width, const kestro::CSymbols &table, const std::weak_ptr<int> &alive,
                Apply apply, Report report)
{
    QStringView keys;
    while (fields.next(keys)) {
        if (keys.isEmpty()) {
            if (!fields.skip(width - 1))
                return;
            continue;
        }
        GroupValues values;
        if (!fields.next(values.firstText) || !fields.next(values.secondText))
            return; // the group is cut short
        qsizetype start = 0;
        for (;;) {
            const qsizetype sep = keys.indexOf(u'_', start);
            const QStringView key = sep < 0 ? keys.sliced(start) : keys.sliced(start, sep - start);
            std::shared_ptr<kestro::CSymbol> symbol = symbolByKey(table, key);
            if (symbol) {
                if (!values.readNumbers())
                    return;
                bool changed = false;
                try {
                    changed = apply(*symbol, values);
                } catch (const platform::Fault &) {
                    return; // a value the symbol cannot store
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
        if (!fields.skip(width - 3))
            return;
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
    FieldReader fields(text);
    QStringView timeField;
    fields.next(timeField);
    const QString tickTime = timeField.size() == text.size() ? text : timeField.toString();
    m_lastTickTime = tickTime;

    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    walkGroups(
        fields, step, *table, m_lifetime,
        [&tickTime](kestro::CSymbol &symbol, const GroupValues &prices) {
            // Compared with what the symbol holds: stored prices are rounded to its format.
            if (prices.first == symbol.Bid() && prices.second == symbol.Ask())
                return false;
            symbol.setBid(platform::leadingNumber(prices.firstText));
            symbol.setAsk(platform::leadingNumber(prices.secondText));
            symbol.setLastQuteTime(tickTime);
            return symbol.isUsed();
        },
        [this](std::shared_ptr<kestro::CSymbol> &symbol) { DealWithChangedSymbolPrices.raise(symbol); });
}

void CSymbolsManager::HighLowDataReceived(const QString &Buffer)
{
    const QString text = Buffer;
    FieldReader fields(text);
    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    walkGroups(
        fields, 3, *table, m_lifetime,
        [](kestro::CSymbol &symbol, const GroupValues &highLow) {
            if (highLow.first == symbol.High() && highLow.second == symbol.Low())
                return false;
            symbol.setHigh(platform::leadingNumber(highLow.firstText));
            symbol.setLow(platform::leadingNumber(highLow.secondText));
            return true;
        },
        [this](std::shared_ptr<kestro::CSymbol> &symbol) { SymbolHighLowChanged.raise(symbol); });
}

} // namespace orbiton
