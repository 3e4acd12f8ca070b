// The simulated broker's entry orders, SL/TP orders and account history. A new, changed or
// deleted pending order is answered with its one-row layout (the order's id, or a return code
// of 0 or below, then the server time and the caller's tag), and then pushed as a server does,
// to every connection that sees the account: the order's row, or its id when deleted. No order
// audit follows: an audit reports an order executed or cancelled, which a placed or changed
// order is not. A rule of the data file refuses orders of one kind on one symbol with its code,
// and nothing is pushed then.

#include "platform/numbers.h"
#include "tests/support/broker/broker_answers.h"
#include "tests/support/broker/simulated_broker.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDateTime>

#include <algorithm>

namespace testsupport {

namespace {

const QString EntryKind = QStringLiteral("LO");
const QString SlTpKind = QStringLiteral("ST");
// Return codes of refused requests: the order or position is not there.
constexpr qint32 OrderNotFound = -1;
constexpr qint32 PositionNotFound = -3;

QString serverTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// A stop-loss or take-profit parameter: none (-1) when empty.
double priceOrNone(const QString &text)
{
    return text.trimmed().isEmpty() ? -1 : platform::leadingNumber(text);
}

const BrokerRule *ruleFor(const BrokerData &data, const QString &kind, qint32 symbol)
{
    const auto it = std::find_if(data.rules.cbegin(), data.rules.cend(),
                                 [&](const BrokerRule &r) { return r.kind == kind && r.symbol == symbol; });
    return it == data.rules.cend() ? nullptr : &*it;
}

// Above every order id of the file and every id given out before.
qint32 nextOrderId(BrokerData &data)
{
    qint32 top = data.lastOrderId;
    for (const BrokerOrder &o : data.orders)
        top = std::max(top, o.id);
    data.lastOrderId = top + 1;
    return data.lastOrderId;
}

BrokerOrder *orderOf(BrokerData &data, qint32 account, qint32 id, const QString &kind)
{
    for (BrokerOrder &o : data.orders) {
        if (o.account == account && o.id == id && o.kind == kind)
            return &o;
    }
    return nullptr;
}

} // namespace

QList<QStringList> historyRows(const BrokerData &data, qint32 account)
{
    QList<QStringList> rows;
    for (const BrokerHistory &h : data.history) {
        if (h.account != account)
            continue;
        kestro::HistoryRowArgs a;
        a.ticket = h.ticket;
        a.time = h.time;
        a.type = h.type;
        a.symbolId = h.symbol;
        a.lots = h.lots;
        a.side = h.side;
        a.openTime = h.openTime;
        a.openPrice = h.openPrice;
        a.closePrice = h.closePrice;
        a.accTransAmount = h.amount;
        a.comm = h.commission;
        a.interest = h.interest;
        a.checked = h.checked;
        a.refPrice = h.refPrice;
        a.profit = h.profit;
        a.symbolName = h.symbolName;
        a.method = h.method;
        a.note = h.note;
        rows.append(kestro::splitRowCells(kestro::historyRowString(a)));
    }
    return rows;
}

bool SimulatedBroker::AnswerOrderRequest(Connection &c, qint16 token)
{
    const BrokerAccount *account = VisibleAccount(c);
    switch (token) {
    case kestro::GET_ACCOUNT_HISTORY_TOKEN:
        SendRows(c, account ? historyRows(m_data, account->id) : QList<QStringList>());
        return true;
    case kestro::NEW_LIMIT_ORDER_TOKEN:
    case kestro::NEW_SL_TP_TOKEN:
    case kestro::UPDATE_LIMIT_ORDER_TOKEN:
    case kestro::UPDATE_SL_TP_ORDER_TOKEN:
    case kestro::DELETE_LIMIT_ORDER_TOKEN:
    case kestro::DELETE_SL_TP_ORDER_TOKEN:
        break;
    default:
        return false;
    }
    if (!account) {
        SendOne(c, kestro::RESULT_TOKEN, {QString::number(OrderNotFound), serverTime(), QString()});
        return true;
    }
    switch (token) {
    case kestro::NEW_LIMIT_ORDER_TOKEN:
        NewPendingOrder(c, *account, EntryKind);
        break;
    case kestro::NEW_SL_TP_TOKEN:
        NewPendingOrder(c, *account, SlTpKind);
        break;
    case kestro::UPDATE_LIMIT_ORDER_TOKEN:
        ChangePendingOrder(c, *account, EntryKind);
        break;
    case kestro::UPDATE_SL_TP_ORDER_TOKEN:
        ChangePendingOrder(c, *account, SlTpKind);
        break;
    case kestro::DELETE_LIMIT_ORDER_TOKEN:
        DeletePendingOrders(c, *account, EntryKind);
        break;
    default:
        DeletePendingOrders(c, *account, SlTpKind);
        break;
    }
    return true;
}

void SimulatedBroker::NewPendingOrder(Connection &c, const BrokerAccount &account, const QString &kind)
{
    const kestro::CProcess &m = *m_reader;
    const bool entry = kind == EntryKind;
    BrokerOrder order;
    order.id = nextOrderId(m_data);
    order.account = account.id;
    order.kind = kind;
    order.time = serverTime();
    QString tag;
    if (entry) {
        // client, account, symbol, lots, price, side, SL, TP, who, who id, dealer, tick, quote, tag, note
        order.symbol = Whole(3);
        order.lots = platform::leadingNumber(m.ParameterValue(4));
        order.price = platform::leadingNumber(m.ParameterValue(5));
        order.side = Whole(6);
        order.stopLoss = priceOrNone(m.ParameterValue(7));
        order.takeProfit = priceOrNone(m.ParameterValue(8));
        order.note = m.ParameterValue(15);
        tag = m.ParameterValue(14);
    } else {
        // client, account, ticket, symbol, lots, SL, TP, who, who id, dealer, tick, quote, tag
        const qint32 ticket = Whole(3);
        const BrokerPosition *position = m_data.positions.find(account.id, ticket);
        tag = m.ParameterValue(13);
        if (!position) {
            SendOne(c, kestro::RESULT_TOKEN, {QString::number(PositionNotFound), serverTime(), tag});
            return;
        }
        order.symbol = position->symbol;
        order.position = ticket;
        order.side = -position->side; // the closing direction
        order.lots = platform::leadingNumber(m.ParameterValue(5));
        order.stopLoss = priceOrNone(m.ParameterValue(6));
        order.takeProfit = priceOrNone(m.ParameterValue(7));
    }
    if (const BrokerRule *rule = ruleFor(m_data, kind, order.symbol)) {
        SendOne(c, kestro::RESULT_TOKEN, {QString::number(rule->code), serverTime(), tag});
        return;
    }
    m_data.orders.append(order);
    SendOne(c, kestro::RESULT_TOKEN, {QString::number(order.id), serverTime(), tag});
    PushPendingOrder(account, order);
}

void SimulatedBroker::ChangePendingOrder(Connection &c, const BrokerAccount &account, const QString &kind)
{
    const kestro::CProcess &m = *m_reader;
    const bool entry = kind == EntryKind;
    // Entry: client, account, id, symbol, price, dealer, SL, TP, who, who id, lots, tick, quote,
    // tag, note. SL/TP: client, account, id, symbol, lots, dealer, SL, TP, who, who id, tick,
    // quote, tag.
    const QString tag = m.ParameterValue(entry ? 14 : 13);
    BrokerOrder *order = orderOf(m_data, account.id, Whole(3), kind);
    if (!order) {
        SendOne(c, kestro::RESULT_TOKEN, {QString::number(OrderNotFound), serverTime(), tag});
        return;
    }
    if (const BrokerRule *rule = ruleFor(m_data, kind, order->symbol)) {
        SendOne(c, kestro::RESULT_TOKEN, {QString::number(rule->code), serverTime(), tag});
        return;
    }
    if (entry) {
        order->price = platform::leadingNumber(m.ParameterValue(5));
        order->lots = platform::leadingNumber(m.ParameterValue(11));
        order->note = m.ParameterValue(15);
    } else {
        order->lots = platform::leadingNumber(m.ParameterValue(5));
    }
    order->stopLoss = priceOrNone(m.ParameterValue(7));
    order->takeProfit = priceOrNone(m.ParameterValue(8));
    SendOne(c, kestro::RESULT_TOKEN, {QString::number(order->id), serverTime(), tag});
    PushPendingOrder(account, *order);
}

void SimulatedBroker::DeletePendingOrders(Connection &c, const BrokerAccount &account, const QString &kind)
{
    // client, account, ids, who, who id, dealer, tag
    const QString ids = m_reader->ParameterValue(3);
    const QString tag = m_reader->ParameterValue(7);
    QStringList returns;
    QList<qint32> deleted;
    const QStringList parts = ids.isEmpty() ? QStringList() : ids.split(u',');
    for (const QString &part : parts) {
        const qint32 id = platform::roundToInt32(platform::leadingNumber(part));
        const auto it = std::find_if(m_data.orders.begin(), m_data.orders.end(), [&](const BrokerOrder &o) {
            return o.account == account.id && o.id == id && o.kind == kind;
        });
        if (it == m_data.orders.end()) {
            returns << QString::number(OrderNotFound);
            continue;
        }
        m_data.orders.erase(it);
        deleted << id;
        returns << QStringLiteral("1");
    }
    SendOne(c, kestro::RESULT_TOKEN, {returns.join(u','), ids, tag});
    for (qint32 id : std::as_const(deleted))
        PushToAccount(account, kestro::DELETE_PENDING_ORDER_TOKEN,
                      {QString::number(account.client), QString::number(account.id), QString::number(id)});
}

void SimulatedBroker::PushPendingOrder(const BrokerAccount &account, const BrokerOrder &order)
{
    PushToAccount(account, kestro::NEW_PENDING_ORDER_TOKEN,
                  {QString::number(account.client), QString::number(account.id), orderRowText(order)});
}

} // namespace testsupport
