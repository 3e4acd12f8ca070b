#pragma once
// A simulated trading broker on the loopback interface, for end-to-end tests and hand runs of
// the client API and the terminal. It speaks the trading library's token table over real TCP,
// serves many connections at once (one kestro::CSession each), answers the login and the
// loading requests from its BrokerData, sends the handshake at the interval its login answer
// announced, records every request of every connection, and pushes on cue; with a walk in its
// data it keeps the prices moving from the first market start on. The changes a trading request
// makes to an account are pushed to every logged-on connection whose user sees that account;
// the answer to the request goes to the requester alone.
//
// Bad input is contained per connection: a message with an unknown token, a first message that
// is not a login, or one that cannot be read closes that connection; a request whose session id
// is not the one the broker gave is answered with ERROR -500. Other connections go on.

#include "platform/event.h"
#include "tests/support/broker/broker_data.h"
#include "tests/support/broker/broker_trading.h"
#include "tests/support/broker/logon_index.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace kestro {
class CEventManager;
class CProcess;
class CTokens;
} // namespace kestro

namespace testsupport {

// Ways the broker misbehaves on a user's next logins, for tests of a client's recovery.
enum class HostileKind {
    DropAfterLogin, // accepts the login, then closes the connection at once
    StrayAnswer,    // sends a one-row answer nobody asked for just before the symbols answer
    SilentLoad,     // never answers the symbols request
    CorruptLoad,    // answers the symbols request with a row outside its announced count
};

struct BrokerRequest
{
    qint16 token = 0;
    QStringList params; // a login's password reads "***"
    // When the broker read it off its connection, in CLOCK_MONOTONIC nanoseconds: the same clock
    // in every process of the machine, so a client can compare it with its own times.
    qint64 receivedNs = 0;
};

// The requests of one token received from a time on, over every connection.
struct ReceivedTimes
{
    int count = 0;
    qint64 firstNs = 0; // CLOCK_MONOTONIC, as BrokerRequest::receivedNs
    qint64 lastNs = 0;
};

class SimulatedBroker
{
public:
    explicit SimulatedBroker(BrokerData data);
    ~SimulatedBroker();
    SimulatedBroker(const SimulatedBroker &) = delete;
    SimulatedBroker &operator=(const SimulatedBroker &) = delete;

    // Listens on 127.0.0.1; port 0 lets the system choose. False when that fails.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_listener.serverPort(); }

    // The data served; a test may change it between logins.
    BrokerData &data() { return m_data; }

    // Connections accepted so far, numbered from 0 in the order of acceptance.
    int connectionCount() const { return int(m_connections.size()); }
    QList<BrokerRequest> requests(int connection) const;
    // The user the connection logged in as (the last login's name when it was refused too).
    QString userOf(int connection) const;
    bool isOpen(int connection) const;
    bool isLoggedOn(int connection) const;
    // Every request of every connection that logged in (or tried to) as user, in order.
    QList<BrokerRequest> requestsOf(const QString &user) const;
    // The requests of that token received at sinceNs (CLOCK_MONOTONIC) or later, by any connection.
    ReceivedTimes receivedSince(qint16 token, qint64 sinceNs) const;
    // "<< #<connection> TOKEN params" for requests, ">> ..." for what the broker did.
    QStringList transcript() const { return m_transcript; }

    // Pushes a message to every logged-on connection of user (push-all: of every user);
    // returns how many connections it reached. A parameter holding a framing marker reaches none.
    int push(const QString &user, qint16 token, const QStringList &params);
    int pushAll(qint16 token, const QStringList &params);
    // Sends text as it is (a malformed push).
    int pushRaw(const QString &user, const QString &text);
    // Closes every connection of user.
    int close(const QString &user);
    // Gives user's connections a session id that was never announced, so that their next
    // request is answered with ERROR -500.
    int expireSessions(const QString &user);

    // The next `logins` accepted logins of user get the hostile treatment kind (0 ends it).
    void setHostile(const QString &user, HostileKind kind, int logins);
    // Accepted logins of user so far (every connection, refused logins not counted).
    int loginsOf(const QString &user) const;
    // The next `answers` requests of token from user (any connection) are answered with no rows,
    // as a server answers a request that found nothing (0 ends it).
    void setNoRows(const QString &user, qint16 token, int answers);
    // The next `answers` summaries requests of user are answered with result -1, by which a
    // server asks the client to log in again (0 ends it).
    void setSummariesRelogin(const QString &user, int answers);

    // A cue line: "push <user> <token> <params…>", "push-all <token> <params…>",
    // "push-raw <user> <text>", "close <user>", "hostile <user> <kind> [<logins>]" (kinds
    // drop-after-login, stray-answer, silent-load, corrupt-load; one login unless told);
    // "no-rows <user> <token> [<answers>]" (setNoRows; one answer unless told);
    // "received <token> [<since-ns>]" (answered "received <token> <count> <first-ns> <last-ns>"
    // from receivedSince, the token as the cue wrote it);
    // tokens by name or number. False (error set) for a line that is none of these.
    bool cue(const QString &line, QString &error);
    // The same, with the answer of a cue that has one (else empty).
    bool cue(const QString &line, QString &error, QString &answer);

    // Raised after each request has been answered: connection number and the request.
    platform::Event<int, const BrokerRequest &> Received;
    // Raised for every transcript line as it is written.
    platform::Event<const QString &> TranscriptLine;

private:
    struct Connection;

    void OnNewConnection(qintptr descriptor);
    // Reads and splits what came, noting the time, and leaves the messages to HandleInbox.
    void OnReceived(Connection &c);
    // Handles the messages read, in the order they came, for at most InboxSliceNs of a loop
    // turn; the rest in the next turn, after the loop has read the sockets again. So the time
    // a request is read never waits for the handling of requests that came before it.
    void HandleInbox();
    void ScheduleInbox();
    void OnStateChanged(Connection &c);
    void OnMessage(Connection &c, const QString &command, qint64 receivedNs);
    void Answer(Connection &c, qint16 token);
    void OnLogin(Connection &c);
    // Every change of a connection's logged-on state goes through here, to keep m_logons.
    void SetLoggedOn(Connection &c, bool loggedOn);
    // Answers the request with no rows when setNoRows asked for it; false otherwise.
    bool AnswerNoRows(Connection &c, qint16 token);
    void StartMarket(Connection &c);
    void SendOne(Connection &c, qint16 token, const QStringList &params);
    // Sends a change of the account to every logged-on connection whose user may see it, the
    // requester's included, as a server tells every session of an account what became of it.
    void PushToAccount(const BrokerAccount &account, qint16 token, const QStringList &params);
    // Frames a message once for sending to many connections; false (noted) when it cannot be.
    bool Frame(qint16 token, const QStringList &params);
    void SendRows(Connection &c, const QList<QStringList> &rows);
    // The symbols answer, or its hostile replacement on a connection that has one.
    void AnswerSymbols(Connection &c);
    void Close(Connection &c, const QString &why);
    // The account of a request (p1 client, p2 account) when the user may see it.
    const BrokerAccount *VisibleAccount(const Connection &c) const;
    // Whether node is in the subtree of the connection's user.
    bool VisibleNode(const Connection &c, qint32 node) const;
    qint32 Whole(qint16 parameter) const;
    // Entry and SL/TP orders and the account history (broker_entry_orders.cpp): answered with
    // their one-row layouts, then pushed as a server does; false for any other token.
    bool AnswerOrderRequest(Connection &c, qint16 token);
    void NewPendingOrder(Connection &c, const BrokerAccount &account, const QString &kind);
    void ChangePendingOrder(Connection &c, const BrokerAccount &account, const QString &kind);
    void DeletePendingOrders(Connection &c, const BrokerAccount &account, const QString &kind);
    void PushPendingOrder(const BrokerAccount &account, const BrokerOrder &order);
    void Note(const QString &line);
    QString Describe(qint16 token, const QStringList &params) const;
    // Logged on, with its socket: what a push may be sent to.
    static bool Reachable(const Connection &c);
    // Runs fn for every logged-on connection that picks chooses; returns how many it reached.
    template <typename Picks, typename Fn>
    int ForLoggedOn(Picks picks, Fn fn);
    template <typename Fn>
    int ForUser(const QString &user, Fn fn);
    // One step of the data's price walk, pushed to every connection whose market is started.
    void WalkPrices();

    // Market orders, requote answers, closing and delivery items (broker_market_orders.cpp):
    // false for a token not served there.
    bool AnswerTrading(Connection &c, qint16 token);
    void OnNewOrder(Connection &c);
    void OnRequoteAnswer(Connection &c, qint16 token);
    void OnCloseOrder(Connection &c);
    void OnCloseHedge(Connection &c);
    void OnDeliveryItems(Connection &c);
    // A new position at price, with the pushes that announce it to the account's connections.
    // The order audit of a requoted order stays with requoter, the connection that held the
    // requote (null for an order executed at once, whose audit goes to every connection).
    void Execute(Connection *requoter, const BrokerAccount &account, qint32 orderId, qint32 symbol, qint32 side,
                 double lots, double price, double requested);
    // Takes lots off the position (all of them at least: it goes) at closePrice, books their
    // profit (turned into money at refPrice, the reference symbol's price) and pushes the change.
    void ClosePart(const BrokerAccount &account, qint32 closeTicket, BrokerPosition &position, double lots,
                   double closePrice, double refPrice);
    // Adds a closed deal's profit to the account's net profit.
    void BookProfit(qint32 account, double profit);
    // Adds lots of the symbol's margin to the account's requirement (lots < 0 takes it back).
    void MoveMargin(qint32 account, qint32 symbol, double lots);
    void PushSummaries(const BrokerAccount &account);

    BrokerData m_data;
    std::shared_ptr<kestro::CTokens> m_tokens;
    std::unique_ptr<kestro::CProcess> m_reader; // parses every received message
    std::unique_ptr<kestro::CProcess> m_writer; // frames every one-row answer and push
    std::shared_ptr<kestro::CEventManager> m_events;
    std::vector<std::unique_ptr<Connection>> m_connections;
    LogonIndex m_logons; // the logged-on connections by their user's node
    struct Inbound
    {
        Connection *connection;
        QString command;
        qint64 receivedNs;
    };
    std::deque<Inbound> m_inbox;
    bool m_inboxScheduled = false;
    QStringList m_transcript;
    struct Hostile
    {
        HostileKind kind;
        int logins = 0;
    };
    QHash<QString, Hostile> m_hostile; // by lower-case user name
    QHash<QString, int> m_logins;      // accepted logins by lower-case user name
    QHash<QString, QHash<qint16, int>> m_noRows; // answers left, by lower-case user name and token
    QHash<QString, int> m_summariesRelogin;      // answers left, by lower-case user name
    qint32 m_nextSid = 1000;
    BrokerTrading m_trading;
    std::mt19937 m_walkRandom;
    // Hands each accepted connection on as its descriptor, with no QTcpSocket made for it.
    class DescriptorListener final : public QTcpServer
    {
    public:
        std::function<void(qintptr)> accepted;

    protected:
        void incomingConnection(qintptr descriptor) override { accepted(descriptor); }
    };
    DescriptorListener m_listener;
    std::unique_ptr<QObject> m_context; // owns the deferred work; goes first
};

} // namespace testsupport
