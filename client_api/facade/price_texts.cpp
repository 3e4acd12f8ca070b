// Decoding of the server's price and high/low texts.
//
// One pass over a copy of the text that shares its data: fields are read in order as views,
// each group's two numbers are read once whatever the number of its keys, and every key is
// looked up in the table's own index by id, without building a string. Nothing is allocated
// per group or per key, so the cost of a text grows with its groups alone.

#include "client_api/facade/symbols_manager.h"

#include "client_api/facade/price_number.h"
#include "client_api/facade/price_refusal.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/model/symbols.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace orbiton {

namespace {

// Where c stands in text from `from` on, or the text's size. The fields and keys of a price text
// are a few characters long: a plain loop finds their end sooner than a vectorised search, whose
// setup costs more than the scan.
qsizetype endOf(QStringView text, char16_t c, qsizetype from)
{
    const QChar *const chars = text.data();
    const qsizetype size = text.size();
    while (from < size && chars[from] != c)
        ++from;
    return from;
}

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
        const qsizetype end = endOf(m_text, u',', m_pos);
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

// The number of a value text; NaN for a text that names no finite number (a price to refuse);
// none for a text that is no number at all.
std::optional<double> valueOf(QStringView text)
{
    if (const std::optional<double> number = priceNumber(text))
        return number;
    if (isNonFiniteText(text))
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

// The two numbers of a group, read when its first known key needs them.
struct GroupValues
{
    QStringView firstText, secondText;
    bool read = false;
    bool plain = false; // both written as the server writes prices
    double first = 0, second = 0;

    // False when either is no number (a text naming no finite number reads as NaN, to be
    // refused): the text is malformed from here on.
    bool readNumbers()
    {
        if (read)
            return true;
        const std::optional<double> plainFirst = plainPriceNumber(firstText);
        const std::optional<double> plainSecond = plainPriceNumber(secondText);
        plain = plainFirst && plainSecond;
        const std::optional<double> a = plainFirst ? plainFirst : valueOf(firstText);
        if (!a)
            return false;
        const std::optional<double> b = plainSecond ? plainSecond : valueOf(secondText);
        if (!b)
            return false;
        first = *a;
        second = *b;
        read = true;
        return true;
    }

    // The values a symbol stores: the leading numbers of the texts, which for plain prices are
    // the numbers already read.
    double storedFirst() const { return plain ? first : platform::leadingNumber(firstText); }
    double storedSecond() const { return plain ? second : platform::leadingNumber(secondText); }
};

// The keys of a text one by one, each with its group (the reader stands at a group's key field),
// groups `width` fields wide: every key of a group's key field ("12_14_17"; an empty field has
// none) with the two value fields after it. The keys end with the text, at a group cut short
// before its values, and after a group whose remaining fields the text cuts short.
class KeyReader
{
public:
    KeyReader(FieldReader &fields, qsizetype width) : m_fields(fields), m_width(width) {}

    // The next key, and its group's values; false when no key is left.
    bool next(QStringView &key, GroupValues &group)
    {
        while (m_keys.isEmpty() || m_start > m_keys.size()) {
            if (m_ended || !readGroup())
                return false;
        }
        const qsizetype end = endOf(m_keys, u'_', m_start);
        key = m_keys.sliced(m_start, end - m_start);
        m_start = end + 1;
        group = m_group;
        return true;
    }

    // The group of the last key given continues with the next key.
    bool sameGroup() const { return m_start <= m_keys.size(); }

private:
    // Reads the next group's fields; false when there is none.
    bool readGroup()
    {
        m_keys = {};
        m_start = 0;
        QStringView keys;
        if (!m_fields.next(keys))
            return false;
        if (keys.isEmpty()) {
            m_ended = !m_fields.skip(m_width - 1);
            return !m_ended;
        }
        m_group = GroupValues();
        if (!m_fields.next(m_group.firstText) || !m_fields.next(m_group.secondText)) {
            m_ended = true; // the group is cut short: none of its keys count
            return false;
        }
        m_ended = !m_fields.skip(m_width - 3);
        m_keys = keys;
        return true;
    }

    FieldReader &m_fields;
    qsizetype m_width;
    QStringView m_keys;
    qsizetype m_start = 0;
    GroupValues m_group;
    bool m_ended = false;
};

// The first of a group's two values that the symbol cannot take (priceFault), as the text wrote
// it, with the reason; none when it can take both.
struct Refusal
{
    QString value, reason;
};

std::optional<Refusal> refusalOf(const kestro::CSymbol &symbol, const GroupValues &group)
{
    const std::pair<QStringView, double> values[] = {{group.firstText, group.first},
                                                     {group.secondText, group.second}};
    for (const auto &[text, value] : values) {
        if (std::optional<QString> fault = priceFault(symbol, value))
            return Refusal{text.toString(), std::move(*fault)};
    }
    return std::nullopt;
}

// What apply made of a key's values.
enum class Applied { Unchanged, Changed, Refused };

// Walks every key of the text with its group's values. The walk ends where the keys end, at
// values that are no numbers (texts naming no finite number are read as NaN), and when `alive`
// expires during a report.
// apply(symbol, values) writes changed values and answers whether they changed or were refused;
// a Fault from it ends the walk. report(symbol) or refuse(symbol) then runs outside that
// containment, so what a listener throws travels on.
//
// Nearly every key of a text finds its symbol unchanged, and the time goes in waiting for the
// memory of the symbols, each on the heap apart from the others and from the table: the keys are
// taken a batch at a time, their table entries found first and their symbols asked for, so that
// the waits of a batch overlap, and the batch is then walked in order as before.
template <typename Apply, typename Report, typename Refuse>
void walkGroups(FieldReader &fields, qsizetype width, const kestro::CSymbols &table,
                const std::weak_ptr<int> &alive, Apply apply, Report report, Refuse refuse)
{
    using Entry = const std::shared_ptr<kestro::CSymbol> *;
    constexpr int kBatch = 16;
    KeyReader reader(fields, width);
    QStringView keys[kBatch];
    GroupValues groups[kBatch]; // the group of each key; keys of one group share its entry
    int groupOf[kBatch];
    Entry found[kBatch];
    for (;;) {
        int count = 0;
        int group = -1;
        bool sameGroup = false;
        GroupValues values;
        while (count < kBatch && reader.next(keys[count], values)) {
            if (!sameGroup)
                groups[++group] = values;
            sameGroup = reader.sameGroup();
            groupOf[count++] = group;
        }
        if (count == 0)
            return;
        for (int i = 0; i < count; ++i)
            found[i] = table.Find(keys[i]);
        for (int i = 0; i < count; ++i) {
            if (found[i])
                (*found[i])->prefetchPricing();
        }
        // A listener may change the table: the entries found before its report are then found again.
        bool reported = false;
        for (int i = 0; i < count; ++i) {
            const Entry entry = reported ? table.Find(keys[i]) : found[i];
            if (!entry)
                continue;
            GroupValues &groupValues = groups[groupOf[i]];
            if (!groupValues.readNumbers())
                return;
            Applied applied = Applied::Unchanged;
            try {
                applied = apply(**entry, groupValues);
            } catch (const platform::Fault &) {
                return; // a value the symbol cannot store
            }
            if (applied != Applied::Unchanged) {
                // Held apart from the table, which a listener may change.
                std::shared_ptr<kestro::CSymbol> symbol = *entry;
                if (applied == Applied::Changed)
                    report(symbol);
                else
                    refuse(symbol);
                if (alive.expired())
                    return;
                reported = true;
            }
        }
        if (count < kBatch)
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
    // The time moves once a second while texts come many times a second: the time text already
    // held is kept when it reads the same, which spares building a string per text.
    if (timeField != m_lastTickTime)
        m_lastTickTime = timeField.size() == text.size() ? text : timeField.toString();
    const QString tickTime = m_lastTickTime;

    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    const std::weak_ptr<int> alive = m_lifetime;
    Refusal refused; // of the last key refused
    walkGroups(
        fields, step, *table, alive,
        [this, &tickTime, &refused](kestro::CSymbol &symbol, const GroupValues &prices) {
            // Compared with what the symbol holds: stored prices are rounded to its format.
            if (prices.first == symbol.Bid() && prices.second == symbol.Ask())
                return Applied::Unchanged;
            // Each price on its own, then the figures of the book at both.
            if (std::optional<Refusal> refusal = refusalOf(symbol, prices)) {
                refused = std::move(*refusal);
                return Applied::Refused;
            }
            const double bid = symbol.Bid(), ask = symbol.Ask();
            const QString time = symbol.LastQuteTime();
            symbol.setBid(prices.storedFirst());
            symbol.setAsk(prices.storedSecond());
            symbol.setLastQuteTime(tickTime);
            if (m_priceRoadOwner && !m_priceRoadOwner->ownPricesHold(symbol)) {
                symbol.setBid(bid);
                symbol.setAsk(ask);
                symbol.setLastQuteTime(time);
                refused = {QStringLiteral("%1/%2").arg(prices.firstText, prices.secondText), figuresReason()};
                return Applied::Refused;
            }
            return symbol.isUsed() ? Applied::Changed : Applied::Unchanged;
        },
        [this, &alive](std::shared_ptr<kestro::CSymbol> &symbol) {
            if (m_priceRoadOwner) {
                // The event's slots are asked for first: without any (as under an API object)
                // the owner's call is the whole report.
                const bool listened = DealWithChangedSymbolPrices.hasSlots();
                m_priceRoadOwner->ownChangedSymbolPrices(symbol);
                if (!listened || alive.expired())
                    return;
            }
            DealWithChangedSymbolPrices.raise(symbol);
        },
        [this, &refused](std::shared_ptr<kestro::CSymbol> &symbol) {
            PriceRefused.raise(symbol, refused.value, refused.reason);
        });
}

void CSymbolsManager::HighLowDataReceived(const QString &Buffer)
{
    const QString text = Buffer;
    FieldReader fields(text);
    const std::shared_ptr<kestro::CSymbols> table = m_symbols;
    Refusal refused; // of the last key refused
    walkGroups(
        fields, 3, *table, m_lifetime,
        [&refused](kestro::CSymbol &symbol, const GroupValues &highLow) {
            if (highLow.first == symbol.High() && highLow.second == symbol.Low())
                return Applied::Unchanged;
            if (std::optional<Refusal> refusal = refusalOf(symbol, highLow)) {
                refused = std::move(*refusal);
                return Applied::Refused;
            }
            symbol.setHigh(highLow.storedFirst());
            symbol.setLow(highLow.storedSecond());
            return Applied::Changed;
        },
        [this](std::shared_ptr<kestro::CSymbol> &symbol) { SymbolHighLowChanged.raise(symbol); },
        [this, &refused](std::shared_ptr<kestro::CSymbol> &symbol) {
            PriceRefused.raise(symbol, refused.value, refused.reason);
        });
}

} // namespace orbiton
