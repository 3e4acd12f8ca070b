/*
 * Turns the broker's plain-text data into a BrokerData, or into an error naming the first bad
 * line. parseBrokerData splits the text into lines and each line into words, and hands them to
 * Parser::line. Parser::line builds a Fields from the field=value words and passes it to the
 * handler for the line's kind. Each handler fills a record through Fields::read, which uses member
 * pointers, and Fields::done then rejects any field nobody read. Any failure is thrown as a
 * LineError and caught only in parseBrokerData. After the last line, checkReferences validates
 * links between records, and expandAllSymbols then replaces each "*" parameter line.
 */
#include "tests/support/broker/broker_data.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "tests/support/broker/broker_words.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <variant>

namespace testsupport {

namespace {

// Thrown by every check on the data, including those in checkReferences, and caught only in
// parseBrokerData, which turns it into errorLine and "line <n>: <what>"; line counts from 1.
struct LineError
{
    int line;
    QString what;
};

// Where a field of a record goes. A number kept as written is checked as a number and stored
// as its text.
template <typename Record>
struct NumberTextOf
{
    // Because the text is stored unchanged after toNumber accepts it, a cell written "1.50" is
    // sent as "1.50", not as the "1.5" a double would print.
    QString Record::*member;
};

// A braced entry such as {"lots", &P::lots} picks the alternative by the member's type, and
// std::visit in read() then calls the store() overload for that alternative.
template <typename Record>
using FieldTarget =
    std::variant<QString Record::*, NumberTextOf<Record>, double Record::*, qint32 Record::*, bool Record::*>;

// Backed by bool so that a FieldOf's presence can go straight into take()'s `required` parameter.
enum Presence : bool { Optional = false, Required = true };

// One field of a record line: its name, where it goes, and whether the line must give it.
template <typename Record>
struct FieldOf
{
    const char *name;
    FieldTarget<Record> target;
    // Defaults to Optional, so a two-element entry like {"privs", &U::privs} may be left out of
    // the line.
    Presence presence = Optional;
};

// The fields of one record line. Each read takes its field off the list, so that done() can
// name a field that no read asked for.
class Fields
{
public:
    Fields(int line, QHash<QString, QString> values) : m_line(line), m_values(std::move(values)) {}

    // Fills the record's fields in the order given; a field that the line leaves out keeps the
    // record's value unless it is required.
    template <typename Record>
    void read(Record &record, std::initializer_list<FieldOf<Record>> fields)
    {
        // Fields are stored in list order and the first failure throws, so an error names the
        // earliest listed field, and fields after it are not stored.
        for (const FieldOf<Record> &field : fields) {
            // take() returns nothing only for an absent optional field; an absent required field
            // has already thrown.
            if (const auto value = take(field.name, field.presence))
                std::visit([&](auto target) { store(record, target, field.name, *value); }, field.target);
        }
    }

    // take() with `required` set throws on a missing field, so value() here always has a value to
    // return.
    QString text(const char *name) { return take(name).value(); }
    QString text(const char *name, const QString &fallback) { return take(name, false).value_or(fallback); }
    qint32 whole(const char *name) { return toWhole(name, take(name).value()); }

    // Called after the kind's handler, so any entry still left was never read, e.g. a misspelt
    // "prise=1" on a position line; with several, QHash order decides which one is named.
    void done() const
    {
        if (!m_values.isEmpty())
            fail(QStringLiteral("unknown field \"%1\"").arg(m_values.keys().constFirst()));
    }

    // const, so the empty `syntax` Fields in Parser::line can report a malformed word with the
    // right line number.
    [[noreturn]] void fail(const QString &what) const { throw LineError{m_line, what}; }

private:
    // Removing the entry is what lets done() find unread fields; it also means each name can be
    // taken only once per Fields.
    std::optional<QString> take(const char *name, bool required = true)
    {
        const QString key = QLatin1String(name);
        if (!m_values.contains(key)) {
            if (required)
                fail(QStringLiteral("field \"%1\" is missing").arg(key));
            return std::nullopt;
        }
        return m_values.take(key);
    }

    template <typename Record>
    void store(Record &record, QString Record::*member, const char *, const QString &value)
    {
        record.*member = value;
    }
    template <typename Record>
    void store(Record &record, NumberTextOf<Record> target, const char *name, const QString &value)
    {
        // The converted value is discarded; the call only rejects text that is not a number.
        toNumber(name, value);
        record.*target.member = value;
    }
    template <typename Record>
    void store(Record &record, double Record::*member, const char *name, const QString &value)
    {
        record.*member = toNumber(name, value);
    }
    template <typename Record>
    void store(Record &record, qint32 Record::*member, const char *name, const QString &value)
    {
        record.*member = toWhole(name, value);
    }
    // A flag is a whole number; any but 0 is true.
    template <typename Record>
    void store(Record &record, bool Record::*member, const char *name, const QString &value)
    {
        record.*member = toWhole(name, value) != 0;
    }

    double toNumber(const char *name, const QString &value) const
    {
        try {
            return platform::toDouble(value);
        } catch (const platform::Fault &) {
            fail(QStringLiteral("field \"%1\": \"%2\" is not a number").arg(QLatin1String(name), value));
        }
    }

    qint32 toWhole(const char *name, const QString &value) const
    {
        const double number = toNumber(name, value);
        // A fraction fails the floor test ("2.5"); bounds are qint32's, so "3e9" fails and the
        // cast below always fits. NaN also fails, since floor(NaN) differs from NaN.
        if (std::floor(number) != number || number < -2147483648.0 || number > 2147483647.0)
            fail(QStringLiteral("field \"%1\": \"%2\" is not a whole number").arg(QLatin1String(name), value));
        return qint32(number);
    }

    int m_line;
    QHash<QString, QString> m_values;
};

// Where each record came from, for the checks that need the whole file.
struct Origins
{
    // Each list runs parallel to its data list (users[i] is the line of data.users[i]), so
    // checkReferences can blame the right line; symbols, ticks and history have no list because
    // nothing checks them later.
    QList<int> users, clients, params, accounts, positions, orders, rules, deliveryItems;
    // Line of the walk record; stays 0 when the file has none.
    int walk = 0;
};

// Appends a record whose key must be new, noting its line.
template <typename List, typename T>
void addUnique(List &list, QList<int> &lines, QSet<qint64> &seen, qint64 key, T record, const Fields &f, int line,
               const char *what)
{
    // The key is 64 bits wide so that the client-and-symbol keys from pairKey fit as well; the
    // first line with a key is kept, and the repeat fails on its own line.
    if (seen.contains(key))
        f.fail(QStringLiteral("duplicate %1").arg(QLatin1String(what)));
    seen.insert(key);
    list.append(std::move(record));
    lines.append(line);
}

// Builds the data as lines arrive. line() runs once per record line, in file order, then
// checkReferences, then expandAllSymbols. References are checked only after the last line, so a
// record may name one that comes later in the file. Expansion must follow the check, which lets
// "*" lines through as AllSymbols.
class Parser
{
public:
    BrokerData data;

    void line(int n, const QStringList &words)
    {
        QHash<QString, QString> values;
        // Holds no values; it exists only so that a malformed word can be reported with line n
        // before the real Fields is built.
        const Fields syntax(n, {});
        for (qsizetype i = 1; i < words.size(); ++i) {
            const qsizetype eq = words[i].indexOf(u'=');
            // Rejects a word without "=" (-1) and one that starts with "=" (an empty name); an
            // empty value is allowed, so "note=" gives an empty note.
            if (eq <= 0)
                syntax.fail(QStringLiteral("\"%1\" is not field=value").arg(words[i]));
            const QString name = words[i].left(eq);
            if (values.contains(name))
                syntax.fail(QStringLiteral("field \"%1\" given twice").arg(name));
            values.insert(name, words[i].mid(eq + 1));
        }
        Fields f(n, std::move(values));
        const QString kind = words.constFirst();
        if (kind == QLatin1String("variables"))
            variables(f);
        else if (kind == QLatin1String("user"))
            user(f, n);
        else if (kind == QLatin1String("symbol"))
            symbol(f);
        else if (kind == QLatin1String("client"))
            client(f, n);
        else if (kind == QLatin1String("param"))
            param(f, n);
        else if (kind == QLatin1String("account"))
            account(f, n);
        else if (kind == QLatin1String("position"))
            position(f, n);
        else if (kind == QLatin1String("order"))
            order(f, n);
        else if (kind == QLatin1String("tick"))
            tick(f);
        else if (kind == QLatin1String("history"))
            data.history.append(historyRecord(f));
        else if (kind == QLatin1String("rule"))
            rule(f, n);
        else if (kind == QLatin1String("delivery"))
            delivery(f, n);
        else if (kind == QLatin1String("walk"))
            walk(f, n);
        else
            f.fail(QStringLiteral("unknown kind \"%1\"").arg(kind));
        // Runs only if the handler did not throw, so a bad value is reported before an unknown
        // field on the same line.
        f.done();
    }

    // The references between records, once the whole file is read.
    void checkReferences() const
    {
        QList<LineError> errors;
        const auto check = [&](bool ok, int line, const QString &what) {
            if (!ok)
                errors.append({line, what});
        };
        QSet<qint32> symbols;
        for (const BrokerSymbol &s : data.symbols)
            symbols.insert(s.id);
        for (qsizetype i = 0; i < data.users.size(); ++i)
            check(data.client(data.users[i].id), origins.users[i],
                  QStringLiteral("user of an unknown client %1").arg(data.users[i].id));
        for (qsizetype i = 0; i < data.clients.size(); ++i)
            check(data.clients[i].parent == 0 || data.client(data.clients[i].parent), origins.clients[i],
                  QStringLiteral("client of an unknown parent %1").arg(data.clients[i].parent));
        for (qsizetype i = 0; i < data.params.size(); ++i) {
            check(data.client(data.params[i].client), origins.params[i],
                  QStringLiteral("parameters of an unknown client %1").arg(data.params[i].client));
            // A "*" line still holds AllSymbols at this point and is exempt; it is expanded only
            // after this check.
            check(data.params[i].symbol == AllSymbols || symbols.contains(data.params[i].symbol), origins.params[i],
                  QStringLiteral("parameters of an unknown symbol %1").arg(data.params[i].symbol));
        }
        for (qsizetype i = 0; i < data.accounts.size(); ++i)
            check(data.client(data.accounts[i].client), origins.accounts[i],
                  QStringLiteral("account of an unknown client %1").arg(data.accounts[i].client));
        for (qsizetype i = 0; i < data.positions.size(); ++i) {
            check(data.account(data.positions[i].account), origins.positions[i],
                  QStringLiteral("position of an unknown account %1").arg(data.positions[i].account));
            check(symbols.contains(data.positions[i].symbol), origins.positions[i],
                  QStringLiteral("position of an unknown symbol %1").arg(data.positions[i].symbol));
        }
        for (qsizetype i = 0; i < data.orders.size(); ++i) {
            check(data.account(data.orders[i].account), origins.orders[i],
                  QStringLiteral("order of an unknown account %1").arg(data.orders[i].account));
            check(symbols.contains(data.orders[i].symbol), origins.orders[i],
                  QStringLiteral("order of an unknown symbol %1").arg(data.orders[i].symbol));
        }
        for (qsizetype i = 0; i < data.rules.size(); ++i)
            check(symbols.contains(data.rules[i].symbol), origins.rules[i],
                  QStringLiteral("rule of an unknown symbol %1").arg(data.rules[i].symbol));
        for (qsizetype i = 0; i < data.deliveryItems.size(); ++i)
            check(symbols.contains(data.deliveryItems[i].symbol), origins.deliveryItems[i],
                  QStringLiteral("delivery item of an unknown symbol %1").arg(data.deliveryItems[i].symbol));
        if (data.walk) {
            for (qint32 id : data.walk->symbols)
                check(symbols.contains(id), origins.walk, QStringLiteral("walk of an unknown symbol %1").arg(id));
        }
        if (errors.isEmpty())
            return;
        // std::min_element returns the first of equal lines, so two faults on one line report the
        // one checked first in the order above.
        throw *std::min_element(errors.begin(), errors.end(),
                                [](const LineError &a, const LineError &b) { return a.line < b.line; });
    }

    // A "*" parameter line stands for every symbol that its client has no line of its own for.
    void expandAllSymbols()
    {
        // Explicit lines keep their places, and each "*" line is replaced in place by one copy per
        // symbol, in symbol order. Symbols the client names anywhere in the file, before or after,
        // are skipped. Example: symbols 1, 2, 3 and client 5 with "*" and symbol=2 lines give 5/1,
        // 5/3 from the "*" line, plus the explicit 5/2.
        QList<BrokerParam> expanded;
        QSet<qint64> explicitPairs;
        for (const BrokerParam &p : std::as_const(data.params)) {
            if (p.symbol != AllSymbols)
                explicitPairs.insert(pairKey(p.client, p.symbol));
        }
        for (const BrokerParam &p : std::as_const(data.params)) {
            if (p.symbol != AllSymbols) {
                expanded.append(p);
                continue;
            }
            for (const BrokerSymbol &s : std::as_const(data.symbols)) {
                if (explicitPairs.contains(pairKey(p.client, s.id)))
                    continue;
                BrokerParam one = p;
                one.symbol = s.id;
                expanded.append(one);
            }
        }
        data.params = expanded;
    }

private:
    // The smallest qint32, written as a difference because 2147483648 does not fit an int literal.
    static constexpr qint32 AllSymbols = -2147483647 - 1;

    // a goes into the high 32 bits; b is taken as unsigned so a negative b does not sign-extend
    // over a: pairKey(5, -1) is 0x00000005FFFFFFFF.
    static qint64 pairKey(qint32 a, qint32 b) { return (qint64(a) << 32) | quint32(b); }

    void variables(Fields &f)
    {
        // Fields the line leaves out keep the defaults already in data.variables.
        if (m_variablesSeen)
            f.fail(QStringLiteral("a second variables line"));
        m_variablesSeen = true;
        using V = BrokerVariables;
        BrokerVariables &v = data.variables;
        f.read(v, {{"versions", &V::versions},
                   {"globals", &V::globals},
                   {"last_tick", &V::lastTickTime},
                   {"gmt_offset", &V::gmtOffset},
                   {"price_step", &V::priceStep},
                   {"first_white_label", &V::firstWhiteLabel},
                   {"read_only", &V::readOnly},
                   {"exception_tokens", &V::exceptionTokens},
                   {"handshake", &V::handshakeMs}});
        // Checked after reading, so the default of 20000 passes when the field is left out.
        if (v.handshakeMs < 1)
            f.fail(QStringLiteral("the handshake interval must be above 0"));
    }

    void user(Fields &f, int n)
    {
        using U = BrokerUser;
        BrokerUser u;
        f.read(u, {{"name", &U::name, Required},
                   {"password", &U::password, Required},
                   {"id", &U::id, Required},
                   {"privs", &U::privs}});
        // data.user() compares names without letter case, so "ann" after "ANN" is a duplicate.
        if (data.user(u.name))
            f.fail(QStringLiteral("duplicate user \"%1\"").arg(u.name));
        data.users.append(u);
        origins.users.append(n);
    }

    void symbol(Fields &f)
    {
        BrokerSymbol s;
        f.read(s, {{"id", &BrokerSymbol::id, Required}, {"margin", &BrokerSymbol::margin}});
        using R = SymbolListRow;
        SymbolListRow &r = s.row;
        // Taken from the parsed number, so "id=007" gives the cell "7".
        r.id = QString::number(s.id);
        // Number cells are checked, then sent as the file writes them.
        using N = NumberTextOf<R>;
        // The second read on the same Fields takes the row's cells; done() later still sees any
        // field neither read used.
        f.read(r, {{"name", &R::name, Required},
                   {"type", N{&R::symbolType}},
                   {"pips", N{&R::pipLocation}},
                   {"ref", N{&R::refId}},
                   {"used", N{&R::isUsed}},
                   {"ask", N{&R::ask}},
                   {"bid", N{&R::bid}},
                   {"time", &R::lastQuoteTime},
                   {"high", N{&R::high}},
                   {"low", N{&R::low}},
                   {"factor", N{&R::factor}},
                   {"price_case", N{&R::priceCase}},
                   {"ref_price_case", N{&R::refPriceCase}},
                   {"tick_pips", N{&R::tickPips}},
                   {"requotable", N{&R::requotable}},
                   {"spread_type", N{&R::spreadType}},
                   {"has_priv", N{&R::hasPriv}},
                   {"expiry", &R::expDate},
                   {"day_open", N{&R::dayOpen}},
                   {"day_close", N{&R::dayClose}},
                   {"last", N{&R::last}},
                   {"delivery", N{&R::enableDelivery}}});
        // Checked after both reads, so on a line that is both a duplicate and missing its name,
        // the missing name is reported.
        if (m_symbolIds.contains(s.id))
            f.fail(QStringLiteral("duplicate symbol id"));
        m_symbolIds.insert(s.id);
        data.symbols.append(s);
    }

    void client(Fields &f, int n)
    {
        using C = BrokerClient;
        BrokerClient c;
        f.read(c, {{"id", &C::id, Required},
                   {"parent", &C::parent},
                   {"first", &C::first},
                   {"second", &C::second},
                   {"third", &C::third},
                   {"last", &C::last},
                   {"type", &C::type},
                   {"user", &C::user},
                   {"commission", &C::commission}});
        // Without this, a client with id 0 would be indistinguishable from "no parent" in parent
        // and subtree checks.
        if (c.id == 0)
            f.fail(QStringLiteral("a client's id must not be 0: 0 stands for no parent"));
        addUnique(data.clients, origins.clients, m_clientIds, c.id, c, f, n, "client id");
    }

    void param(Fields &f, int n)
    {
        using P = BrokerParam;
        BrokerParam p;
        f.read(p, {{"client", &P::client, Required}});
        // Read as text because "*" is not a number; a one-field Fields then reuses whole()'s check
        // and this line's number for a numeric symbol.
        const QString symbol = f.text("symbol");
        p.symbol =
            symbol == QLatin1String("*") ? AllSymbols : Fields(n, {{QStringLiteral("symbol"), symbol}}).whole("symbol");
        f.read(p, {{"spread", &P::spread},
                   {"source_plus", &P::sourcePlus},
                   {"limit_offset", &P::limitOffset},
                   {"stop_offset", &P::stopOffset},
                   {"commission", &P::commission},
                   {"max_lots", &P::maxLots},
                   {"min_lots", &P::minLots},
                   {"price_offset", &P::priceOffset}});
        // clientParameterList joins the nine values with ",", so a comma inside the spread would
        // shift every value after it.
        if (p.spread.contains(u','))
            f.fail(QStringLiteral("field \"spread\" holds a comma"));
        // The key holds AllSymbols for a "*" line, so each client may have only one "*" line,
        // besides one line per symbol.
        addUnique(data.params, origins.params, m_paramPairs, pairKey(p.client, p.symbol), p, f, n,
                  "parameters of one client and symbol");
    }

    void account(Fields &f, int n)
    {
        using A = BrokerAccount;
        BrokerAccount a;
        f.read(a, {{"id", &A::id, Required},
                   {"client", &A::client, Required},
                   {"type", &A::type},
                   {"demo", &A::demo},
                   {"locked", &A::locked},
                   {"margin", &A::margin},
                   {"init_margin", &A::initMargin},
                   {"open_date", &A::openDate},
                   {"checked", &A::checked},
                   {"liquidated", &A::liquidated},
                   {"commission", &A::commission},
                   {"interest", &A::interest},
                   {"margin_req", &A::marginReq},
                   {"net_profit", &A::netProfit},
                   {"deposit", &A::deposit},
                   {"credit", &A::credit},
                   {"prev_margin", &A::prevMargin}});
        addUnique(data.accounts, origins.accounts, m_accountIds, a.id, a, f, n, "account id");
    }

    void position(Fields &f, int n)
    {
        using P = BrokerPosition;
        BrokerPosition p;
        f.read(p, {{"ticket", &P::ticket, Required},
                   {"account", &P::account, Required},
                   {"symbol", &P::symbol, Required},
                   {"side", &P::side, Required},
                   {"lots", &P::lots, Required},
                   {"price", &P::price, Required},
                   {"time", &P::time},
                   {"interest", &P::interest},
                   {"checked", &P::checked},
                   {"method", &P::method},
                   {"note", &P::note}});
        // Side is only a direction here; the lots and price fields carry the amounts.
        if (p.side != 1 && p.side != -1)
            f.fail(QStringLiteral("field \"side\" must be 1 (buy) or -1 (sell)"));
        addUnique(data.positions, origins.positions, m_tickets, p.ticket, p, f, n, "position ticket");
    }

    void order(Fields &f, int n)
    {
        using O = BrokerOrder;
        BrokerOrder o;
        f.read(o, {{"id", &O::id, Required},
                   {"account", &O::account, Required},
                   {"symbol", &O::symbol, Required},
                   {"kind", &O::kind, Required},
                   {"side", &O::side, Required},
                   {"lots", &O::lots, Required},
                   {"price", &O::price, Required},
                   {"time", &O::time},
                   {"position", &O::position},
                   {"stop_loss", &O::stopLoss},
                   {"take_profit", &O::takeProfit},
                   {"status", &O::status},
                   {"note", &O::note}});
        // Ids must be unique among orders only; a position ticket may share a number with an order
        // id.
        addUnique(data.orders, origins.orders, m_orderIds, o.id, o, f, n, "order id");
    }

    void tick(Fields &f)
    {
        BrokerTick t;
        f.read(t, {{"after", &BrokerTick::afterMs, Required}, {"prices", &BrokerTick::prices, Required}});
        // Zero is allowed and means at the market's start.
        if (t.afterMs < 0)
            f.fail(QStringLiteral("field \"after\" must not be negative"));
        data.ticks.append(t);
    }

    // Static because it touches no parser state: history rows are neither deduplicated nor
    // reference-checked.
    static BrokerHistory historyRecord(Fields &f)
    {
        using H = BrokerHistory;
        BrokerHistory h;
        f.read(h, {{"ticket", &H::ticket, Required},
                   {"account", &H::account, Required},
                   {"time", &H::time},
                   {"type", &H::type},
                   {"symbol", &H::symbol},
                   {"lots", &H::lots},
                   {"side", &H::side},
                   {"open_time", &H::openTime},
                   {"open_price", &H::openPrice},
                   {"close_price", &H::closePrice},
                   {"amount", &H::amount},
                   {"commission", &H::commission},
                   {"interest", &H::interest},
                   {"checked", &H::checked},
                   {"ref_price", &H::refPrice},
                   {"profit", &H::profit},
                   {"symbol_name", &H::symbolName},
                   {"method", &H::method},
                   {"note", &H::note}});
        return h;
    }

    // One rule record for every order kind: a refusal carries its code (for a close, the status
    // of the order audit that refuses it); a market order may be requoted instead.
    void rule(Fields &f, int n)
    {
        using R = BrokerRule;
        BrokerRule r;
        f.read(r, {{"kind", &R::kind, Required},
                   {"symbol", &R::symbol, Required},
                   {"code", &R::code},
                   {"above", &R::above},
                   {"requote", &R::requote}});
        if (!QStringList{"MO", "LO", "ST", "CP"}.contains(r.kind))
            f.fail(QStringLiteral("field \"kind\" must be MO, LO, ST or CP"));
        // Exactly one must be non-zero: code=3 alone or requote=2 alone passes, while both zero or
        // both set fails.
        if ((r.code == 0) == (r.requote == 0))
            f.fail(QStringLiteral("a rule needs either \"code\" (not 0) or \"requote\""));
        if (r.requote != 0 && r.kind != QLatin1String("MO"))
            f.fail(QStringLiteral("only market orders (MO) are requoted"));
        data.rules.append(r);
        origins.rules.append(n);
    }

    void delivery(Fields &f, int n)
    {
        using D = BrokerDeliveryItem;
        BrokerDeliveryItem d;
        f.read(d, {{"symbol", &D::symbol, Required},
                   {"id", &D::id, Required},
                   {"name", &D::name},
                   {"image", &D::image},
                   {"description", &D::description},
                   {"weight", NumberTextOf<D>{&D::weight}},
                   {"enabled", &D::enabled}});
        // No uniqueness check; two items with the same symbol and id are both kept.
        data.deliveryItems.append(d);
        origins.deliveryItems.append(n);
    }

    void walk(Fields &f, int n)
    {
        if (data.walk)
            f.fail(QStringLiteral("a second walk line"));
        // Fields are read in the order every, seed, steps, symbols, which is also the order their
        // errors are reported.
        BrokerWalk w;
        f.read(w, {{"every", &BrokerWalk::everyMs, Required}});
        if (w.everyMs < 1)
            f.fail(QStringLiteral("the walk's interval must be above 0"));
        // Read as a qint32 and then reinterpreted, so a negative seed wraps (-1 gives 4294967295)
        // and values above 2147483647 cannot be written.
        w.seed = quint32(f.whole("seed"));
        f.read(w, {{"steps", &BrokerWalk::steps}});
        if (w.steps < 1)
            f.fail(QStringLiteral("the walk's steps must be above 0"));
        // Left out, the list stays empty, meaning every symbol; SkipEmptyParts makes "1,,2," give
        // 1 and 2, and toInt rejects "1.0".
        const QString symbols = f.text("symbols", QString());
        for (const QString &id : symbols.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint32 number = id.trimmed().toInt(&ok);
            if (!ok)
                f.fail(QStringLiteral("field \"symbols\": \"%1\" is not a whole number").arg(id));
            w.symbols.append(number);
        }
        data.walk = w;
        origins.walk = n;
    }

    Origins origins;
    bool m_variablesSeen = false;
    QSet<qint64> m_symbolIds, m_clientIds, m_paramPairs, m_accountIds, m_tickets, m_orderIds;
};

} // namespace

QString BrokerData::summary() const
{
    return QStringLiteral("users %1 clients %2 accounts %3 symbols %4 positions %5 orders %6")
        .arg(users.size())
        .arg(clients.size())
        .arg(accounts.size())
        .arg(symbols.size())
        .arg(positions.size())
        .arg(orders.size());
}

// Linear scan returning the first match; user() in the parser keeps names unique without letter
// case, so at most one can match.
const BrokerUser *BrokerData::user(const QString &name) const
{
    // User names are told apart without letter case, as the terminal keeps them upper-cased;
    // passwords are compared exactly.
    for (const BrokerUser &u : users) {
        if (u.name.compare(name, Qt::CaseInsensitive) == 0)
            return &u;
    }
    return nullptr;
}

const BrokerClient *BrokerData::client(qint32 id) const
{
    // A negative index means the id is unknown.
    const qsizetype at = m_clientAt.find(clients, id);
    return at < 0 ? nullptr : &clients[at];
}

const BrokerAccount *BrokerData::account(qint32 id) const
{
    const qsizetype at = m_accountAt.find(accounts, id);
    return at < 0 ? nullptr : &accounts[at];
}

BrokerAccount *BrokerData::account(qint32 id)
{
    const qsizetype at = m_accountAt.find(accounts, id);
    return at < 0 ? nullptr : &accounts[at];
}

// out grows while it is walked, and each step scans all clients, so the cost is nodes times
// clients. Example: 1 (top), 2 and 4 under 1, 3 under 2 give subtree(1) = 1, 2, 4, 3.
QList<qint32> BrokerData::subtree(qint32 node) const
{
    if (!client(node))
        return {};
    QList<qint32> out{node};
    QSet<qint32> seen{node};
    // Breadth first; a parent loop in the file ends where a node comes round again.
    for (qsizetype next = 0; next < out.size(); ++next) {
        for (const BrokerClient &c : clients) {
            if (c.parent == out[next] && !seen.contains(c.id)) {
                seen.insert(c.id);
                out.append(c.id);
            }
        }
    }
    return out;
}

// Example with the tree above: lineage(3) = 3, 2, 1. The walk also stops at a parent id that has
// no client record.
QList<qint32> BrokerData::lineage(qint32 node) const
{
    QList<qint32> out;
    // Parent 0 is the top; a parent loop in the file ends where a node comes round again, as in
    // subtree().
    for (const BrokerClient *c = client(node); c && !out.contains(c->id);
         c = c->parent == 0 ? nullptr : client(c->parent))
        out.append(c->id);
    return out;
}

QList<BrokerParam> BrokerData::paramsOf(qint32 clientId) const
{
    QList<BrokerParam> out;
    for (const BrokerParam &p : params) {
        if (p.client == clientId)
            out.append(p);
    }
    return out;
}

// data is set only on success; on any error it stays empty, and errorLine is the failing line.
BrokerDataResult parseBrokerData(const QString &text)
{
    BrokerDataResult result;
    Parser parser;
    try {
        const QStringList lines = text.split(u'\n');
        // n counts from 1 to match the error text; splitting on "\n" alone leaves a trailing "\r"
        // from CRLF files, which trimmed() removes.
        for (int n = 1; n <= lines.size(); ++n) {
            const QString line = lines[n - 1].trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            QStringList words;
            QString error;
            if (!splitBrokerWords(line, words, error))
                throw LineError{n, error};
            parser.line(n, words);
        }
        // Inside the try so that a reference error is reported like any line error.
        parser.checkReferences();
    } catch (const LineError &e) {
        result.errorLine = e.line;
        result.error = QStringLiteral("line %1: %2").arg(e.line).arg(e.what);
        return result;
    }
    // Reached only when every line and reference passed.
    parser.expandAllSymbols();
    result.data = std::move(parser.data);
    return result;
}

BrokerDataResult readBrokerDataFile(const QString &path)
{
    QFile file(path);
    // errorLine stays 0 here, marking a file that could not be read rather than a bad line.
    if (!file.open(QIODevice::ReadOnly)) {
        BrokerDataResult result;
        result.error = QStringLiteral("cannot read %1").arg(path);
        return result;
    }
    return parseBrokerData(QString::fromUtf8(file.readAll()));
}

// With an unknown `like`, the copy is a default BrokerSymbol apart from its id and name, and no
// parameters are copied.
SymbolListRow &addSymbolLike(BrokerData &data, qint32 like, qint32 id, const QString &name)
{
    BrokerSymbol copy;
    for (const BrokerSymbol &symbol : std::as_const(data.symbols)) {
        if (symbol.id == like)
            copy = symbol;
    }
    copy.id = id;
    copy.row.id = QString::number(id);
    copy.row.name = name;
    // The bound is taken before appending, so copies added here are not scanned again; with id
    // equal to like, they would otherwise be copied forever.
    for (qsizetype i = 0, count = data.params.size(); i < count; ++i) {
        if (data.params[i].symbol == like) {
            BrokerParam param = data.params[i];
            param.symbol = id;
            data.params.append(param);
        }
    }
    data.symbols.append(copy);
    // The reference stays valid only until data.symbols is changed again.
    return data.symbols.last().row;
}

} // namespace testsupport
