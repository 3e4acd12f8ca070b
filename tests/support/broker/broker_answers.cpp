/*
 * Builds the parameter lists and row tables that the simulated broker answers with, all taken from
 * BrokerData. Single answers (variables, privileges, complement, summaries) are flat string lists
 * in a fixed field order, and tables (symbols, clients, accounts, positions, orders) are lists of
 * rows of cells. Numbers are written through platform::numberText and booleans as "1" or "0".
 * Positions and orders are encoded with the kestro row codecs and then split back into cells, so
 * their cells come out as the codec writes them.
 */
#include "tests/support/broker/broker_answers.h"

#include "platform/numbers.h"
#include "trading/infrastructure/row_codecs.h"

#include <QSet>

namespace testsupport {

namespace {

// The double and qint32 overloads let each field pick its own numberText overload without a cast
// at the call site.
QString number(double value)
{
    return platform::numberText(value);
}

QString number(qint32 value)
{
    return platform::numberText(value);
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Flattens nine values per parameter into one comma-joined cell. For example, two parameters give
// 18 values, and no parameters give an empty string.
QString clientParameterList(const QList<BrokerParam> &params)
{
    QStringList values;
    for (const BrokerParam &p : params) {
        values << number(p.symbol) << p.spread << number(p.sourcePlus) << number(p.limitOffset) << number(p.stopOffset)
               << number(p.commission) << number(p.maxLots) << number(p.minLots) << number(p.priceOffset);
    }
    return values.join(u',');
}

QStringList variablesAnswer(const BrokerVariables &v)
{
    return {v.versions,          v.globals,           v.lastTickTime,
            number(v.gmtOffset), number(v.priceStep), number(v.firstWhiteLabel),
            flag(v.readOnly),    v.exceptionTokens};
}

QStringList privilegesAnswer(const BrokerUser &user)
{
    return {user.privs, number(user.id)};
}

// Both branches give eight fields, so the refused answer has the same shape as the accepted one;
// only the first field, 1 or -1, tells them apart.
QStringList complementAnswer(const BrokerData &data, const BrokerAccount *account)
{
    // An account the user may not see: refused, with nothing in it.
    if (!account)
        return QStringList({"-1", "0", "0", "0", "", "0", "0", ""});
    return {QStringLiteral("1"),       number(account->client),
            number(account->id),       number(account->initMargin),
            account->openDate,         flag(account->checked),
            flag(account->liquidated), clientParameterList(data.paramsOf(account->client))};
}

// A null account falls back to a default-constructed BrokerAccount, so the answer still has eight
// fields, filled with that default's values.
QStringList summariesAnswer(const BrokerAccount *account)
{
    const BrokerAccount none;
    const BrokerAccount &a = account ? *account : none;
    return {QStringLiteral("0"), number(a.commission), number(a.interest), number(a.marginReq),
            number(a.netProfit), number(a.deposit),    number(a.credit),   number(a.prevMargin)};
}

QList<QStringList> symbolRows(const BrokerData &data)
{
    QList<QStringList> rows;
    rows.reserve(data.symbols.size());
    for (const BrokerSymbol &s : data.symbols)
        rows.append(s.row.cells());
    return rows;
}

// Each id from subtree(node) is looked up and dereferenced, so subtree must only return ids that
// client() finds. The three empty cells keep the parent field at its place in the row.
QList<QStringList> clientRows(const BrokerData &data, qint32 node)
{
    QList<QStringList> rows;
    for (qint32 id : data.subtree(node)) {
        const BrokerClient &c = *data.client(id);
        rows.append({number(c.id), clientParameterList(data.paramsOf(c.id)), QString(), QString(), QString(),
                     number(c.parent), c.first, c.second, c.third, c.last, number(c.type), c.user,
                     number(c.commission)});
    }
    return rows;
}

// Collects the subtree's ids in a set for lookup; rows follow the order of data.accounts, not the
// order of the tree.
QList<QStringList> accountRows(const BrokerData &data, qint32 node)
{
    const QList<qint32> tree = data.subtree(node);
    const QSet<qint32> clients(tree.begin(), tree.end());
    QList<QStringList> rows;
    for (const BrokerAccount &a : data.accounts) {
        if (clients.contains(a.client))
            rows.append({number(a.client), number(a.id), number(a.type), flag(a.demo), QString(), flag(a.locked),
                         flag(a.margin)});
    }
    return rows;
}

// originalLots is set to the current lots. The symbol name comes from a scan of every symbol, so
// the last match wins, and a symbol id with no match leaves the name at its default.
QString positionRowText(const BrokerData &data, qint32 client, const BrokerPosition &p)
{
    kestro::PosRowArgs args;
    args.client = client;
    args.account = p.account;
    args.ticket = p.ticket;
    args.time = p.time;
    args.lots = p.lots;
    args.price = p.price;
    args.symbolId = p.symbol;
    args.side = p.side;
    args.checked = p.checked;
    args.originalLots = p.lots;
    for (const BrokerSymbol &s : data.symbols) {
        if (s.id == p.symbol)
            args.symbolName = s.row.name;
    }
    args.openInterest = p.interest;
    args.method = p.method;
    args.note = p.note;
    return kestro::posRowString(args);
}

// An unknown account gives an empty table; otherwise every row takes its client field from the
// owning account.
QList<QStringList> positionRows(const BrokerData &data, qint32 account)
{
    const BrokerAccount *owner = data.account(account);
    if (!owner)
        return {};
    QList<QStringList> rows;
    // Rows are encoded to text and split again, so their cells match the production row format.
    data.positions.forEachOf(account, [&](const BrokerPosition &p) {
        rows.append(kestro::splitRowCells(positionRowText(data, owner->client, p)));
    });
    return rows;
}

QString orderRowText(const BrokerOrder &o)
{
    kestro::OrderRowArgs args;
    args.ticket = o.id;
    args.time = o.time;
    args.side = o.side;
    args.lots = o.lots;
    args.symbolId = o.symbol;
    args.price = number(o.price);
    args.kind = o.kind;
    args.positionTicket = o.position;
    args.stopLoss = number(o.stopLoss);
    args.takeProfit = number(o.takeProfit);
    args.status = o.status;
    args.note = o.note;
    return kestro::orderRowString(args);
}

// Keeps only the orders of the given account, in the order of data.orders.
QList<QStringList> orderRows(const BrokerData &data, qint32 account)
{
    QList<QStringList> rows;
    for (const BrokerOrder &o : data.orders) {
        if (o.account == account)
            rows.append(kestro::splitRowCells(orderRowText(o)));
    }
    return rows;
}

} // namespace testsupport
