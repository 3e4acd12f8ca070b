#pragma once
// What the simulated broker serves, read from a plain-text data file: one record a line,
//
//   <kind> field=value field=value ...
//
// values with blanks in double quotes, blank lines and lines starting with "#" skipped. Kinds:
//
//   variables  versions globals last_tick gmt_offset price_step first_white_label read_only
//              exception_tokens handshake (ms)         all optional, at most one such line
//   user       name password id [privs]                id: the client node whose subtree the
//                                                      user sees; names are told apart without
//                                                      letter case, passwords exactly
//   symbol     id name [type pips ref used ask bid time high low factor price_case
//              ref_price_case tick_pips requotable spread_type has_priv expiry day_open
//              day_close last delivery margin]          numbers are sent as written; margin:
//                                                      a lot's margin requirement (negative,
//                                                      as margin_req), moved by opens and closes
//   client     id [parent first second third last type user commission]
//                                                      parent 0 (the default): none; so no
//                                                      client's id is 0
//   param      client symbol ("*": every symbol without a line of its own) [spread source_plus
//              limit_offset stop_offset commission max_lots min_lots price_offset]
//   account    id client [type demo locked margin init_margin open_date checked liquidated
//              commission interest margin_req net_profit deposit credit prev_margin]
//                                                      margin_req has the server's sign: a
//                                                      requirement is negative
//   position   ticket account symbol side lots price [time interest checked method note]
//   order      id account symbol kind side lots price [time position stop_loss take_profit
//              status note]
//   tick       after (ms after the market is started) prices (the price text pushed)
//   history    ticket account [time type symbol lots side open_time open_price close_price
//              amount commission interest checked ref_price profit symbol_name method note]
//                                                      one row of the account-history answer
//   rule       kind (MO market, LO entry, ST SL/TP order, CP close by ticket) symbol
//              [code above requote]                    code: the return code that refuses the
//                                                      order; above: only amounts above it;
//                                                      requote: pips a market order's price
//                                                      moves instead. A CP rule holds the close
//                                                      pending and then refuses it with an
//                                                      order audit of status code
//   delivery   symbol id [name image description weight enabled]
//                                                      an item deliverable against the symbol
//   walk       every (ms) seed [symbols (ids joined by ",", every symbol when left out) steps]
//              prices that keep moving while the broker runs: every `every` ms each symbol's
//              bid moves by a whole number of pips from -steps to steps (default 2), drawn from
//              a generator seeded with `seed`; the spread stays. At most one such line.
//
// A bad line (unknown kind or field, missing field, a number field that is not a number, a
// duplicate id, a reference to an unknown record) refuses the whole file with its line number.

#include "tests/support/broker/id_index.h"
#include "tests/support/broker/position_list.h"
#include "tests/support/symbol_list_row.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace testsupport {

struct BrokerVariables
{
    QString versions = QStringLiteral("10,5,2");
    // MultiSessionsAllowed, (ignored), PriceChangedTimer, ValidLotsLocation, CustumizeTradeMsg,
    // ClientConnectTimer, ClientTimeoutTimer, WebSecurityID, ServerGMT.
    QString globals = QStringLiteral("1,0,10,2,0,30,60,,0");
    QString lastTickTime = QStringLiteral("00:00:00");
    double gmtOffset = 0;
    qint32 priceStep = 3;
    qint32 firstWhiteLabel = 0;
    bool readOnly = false;
    QString exceptionTokens;
    qint32 handshakeMs = 20000;
};

struct BrokerUser
{
    QString name;
    QString password;
    qint32 id = 0;
    QString privs;
};

// A symbol: its id and the cells of its symbol-list row, as the file writes them.
struct BrokerSymbol
{
    qint32 id = 0;
    SymbolListRow row;
    // The margin requirement of one lot, with the server's sign (negative): a position opened
    // adds it, times its lots, to its account's margin_req, and a close takes it back.
    double margin = 0;
};

struct BrokerClient
{
    qint32 id = 0;
    qint32 parent = 0;
    QString first, second, third, last;
    qint32 type = 1; // 1 client, 2 office, 3 other group
    QString user;
    qint32 commission = 1;
};

// One symbol's parameters of one client: the nine values the client receives per symbol.
struct BrokerParam
{
    qint32 client = 0;
    qint32 symbol = 0;
    QString spread = QStringLiteral("0");
    qint32 sourcePlus = 0;
    double limitOffset = 0;
    double stopOffset = 0;
    double commission = 0;
    double maxLots = 100;
    double minLots = 0.1;
    qint32 priceOffset = 0;
};

struct BrokerAccount
{
    qint32 id = 0;
    qint32 client = 0;
    qint32 type = 1;
    bool demo = false;
    bool locked = false;
    bool margin = true;
    double initMargin = 0;
    QString openDate = QStringLiteral("01/01/2026");
    bool checked = true;
    bool liquidated = false;
    // The summaries answer.
    double commission = 0;
    double interest = 0;
    double marginReq = 0;
    double netProfit = 0;
    double deposit = 0;
    double credit = 0;
    double prevMargin = 0;
};

struct BrokerOrder
{
    qint32 id = 0;
    qint32 account = 0;
    qint32 symbol = 0;
    QString kind = QStringLiteral("LO"); // "LO" entry order, "ST" stop-loss/take-profit
    qint32 side = 1;                     // 1 buy limit, -1 sell limit, 2 buy stop, -2 sell stop
    double lots = 0;
    double price = 0;
    QString time = QStringLiteral("01/01/2026 00:00:00");
    qint32 position = 0;
    double stopLoss = -1;
    double takeProfit = -1;
    qint32 status = 1;
    QString note{};
};

struct BrokerWalk
{
    qint32 everyMs = 500;
    quint32 seed = 1;
    QList<qint32> symbols; // empty: every symbol
    qint32 steps = 2;
};

struct BrokerTick
{
    qint32 afterMs = 0;
    QString prices;
};

// One row of an account's history, cells as the history answer writes them.
struct BrokerHistory
{
    qint32 ticket = 0;
    qint32 account = 0;
    QString time = QStringLiteral("01/01/2026 00:00:00");
    qint32 type = 1;
    qint32 symbol = 0;
    double lots = 0;
    qint32 side = 1;
    QString openTime = QStringLiteral("01/01/2026 00:00:00");
    double openPrice = 0;
    double closePrice = 0;
    double amount = 0;
    double commission = 0;
    double interest = 0;
    qint32 checked = 0;
    double refPrice = 1;
    double profit = 0;
    QString symbolName;
    QString method;
    QString note;
};

// How the broker treats orders of one kind ("MO", "LO", "ST" or "CP") on one symbol: refused with
// a return code (only above an amount, when one is given), or, for market orders, requoted by a
// number of pips against the client. A close ("CP") is answered as held pending, and then refused
// by an order audit whose status is the code.
struct BrokerRule
{
    QString kind;
    qint32 symbol = 0;
    qint32 code = 0;
    double above = 0; // 0: every amount
    double requote = 0;
};

struct BrokerDeliveryItem
{
    qint32 symbol = 0;
    QString id;
    QString image;
    QString name;
    QString description;
    QString weight = QStringLiteral("1");
    bool enabled = true;
};

struct BrokerData
{
    BrokerVariables variables;
    QList<BrokerUser> users;
    QList<BrokerSymbol> symbols;
    QList<BrokerClient> clients;
    QList<BrokerParam> params;
    QList<BrokerAccount> accounts;
    PositionList positions; // an account's positions found through an index (see PositionList)
    QList<BrokerOrder> orders;
    QList<BrokerTick> ticks;
    QList<BrokerHistory> history;
    QList<BrokerRule> rules;
    // The last order id the broker gave out, so that an id is never given twice.
    qint32 lastOrderId = 0;
    QList<BrokerDeliveryItem> deliveryItems;
    std::optional<BrokerWalk> walk;

    // "users <n> clients <n> accounts <n> symbols <n> positions <n> orders <n>"
    QString summary() const;

    const BrokerUser *user(const QString &name) const;
    // By id in O(1) while the list is not changed (see IdIndex); null for an unknown id.
    const BrokerClient *client(qint32 id) const;
    const BrokerAccount *account(qint32 id) const;
    BrokerAccount *account(qint32 id);
    // Node and every client below it, parents before children; empty for an unknown node.
    QList<qint32> subtree(qint32 node) const;
    // Node and every client above it, nearest first; empty for an unknown node. Node is in the
    // subtree of exactly these, so whether a user sees it costs the depth, not the tree.
    QList<qint32> lineage(qint32 node) const;
    // The client's parameters in file order.
    QList<BrokerParam> paramsOf(qint32 client) const;

private:
    IdIndex<BrokerClient> m_clientAt;
    IdIndex<BrokerAccount> m_accountAt;
};

struct BrokerDataResult
{
    std::optional<BrokerData> data;
    int errorLine = 0; // counted from 1; 0 when the file could not be read at all
    QString error;     // "line <n>: <what is wrong>" or "cannot read <path>"
};

BrokerDataResult parseBrokerData(const QString &text);
BrokerDataResult readBrokerDataFile(const QString &path);

// Adds a copy of symbol `like` under another id and name, with a copy of every client's
// parameters of `like` for it (a "*" line of a file stands for the symbols it read only), and
// gives the copy's row to adjust.
SymbolListRow &addSymbolLike(BrokerData &data, qint32 like, qint32 id, const QString &name);

} // namespace testsupport
