// The simulated broker's trading requests: market orders with their refusal and requote rules,
// the client's answers to a requote, closing by ticket (held and refused by a close rule) and by
// hedge, and the delivery items.
// Each answer is followed by the pushes a server sends for it: the order audit, the new or
// changed position and the account's summaries.

#include "tests/support/broker/simulated_broker.h"

#include "platform/numbers.h"
#include "tests/support/broker/broker_answers.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace testsupport {

namespace {

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString number(double v)
{
    return platform::numberText(v);
}

// The rule of a market order on the symbol for that amount, if any.
const BrokerRule *marketRule(const BrokerData &data, qint32 symbol, double lots)
{
    for (const BrokerRule &r : data.rules) {
        if (r.kind == QLatin1String("MO") && r.symbol == symbol && (r.above <= 0 || lots > r.above))
            return &r;
    }
    return nullptr;
}

// The rule that holds and then refuses a close of a position in the symbol, if any.
const BrokerRule *closeRule(const BrokerData &data, qint32 symbol)
{
    for (const BrokerRule &r : data.rules) {
        if (r.kind == QLatin1String("CP") && r.symbol == symbol)
            return &r;
    }
    return nullptr;
}

double pipSize(const BrokerData &data, qint32 symbol)
{
    for (const BrokerSymbol &s : data.symbols) {
        if (s.id == symbol)
            return std::pow(10.0, platform::leadingNumber(s.row.pipLocation));
    }
    return 0;
}

QString auditRow(const BrokerAccount &account, qint32 orderId, qint32 status, qint32 ticket, double newPrice,
                 double lots, qint32 symbol, double oldPrice, qint32 side)
{
    kestro::OrderAuditRowArgs a;
    a.client = account.client;
    a.account = account.id;
    a.orderType = kestro::MarketDataType;
    a.orderId = orderId;
    a.status = status;
    a.ioId = ticket;
    a.cpIoId = 0;
    a.newBuy = newPrice;
    a.newSell = newPrice;
    a.amount = lots;
    a.symbolId = symbol;
    a.oldBuy = oldPrice;
    a.oldSell = oldPrice;
    a.side = kestro::OperationTypeEnum(side);
    return kestro::orderAuditRowString(a, QDateTime::currentDateTime());
}

} // namespace

bool SimulatedBroker::AnswerTrading(Connection &c, qint16 token)
{
    switch (token) {
    case kestro::NEW_ORDER_TOKEN:
        OnNewOrder(c);
        return true;
    case kestro::ACCEPT_ORDER_TOKEN:
    case kestro::REJECT_ORDER_TOKEN:
    case kestro::TIMER_EXPIRED_TOKEN:
        OnRequoteAnswer(c, token);
        return true;
    case kestro::CLOSE_POS_ORDER_TOKEN:
        OnCloseOrder(c);
        return true;
    case kestro::CLOSE_HEDGE_TOKEN:
        OnCloseHedge(c);
        return true;
    case kestro::GET_DELIVERY_ITEMS_TOKEN:
        OnDeliveryItems(c);
        return true;
    default:
        return false;
    }
}

void SimulatedBroker::OnNewOrder(Connection &c)
{
    const kestro::CProcess &m = *m_reader;
    const qint32 symbol = Whole(3);
    const qint32 side = Whole(4) == -1 ? -1 : 1;
    const double lots = platform::leadingNumber(m.ParameterValue(5));
    const double price = platform::leadingNumber(m.ParameterValue(6));
    const QString tag = m.ParameterValue(11);
    // PosOrOrder 1: executed; 2: held by the server (a requote waits for the client's answer).
    const auto answer = [&](qint32 ret, double atPrice, int posOrOrder = 1) {
        SendOne(c, kestro::RESULT_TOKEN,
                {QString::number(ret), QString::number(posOrOrder), nowText(), number(lots), QString::number(side),
                 number(atPrice), QString::number(symbol), tag});
    };
    const BrokerAccount *account = VisibleAccount(c);
    if (!account)
        return answer(-1, price);
    const BrokerRule *rule = marketRule(m_data, symbol, lots);
    if (rule && rule->requote == 0) {
        Note(QStringLiteral(">> order refused with %1").arg(rule->code));
        return answer(rule->code, price);
    }
    const qint32 orderId = m_trading.nextOrderId++;
    if (!rule) {
        answer(orderId, price);
        return Execute(c, *account, orderId, symbol, side, lots, price, price);
    }
    // A requoted order is not executed: the server holds it until the client answers.
    answer(orderId, price, 2);

    // A requote moves the price against the client; the order waits for the client's answer.
    const double moved = side * rule->requote * pipSize(m_data, symbol);
    const BrokerRequote requote{orderId, account->id, symbol, side, lots, price, price + moved, tag};
    m_trading.requotes.insert(orderId, requote);
    const qint32 status = side == 1 ? kestro::NewBuyPriceChanged : kestro::NewSellPriceChanged;
    SendOne(c, kestro::ORDER_AUDIT_TOKEN,
            {auditRow(*account, orderId, status, 0, requote.newPrice, lots, symbol, price, side)});
    Note(QStringLiteral(">> order %1 requoted at %2").arg(orderId).arg(number(requote.newPrice)));
}

void SimulatedBroker::OnRequoteAnswer(Connection &c, qint16 token)
{
    const qint32 orderId = Whole(3);
    const auto found = m_trading.requotes.constFind(orderId);
    const BrokerAccount *account = VisibleAccount(c);
    if (token != kestro::ACCEPT_ORDER_TOKEN || found == m_trading.requotes.cend() || !account
        || found->account != account->id) {
        // Rejected, expired, or nothing to accept: the order is dropped, and its account hears
        // through the order audit that it was refused.
        std::optional<BrokerRequote> dropped;
        if (found != m_trading.requotes.cend() && (!account || found->account == account->id)) {
            dropped = *found;
            m_trading.requotes.remove(orderId);
        }
        if (token == kestro::ACCEPT_ORDER_TOKEN)
            SendOne(c, kestro::RESULT_TOKEN, {QString::number(orderId), QStringLiteral("0")});
        else
            SendOne(c, kestro::RESULT_TOKEN, {QString::number(orderId)});
        if (dropped && account) {
            const qint32 status = token == kestro::TIMER_EXPIRED_TOKEN ? kestro::PriceChangedTimerExpired_PendingType
                                                                        : kestro::PriceChangedClientReject_PendingType;
            SendOne(c, kestro::ORDER_AUDIT_TOKEN, {auditRow(*account, orderId, status, 0, dropped->newPrice,
                                                            dropped->lots, dropped->symbol, dropped->oldPrice,
                                                            dropped->side)});
            Note(QStringLiteral(">> order %1 dropped after its requote").arg(orderId));
        }
        return;
    }
    const BrokerRequote r = *found;
    m_trading.requotes.remove(orderId);
    const qint32 ticket = m_trading.nextTicket; // the ticket Execute hands out
    SendOne(c, kestro::RESULT_TOKEN,
            {QString::number(orderId), QString::number(ticket), number(r.newPrice), nowText(), QString::number(r.side),
             number(r.lots), QString::number(r.symbol), QStringLiteral("OP"), QStringLiteral("0"),
             QString::number(account->client), QString::number(account->id)});
    Execute(c, *account, orderId, r.symbol, r.side, r.lots, r.newPrice, r.oldPrice);
}

void SimulatedBroker::Execute(Connection &c, const BrokerAccount &account, qint32 orderId, qint32 symbol, qint32 side,
                              double lots, double price, double requested)
{
    BrokerPosition p;
    p.ticket = m_trading.nextTicket++;
    p.account = account.id;
    p.symbol = symbol;
    p.side = side;
    p.lots = lots;
    p.price = price;
    p.time = nowText();
    m_data.positions.append(p);
    MoveMargin(account.id, symbol, lots);
    SendOne(c, kestro::ORDER_AUDIT_TOKEN,
            {auditRow(account, orderId, kestro::NewAccepted, p.ticket, price, lots, symbol, requested, side)});
    SendOne(c, kestro::NEW_OPEN_POSITION_TOKEN, {QString::number(account.client), QString::number(account.id),
                                                 positionRowText(m_data, account.client, p)});
    PushSummaries(c, account);
    Note(QStringLiteral(">> order %1 executed: position %2").arg(orderId).arg(p.ticket));
}

void SimulatedBroker::ClosePart(Connection &c, const BrokerAccount &account, qint32 closeTicket, qsizetype index,
                                double lots)
{
    BrokerPosition &p = m_data.positions[index];
    const qint32 openTicket = p.ticket;
    MoveMargin(account.id, p.symbol, -std::min(lots, p.lots));
    QString row; // an empty row: the position is gone
    if (lots < p.lots) {
        p.lots -= lots;
        row = positionRowText(m_data, account.client, p);
    } else {
        m_data.positions.removeAt(index);
    }
    SendOne(c, kestro::CLOSE_OPEN_POSITION_TOKEN,
            {QString::number(account.client), QString::number(account.id), QString::number(closeTicket),
             QString::number(openTicket), row, QString(), QString()});
}

void SimulatedBroker::MoveMargin(qint32 account, qint32 symbol, double lots)
{
    double perLot = 0;
    for (const BrokerSymbol &s : m_data.symbols) {
        if (s.id == symbol)
            perLot = s.margin;
    }
    for (BrokerAccount &a : m_data.accounts) {
        if (a.id == account)
            a.marginReq += lots * perLot;
    }
}

void SimulatedBroker::OnCloseOrder(Connection &c)
{
    const kestro::CProcess &m = *m_reader;
    const BrokerAccount *account = VisibleAccount(c);
    const QStringList tickets = m.ParameterValue(3).split(u',', Qt::SkipEmptyParts);
    const QStringList symbols = m.ParameterValue(4).split(u',');
    const QStringList prices = m.ParameterValue(5).split(u',');
    const QStringList lots = m.ParameterValue(7).split(u',');
    struct Closing
    {
        qint32 openTicket;
        qint32 closeTicket;
        double lots;
        const BrokerRule *refusal; // a close rule of the position's symbol: held, then refused
        BrokerPosition position;
    };
    QList<Closing> closing;
    QStringList rets, kinds, sides, dates;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const qint32 ticket = platform::roundToInt32(platform::leadingNumber(tickets[i]));
        const BrokerPosition *held = nullptr;
        for (const BrokerPosition &p : std::as_const(m_data.positions)) {
            if (account && p.ticket == ticket && p.account == account->id)
                held = &p;
        }
        dates << nowText();
        if (!held) {
            rets << QStringLiteral("-10");
            kinds << QStringLiteral("1");
            sides << QStringLiteral("0");
            continue;
        }
        const Closing one{ticket, m_trading.nextTicket++, platform::leadingNumber(lots.value(i)),
                          closeRule(m_data, held->symbol), *held};
        closing.append(one);
        rets << QString::number(one.closeTicket);
        kinds << (one.refusal ? QStringLiteral("2") : QStringLiteral("1"));
        sides << QString::number(held->side);
    }
    // PosOrOrder 1 for a close executed at once, 2 for one a close rule holds pending.
    SendOne(c, kestro::RESULT_TOKEN,
            {rets.join(u','), kinds.join(u','), dates.join(u','),
             QString::number(account ? account->client : 0), QString::number(account ? account->id : 0),
             tickets.join(u','), lots.join(u','), sides.join(u','), prices.join(u','), symbols.join(u','),
             m.ParameterValue(13)});
    if (!account)
        return;
    // Positions are found again by ticket: closing one moves the others in the list.
    bool closed = false;
    for (const Closing &one : std::as_const(closing)) {
        if (one.refusal) {
            const BrokerPosition &p = one.position;
            SendOne(c, kestro::ORDER_AUDIT_TOKEN,
                    {auditRow(*account, one.closeTicket, one.refusal->code, p.ticket, p.price, one.lots, p.symbol,
                              p.price, p.side)});
            Note(QStringLiteral(">> close %1 of position %2 refused with status %3")
                     .arg(one.closeTicket)
                     .arg(p.ticket)
                     .arg(one.refusal->code));
            continue;
        }
        closed = true;
        for (qsizetype k = 0; k < m_data.positions.size(); ++k) {
            if (m_data.positions[k].ticket == one.openTicket && m_data.positions[k].account == account->id) {
                ClosePart(c, *account, one.closeTicket, k, one.lots);
                break;
            }
        }
    }
    if (closed)
        PushSummaries(c, *account);
}

void SimulatedBroker::OnCloseHedge(Connection &c)
{
    const BrokerAccount *account = VisibleAccount(c);
    const qint32 tickets[] = {Whole(3), Whole(4)};
    const double lots = platform::leadingNumber(m_reader->ParameterValue(5));
    qsizetype found = 0;
    for (const BrokerPosition &p : std::as_const(m_data.positions))
        found += account && p.account == account->id && (p.ticket == tickets[0] || p.ticket == tickets[1]);
    const bool both = found == 2 && tickets[0] != tickets[1];
    SendOne(c, kestro::RESULT_TOKEN, {both ? QStringLiteral("1") : QStringLiteral("-10"), QString::number(tickets[0]),
                                      QString::number(tickets[1])});
    if (!both)
        return;
    for (const qint32 ticket : tickets) {
        for (qsizetype k = 0; k < m_data.positions.size(); ++k) {
            if (m_data.positions[k].ticket == ticket && m_data.positions[k].account == account->id) {
                ClosePart(c, *account, m_trading.nextTicket++, k, lots);
                break;
            }
        }
    }
    PushSummaries(c, *account);
}

void SimulatedBroker::OnDeliveryItems(Connection &c)
{
    const qint32 symbol = Whole(1);
    QList<QStringList> rows;
    for (const BrokerDeliveryItem &d : std::as_const(m_data.deliveryItems)) {
        if (symbol <= 0 || d.symbol == symbol)
            rows.append({QString::number(d.symbol), d.id, d.image, d.name, d.description, d.weight,
                         d.enabled ? QStringLiteral("1") : QStringLiteral("0")});
    }
    SendRows(c, rows);
}

void SimulatedBroker::PushSummaries(Connection &c, const BrokerAccount &account)
{
    SendOne(c, kestro::SUMMARIES_CHANGED_TOKEN,
            {QString::number(account.client), QString::number(account.id), number(account.commission),
             number(account.interest), number(account.marginReq), number(account.netProfit), number(account.deposit),
             number(account.credit), number(account.prevMargin), QStringLiteral("0")});
}

} // namespace testsupport
