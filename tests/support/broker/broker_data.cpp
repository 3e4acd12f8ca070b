#include "tests/support/broker/broker_data.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "tests/support/broker/broker_words.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

struct LineError
{
    int line;
    QString what;
};

// The fields of one record line. Each read takes its field off the list, so that done() can
// name a field that no read asked for.
class Fields
{
public:
    Fields(int line, QHash<QString, QString> values) : m_line(line), m_values(std::move(values)) {}

    QString text(const char *name) { return take(name).value(); }
    QString text(const char *name, const QString &fallback) { return take(name, false).value_or(fallback); }

    double number(const char *name) { return toNumber(name, take(name).value()); }
    double number(const char *name, double fallback)
    {
        const auto value = take(name, false);
        return value ? toNumber(name, *value) : fallback;
    }

    qint32 whole(const char *name) { return toWhole(name, take(name).value()); }
    qint32 whole(const char *name, qint32 fallback)
    {
        const auto value = take(name, false);
        return value ? toWhole(name, *value) : fallback;
    }

    // A number field kept as written.
    QString numberText(const char *name, const QString &fallback)
    {
        const auto value = take(name, false);
        if (!value)
            return fallback;
        toNumber(name, *value);
        return *value;
    }

    bool flag(const char *name, bool fallback) { return whole(name, fallback ? 1 : 0) != 0; }

    void done() const
    {
        if (!m_values.isEmpty())
            fail(QStringLiteral("unknown field \"%1\"").arg(m_values.keys().constFirst()));
    }

    [[noreturn]] void fail(const QString &what) const { throw LineError{m_line, what}; }

private:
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
    QList<int> users, clients, params, accounts, positions, orders, rules, deliveryItems;
    int walk = 0;
};

// Appends a record whose key must be new, noting its line.
template <typename T>
void addUnique(QList<T> &list, QList<int> &lines, QSet<qint64> &seen, qint64 key, T record, const Fields &f, int line,
               const char *what)
{
    if (seen.contains(key))
        f.fail(QStringLiteral("duplicate %1").arg(QLatin1String(what)));
    seen.insert(key);
    list.append(std::move(record));
    lines.append(line);
}

class Parser
{
public:
    BrokerData data;

    void line(int n, const QStringList &words)
    {
        QHash<QString, QString> values;
        const Fields syntax(n, {});
        for (qsizetype i = 1; i < words.size(); ++i) {
            const qsizetype eq = words[i].indexOf(u'=');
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
        throw *std::min_element(errors.begin(), errors.end(),
                                [](const LineError &a, const LineError &b) { return a.line < b.line; });
    }

    // A "*" parameter line stands for every symbol that its client has no line of its own for.
    void expandAllSymbols()
    {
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
    static constexpr qint32 AllSymbols = -2147483647 - 1;

    static qint64 pairKey(qint32 a, qint32 b) { return (qint64(a) << 32) | quint32(b); }

    void variables(Fields &f)
    {
        if (m_variablesSeen)
            f.fail(QStringLiteral("a second variables line"));
        m_variablesSeen = true;
        BrokerVariables &v = data.variables;
        v.versions = f.text("versions", v.versions);
        v.globals = f.text("globals", v.globals);
        v.lastTickTime = f.text("last_tick", v.lastTickTime);
        v.gmtOffset = f.number("gmt_offset", v.gmtOffset);
        v.priceStep = f.whole("price_step", v.priceStep);
        v.firstWhiteLabel = f.whole("first_white_label", v.firstWhiteLabel);
        v.readOnly = f.flag("read_only", v.readOnly);
        v.exceptionTokens = f.text("exception_tokens", v.exceptionTokens);
        v.handshakeMs = f.whole("handshake", v.handshakeMs);
        if (v.handshakeMs < 1)
            f.fail(QStringLiteral("the handshake interval must be above 0"));
    }

    void user(Fields &f, int n)
    {
        BrokerUser u;
        u.name = f.text("name");
        u.password = f.text("password");
        u.id = f.whole("id");
        u.privs = f.text("privs", QString());
        if (data.user(u.name))
            f.fail(QStringLiteral("duplicate user \"%1\"").arg(u.name));
        data.users.append(u);
        origins.users.append(n);
    }

    void symbol(Fields &f)
    {
        BrokerSymbol s;
        s.id = f.whole("id");
        SymbolListRow &r = s.row;
        r.id = QString::number(s.id);
        r.name = f.text("name");
        // Number cells are checked, then sent as the file writes them.
        const auto checkedNumber = [&f](const char *name, QString &cell) { cell = f.numberText(name, cell); };
        checkedNumber("type", r.symbolType);
        checkedNumber("pips", r.pipLocation);
        checkedNumber("ref", r.refId);
        checkedNumber("used", r.isUsed);
        checkedNumber("ask", r.ask);
        checkedNumber("bid", r.bid);
        r.lastQuoteTime = f.text("time", r.lastQuoteTime);
        checkedNumber("high", r.high);
        checkedNumber("low", r.low);
        checkedNumber("factor", r.factor);
        checkedNumber("price_case", r.priceCase);
        checkedNumber("ref_price_case", r.refPriceCase);
        checkedNumber("tick_pips", r.tickPips);
        checkedNumber("requotable", r.requotable);
        checkedNumber("spread_type", r.spreadType);
        checkedNumber("has_priv", r.hasPriv);
        r.expDate = f.text("expiry", r.expDate);
        checkedNumber("day_open", r.dayOpen);
        checkedNumber("day_close", r.dayClose);
        checkedNumber("last", r.last);
        checkedNumber("delivery", r.enableDelivery);
        if (m_symbolIds.contains(s.id))
            f.fail(QStringLiteral("duplicate symbol id"));
        m_symbolIds.insert(s.id);
        data.symbols.append(s);
    }

    void client(Fields &f, int n)
    {
        BrokerClient c;
        c.id = f.whole("id");
        c.parent = f.whole("parent", c.parent);
        c.first = f.text("first", c.first);
        c.second = f.text("second", c.second);
        c.third = f.text("third", c.third);
        c.last = f.text("last", c.last);
        c.type = f.whole("type", c.type);
        c.user = f.text("user", c.user);
        c.commission = f.whole("commission", c.commission);
        addUnique(data.clients, origins.clients, m_clientIds, c.id, c, f, n, "client id");
    }

    void param(Fields &f, int n)
    {
        BrokerParam p;
        p.client = f.whole("client");
        const QString symbol = f.text("symbol");
        p.symbol =
            symbol == QLatin1String("*") ? AllSymbols : Fields(n, {{QStringLiteral("symbol"), symbol}}).whole("symbol");
        p.spread = f.text("spread", p.spread);
        p.sourcePlus = f.whole("source_plus", p.sourcePlus);
        p.limitOffset = f.number("limit_offset", p.limitOffset);
        p.stopOffset = f.number("stop_offset", p.stopOffset);
        p.commission = f.number("commission", p.commission);
        p.maxLots = f.number("max_lots", p.maxLots);
        p.minLots = f.number("min_lots", p.minLots);
        p.priceOffset = f.whole("price_offset", p.priceOffset);
        if (p.spread.contains(u','))
            f.fail(QStringLiteral("field \"spread\" holds a comma"));
        addUnique(data.params, origins.params, m_paramPairs, pairKey(p.client, p.symbol), p, f, n,
                  "parameters of one client and symbol");
    }

    void account(Fields &f, int n)
    {
        BrokerAccount a;
        a.id = f.whole("id");
        a.client = f.whole("client");
        a.type = f.whole("type", a.type);
        a.demo = f.flag("demo", a.demo);
        a.locked = f.flag("locked", a.locked);
        a.margin = f.flag("margin", a.margin);
        a.initMargin = f.number("init_margin", a.initMargin);
        a.openDate = f.text("open_date", a.openDate);
        a.checked = f.flag("checked", a.checked);
        a.liquidated = f.flag("liquidated", a.liquidated);
        a.commission = f.number("commission", a.commission);
        a.interest = f.number("interest", a.interest);
        a.marginReq = f.number("margin_req", a.marginReq);
        a.netProfit = f.number("net_profit", a.netProfit);
        a.deposit = f.number("deposit", a.deposit);
        a.credit = f.number("credit", a.credit);
        a.prevMargin = f.number("prev_margin", a.prevMargin);
        addUnique(data.accounts, origins.accounts, m_accountIds, a.id, a, f, n, "account id");
    }

    void position(Fields &f, int n)
    {
        BrokerPosition p;
        p.ticket = f.whole("ticket");
        p.account = f.whole("account");
        p.symbol = f.whole("symbol");
        p.side = f.whole("side");
        p.lots = f.number("lots");
        p.price = f.number("price");
        p.time = f.text("time", p.time);
        p.interest = f.number("interest", p.interest);
        p.checked = f.whole("checked", p.checked);
        p.method = f.text("method", p.method);
        p.note = f.text("note", p.note);
        if (p.side != 1 && p.side != -1)
            f.fail(QStringLiteral("field \"side\" must be 1 (buy) or -1 (sell)"));
        addUnique(data.positions, origins.positions, m_tickets, p.ticket, p, f, n, "position ticket");
    }

    void order(Fields &f, int n)
    {
        BrokerOrder o;
        o.id = f.whole("id");
        o.account = f.whole("account");
        o.symbol = f.whole("symbol");
        o.kind = f.text("kind");
        o.side = f.whole("side");
        o.lots = f.number("lots");
        o.price = f.number("price");
        o.time = f.text("time", o.time);
        o.position = f.whole("position", o.position);
        o.stopLoss = f.number("stop_loss", o.stopLoss);
        o.takeProfit = f.number("take_profit", o.takeProfit);
        o.status = f.whole("status", o.status);
        o.note = f.text("note", o.note);
        addUnique(data.orders, origins.orders, m_orderIds, o.id, o, f, n, "order id");
    }

    void tick(Fields &f)
    {
        BrokerTick t;
        t.afterMs = f.whole("after");
        t.prices = f.text("prices");
        if (t.afterMs < 0)
            f.fail(QStringLiteral("field \"after\" must not be negative"));
        data.ticks.append(t);
    }

    static BrokerHistory historyRecord(Fields &f)
    {
        BrokerHistory h;
        h.ticket = f.whole("ticket");
        h.account = f.whole("account");
        h.time = f.text("time", h.time);
        h.type = f.whole("type", h.type);
        h.symbol = f.whole("symbol", h.symbol);
        h.lots = f.number("lots", h.lots);
        h.side = f.whole("side", h.side);
        h.openTime = f.text("open_time", h.openTime);
        h.openPrice = f.number("open_price", h.openPrice);
        h.closePrice = f.number("close_price", h.closePrice);
        h.amount = f.number("amount", h.amount);
        h.commission = f.number("commission", h.commission);
        h.interest = f.number("interest", h.interest);
        h.checked = f.whole("checked", h.checked);
        h.refPrice = f.number("ref_price", h.refPrice);
        h.profit = f.number("profit", h.profit);
        h.symbolName = f.text("symbol_name", h.symbolName);
        h.method = f.text("method", h.method);
        h.note = f.text("note", h.note);
        return h;
    }

    // One rule record for every order kind: a refusal carries its code (for a close, the status
    // of the order audit that refuses it); a market order may be requoted instead.
    void rule(Fields &f, int n)
    {
        BrokerRule r;
        r.kind = f.text("kind");
        r.symbol = f.whole("symbol");
        r.code = f.whole("code", r.code);
        r.above = f.number("above", r.above);
        r.requote = f.number("requote", r.requote);
        if (!QStringList{"MO", "LO", "ST", "CP"}.contains(r.kind))
            f.fail(QStringLiteral("field \"kind\" must be MO, LO, ST or CP"));
        if ((r.code == 0) == (r.requote == 0))
            f.fail(QStringLiteral("a rule needs either \"code\" (not 0) or \"requote\""));
        if (r.requote != 0 && r.kind != QLatin1String("MO"))
            f.fail(QStringLiteral("only market orders (MO) are requoted"));
        data.rules.append(r);
        origins.rules.append(n);
    }

    void delivery(Fields &f, int n)
    {
        BrokerDeliveryItem d;
        d.symbol = f.whole("symbol");
        d.id = f.text("id");
        d.name = f.text("name", d.name);
        d.image = f.text("image", d.image);
        d.description = f.text("description", d.description);
        d.weight = f.numberText("weight", d.weight);
        d.enabled = f.flag("enabled", d.enabled);
        data.deliveryItems.append(d);
        origins.deliveryItems.append(n);
    }

    void walk(Fields &f, int n)
    {
        if (data.walk)
            f.fail(QStringLiteral("a second walk line"));
        BrokerWalk w;
        w.everyMs = f.whole("every");
        if (w.everyMs < 1)
            f.fail(QStringLiteral("the walk's interval must be above 0"));
        const qint32 seed = f.whole("seed");
        w.seed = quint32(seed);
        w.steps = f.whole("steps", w.steps);
        if (w.steps < 1)
            f.fail(QStringLiteral("the walk's steps must be above 0"));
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
    for (const BrokerClient &c : clients) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

const BrokerAccount *BrokerData::account(qint32 id) const
{
    for (const BrokerAccount &a : accounts) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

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

QList<BrokerParam> BrokerData::paramsOf(qint32 clientId) const
{
    QList<BrokerParam> out;
    for (const BrokerParam &p : params) {
        if (p.client == clientId)
            out.append(p);
    }
    return out;
}

BrokerDataResult parseBrokerData(const QString &text)
{
    BrokerDataResult result;
    Parser parser;
    try {
        const QStringList lines = text.split(u'\n');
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
        parser.checkReferences();
    } catch (const LineError &e) {
        result.errorLine = e.line;
        result.error = QStringLiteral("line %1: %2").arg(e.line).arg(e.what);
        return result;
    }
    parser.expandAllSymbols();
    result.data = std::move(parser.data);
    return result;
}

BrokerDataResult readBrokerDataFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BrokerDataResult result;
        result.error = QStringLiteral("cannot read %1").arg(path);
        return result;
    }
    return parseBrokerData(QString::fromUtf8(file.readAll()));
}

} // namespace testsupport
