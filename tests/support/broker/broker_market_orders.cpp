// The simulated broker's trading requests: market orders with their refusal and requote rules
// (and refused for lack of money when the account's free margin does not cover their margin),
// the client's answers to a requote, closing by ticket (held and refused by a close rule) and by
// hedge, and the delivery items.
// Each answer is followed by the pushes a server sends for it: the order audit, the new or
// changed position and the account's summaries, sent to every connection that sees the account.
// The answer itself stays with the requesting connection, and so does a requote's exchange (its
// audit, the client's answer, the audit of the order accepted or dropped): another session would
// start a countdown for an order it cannot answer. A close books the closed lots' profit into
// the account's net profit, and so into its balance.

#include "tests/support/broker/simulated_broker.h"

#include "platform/numbers.h"
#include "tests/support/broker/broker_answers.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/symbol.h"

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

const BrokerSymbol *symbolOf(const BrokerData &data, qint32 symbol)
{
    for (const BrokerSymbol &s : data.symbols) {
        if (s.id == symbol)
            return &s;
    }
    return nullptr;
}

double pipSize(const BrokerData &data, qint32 symbol)
{
    const BrokerSymbol *s = symbolOf(data, symbol);
    return s ? std::pow(10.0, platform::leadingNumber(s->row.pipLocation)) : 0;
}

// A whole-number cell of a symbol row as a 16-bit or 32-bit value, held inside the type's range.
qint16 cell16(const QString &cell)
{
    return platform::roundToInt16(std::clamp(platform::leadingNumber(cell), -32768.0, 32767.0));
}
qint32 cell32(const QString &cell)
{
    return platform::roundToInt32(std::clamp(platform::leadingNumber(cell), -2147483648.0, 2147483647.0));
}

// The profit of closing lots of the position at closePrice, in the account's money, worked out
// as the trading library works out a deal's profit: the price difference turned into the
// account's money at refPrice, the price of the symbol's reference; booked to the cent.
double closedProfit(const BrokerData &data, const BrokerPosition &p, double lots, double closePrice, double refPrice)
{
    const BrokerSymbol *s = symbolOf(data, p.symbol);
    // A reference price of -1 would ask the symbol below for its own reference, which it lacks:
    // a close the broker cannot price books nothing.
    if (!s || refPrice == -1)
        return 0;
    kestro::CSymbol deal;
    deal.setFactor(platform::leadingNumber(s->row.factor));
    deal.setPriceCase(cell16(s->row.priceCase));
    deal.setRefPriceCase(cell16(s->row.refPriceCase));
    const double profit =
        deal.DealProfit(p.price, closePrice, lots, p.side, 0, 0, kestro::ON_OPEN_TYPE, refPrice, false);
    return std::isfinite(profit) ? platform::roundHalfEven(profit, 2) : 0;
}

// The broker's own price of the position's reference symbol at which a position of that side
// closes: its bid for a buy, its ask for a sell.
double refClosePrice(const BrokerData &data, const BrokerPosition &p)
{
    const BrokerSymbol *s = symbolOf(data, p.symbol);
    const BrokerSymbol *ref = s ? symbolOf(data, cell32(s->row.refId)) : nullptr;
    if (!ref)
        return 0;
    return platform::leadingNumber(p.side == 1 ? ref->row.bid : ref->row.ask);
}

// What the position would book if it closed now at the broker's own prices: its part of the
// account's floating profit, as the terminal shows it.
double floatingProfit(const BrokerData &data, const BrokerPosition &p)
{
    const BrokerSymbol *s = symbolOf(data, p.symbol);
    if (!s)
        return 0;
    const double close = platform::leadingNumber(p.side == 1 ? s->row.bid : s->row.ask);
    return closedProfit(data, p, p.lots, close, refClosePrice(data, p));
}

// Whether the account's free margin as its row shows it (equity, floating profit included, less
// the used margin) covers the margin the order takes and the loss it opens with (the spread);
// an order that takes no margin is always covered.
bool marginCovers(const BrokerData &data, const BrokerAccount &a, qint32 symbol, qint32 side, double lots,
                  double price)
{
    const BrokerSymbol *s = symbolOf(data, symbol);
    const double taken = s ? lots * s->margin : 0; // negative, as margin_req
    if (!(taken < 0))
        return true;
    double floating = 0;
    data.positions.forEachOf(a.id, [&](const BrokerPosition &p) { floating += floatingProfit(data, p); });
    BrokerPosition order;
    order.account = a.id;
    order.symbol = symbol;
    order.side = side;
    order.lots = lots;
    order.price = price;
    floating += floatingProfit(data, order);
    const double balance = a.deposit + a.prevMargin + a.netProfit + a.commission + a.interest;
    return balance + a.credit + floating + a.marginReq + taken >= 0;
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
    // -2: not enough money.
    if (!marginCovers(m_data, *account, symbol, side, lots, price)) {
        Note(QStringLiteral(">> order refused: its margin exceeds the free margin"));
        return answer(-2, price);
    }
    const qint32 orderId = m_trading.nextOrderId++;
    if (!rule) {
        answer(orderId, price);
        return Execute(nullptr, *account, orderId, symbol, side, lots, price, price);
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
    Execute(&c, *account, orderId, r.symbol, r.side, r.lots, r.newPrice, r.oldPrice);
}

void SimulatedBroker::Execute(Connection *requoter, const BrokerAccount &account, qint32 orderId, qint32 symbol,
                              qint32 side, double lots, double price, double requested)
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
    const QStringList accepted{
        auditRow(account, orderId, kestro::NewAccepted, p.ticket, price, lots, symbol, requested, side)};
    if (requoter)
        SendOne(*requoter, kestro::ORDER_AUDIT_TOKEN, accepted);
    else
        PushToAccount(account, kestro::ORDER_AUDIT_TOKEN, accepted);
    PushToAccount(account, kestro::NEW_OPEN_POSITION_TOKEN,
                  {QString::number(account.client), QString::number(account.id),
                   positionRowText(m_data, account.client, p)});
    PushSummaries(account);
    Note(QStringLiteral(">> order %1 executed: position %2").arg(orderId).arg(p.ticket));
}

void SimulatedBroker::ClosePart(const BrokerAccount &account, qint32 closeTicket, BrokerPosition &p, double lots,
                                double closePrice, double refPrice)
{
    const qint32 openTicket = p.ticket;
    const double closed = std::min(lots, p.lots);
    MoveMargin(account.id, p.symbol, -closed);
    BookProfit(account.id, closedProfit(m_data, p, closed, closePrice, refPrice));
    QString row; // an empty row: the position is gone
    if (lots < p.lots) {
        p.lots -= lots;
        row = positionRowText(m_data, account.client, p);
    } else {
        m_data.positions.erase(account.id, openTicket); // p goes with it
    }
    PushToAccount(account, kestro::CLOSE_OPEN_POSITION_TOKEN,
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
    if (BrokerAccount *a = m_data.account(account))
        a->marginReq += lots * perLot;
}

void SimulatedBroker::BookProfit(qint32 account, double profit)
{
    if (BrokerAccount *a = m_data.account(account))
        a->netProfit += profit;
}

void SimulatedBroker::OnCloseOrder(Connection &c)
{
    const kestro::CProcess &m = *m_reader;
    const BrokerAccount *account = VisibleAccount(c);
    const QStringList tickets = m.ParameterValue(3).split(u',', Qt::SkipEmptyParts);
    const QStringList symbols = m.ParameterValue(4).split(u',');
    const QStringList prices = m.ParameterValue(5).split(u',');
    const QStringList refPrices = m.ParameterValue(6).split(u',');
    const QStringList lots = m.ParameterValue(7).split(u',');
    struct Closing
    {
        qint32 openTicket;
        qint32 closeTicket;
        double lots;
        double price;    // the client's close price of the position
        double refPrice; // and of its reference symbol, which turns the profit into money
        const BrokerRule *refusal; // a close rule of the position's symbol: held, then refused
        BrokerPosition position;
    };
    QList<Closing> closing;
    QStringList rets, kinds, sides, dates;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const qint32 ticket = platform::roundToInt32(platform::leadingNumber(tickets[i]));
        const BrokerPosition *held = nullptr;
        if (account) {
            m_data.positions.forEachOf(account->id, [&](const BrokerPosition &p) {
                if (p.ticket == ticket)
                    held = &p;
            });
        }
        dates << nowText();
        if (!held) {
            rets << QStringLiteral("-10");
            kinds << QStringLiteral("1");
            sides << QStringLiteral("0");
            continue;
        }
        const Closing one{ticket,
                          m_trading.nextTicket++,
                          platform::leadingNumber(lots.value(i)),
                          platform::leadingNumber(prices.value(i)),
                          platform::leadingNumber(refPrices.value(i)),
                          closeRule(m_data, held->symbol),
                          *held};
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
    // Positions are found again by ticket: an earlier close of the request may have taken one.
    bool closed = false;
    for (const Closing &one : std::as_const(closing)) {
        if (one.refusal) {
            const BrokerPosition &p = one.position;
            PushToAccount(*account, kestro::ORDER_AUDIT_TOKEN,
                          {auditRow(*account, one.closeTicket, one.refusal->code, p.ticket, p.price, one.lots,
                                    p.symbol, p.price, p.side)});
            Note(QStringLiteral(">> close %1 of position %2 refused with status %3")
                     .arg(one.closeTicket)
                     .arg(p.ticket)
                     .arg(one.refusal->code));
            continue;
        }
        closed = true;
        if (BrokerPosition *p = m_data.positions.findToChange(account->id, one.openTicket))
            ClosePart(*account, one.closeTicket, *p, one.lots, one.price, one.refPrice);
    }
    if (closed)
        PushSummaries(*account);
}

void SimulatedBroker::OnCloseHedge(Connection &c)
{
    const BrokerAccount *account = VisibleAccount(c);
    const qint32 tickets[] = {Whole(3), Whole(4)};
    const double lots = platform::leadingNumber(m_reader->ParameterValue(5));
    qsizetype found = 0;
    if (account) {
        m_data.positions.forEachOf(account->id, [&](const BrokerPosition &p) {
            found += p.ticket == tickets[0] || p.ticket == tickets[1];
        });
    }
    const bool both = found == 2 && tickets[0] != tickets[1];
    SendOne(c, kestro::RESULT_TOKEN, {both ? QStringLiteral("1") : QStringLiteral("-10"), QString::number(tickets[0]),
                                      QString::number(tickets[1])});
    if (!both)
        return;
    // The first position closes at the second's open price, the second at its own: the pair's
    // profit is the difference of their prices.
    double closeAt = 0;
    m_data.positions.forEachOf(account->id, [&](const BrokerPosition &p) {
        if (p.ticket == tickets[1])
            closeAt = p.price;
    });
    for (const qint32 ticket : tickets) {
        if (BrokerPosition *p = m_data.positions.findToChange(account->id, ticket)) {
            const double price = ticket == tickets[0] ? closeAt : p->price;
            ClosePart(*account, m_trading.nextTicket++, *p, lots, price, refClosePrice(m_data, *p));
        }
    }
    PushSummaries(*account);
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

void SimulatedBroker::PushSummaries(const BrokerAccount &account)
{
    PushToAccount(account, kestro::SUMMARIES_CHANGED_TOKEN,
                  {QString::number(account.client), QString::number(account.id), number(account.commission),
                   number(account.interest), number(account.marginReq), number(account.netProfit),
                   number(account.deposit), number(account.credit), number(account.prevMargin), QStringLiteral("0")});
}

} // namespace testsupport
