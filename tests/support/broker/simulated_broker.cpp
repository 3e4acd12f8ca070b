/*
 * Runs a test broker on a local listening socket. Each accepted descriptor becomes a Connection
 * holding a session and its socket, and each receipt is split into commands that are stamped with
 * their read time and queued in m_inbox. HandleInbox drains that queue in time-boxed slices.
 * OnMessage reads each command with the shared m_reader, records it, and then handles a login,
 * closes the connection, or passes the request to Answer, which builds replies from m_data and
 * sends them through the shared m_writer, either one framed message at a time or as a row set.
 * Cues and the public push, close and hostile calls act on logged-on connections picked by user
 * name, while account changes reach connections through the logon index; every step is noted in
 * the transcript.
 */
#include "tests/support/broker/simulated_broker.h"

#include "platform/numbers.h"
#include "platform/direct_socket_connection.h"
#include "tests/support/broker/broker_answers.h"
#include "tests/support/broker/broker_words.h"
#include "tests/support/token_names.h"
#include "trading/infrastructure/event_manager.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/response.h"
#include "trading/infrastructure/tokens.h"
#include "trading/model/session.h"

#include <QHostAddress>
#include <QDateTime>
#include <QTimer>

#include <cmath>
#include <optional>
#include <time.h>
#include <utility>

namespace testsupport {

namespace {

// Far more than the default, so that hundreds of clients connecting at once are all taken.
constexpr int ListenBacklog = 1024;
// These codes are sent in an ERROR_TOKEN answer: the first when a request's session id fails
// validation, the second for a token that no handler serves.
constexpr qint32 InvalidSessionError = -500;
constexpr qint32 UnknownCommandError = -501;
// The longest the broker handles requests before it reads its sockets again.
constexpr qint64 InboxSliceNs = 500000;

// Reads CLOCK_MONOTONIC, which wall-clock changes do not move, as one count of nanoseconds, for
// example 2 s and 5 ns give 2000000005; request times and inbox slices compare values of it.
qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The socket's tag carries the session id; -1 stands before the login, and the tag is replaced at
// each login and each expiry.
QVariantMap sessionTag(qint32 sid)
{
    return {{QStringLiteral("sid"), sid}};
}

} // namespace

// One accepted socket. Its index is its position in m_connections when it is added, and
// requests(), LogonIndex and PushToAccount use that index to find it again.
struct SimulatedBroker::Connection
{
    int index = 0;
    kestro::CSession session; // the socket is its Child
    bool open = true;         // until the broker closes it or the socket reports it closed
    bool released = false;    // the closed socket has been let go
    bool loggedOn = false;    // changed through SetLoggedOn only
    // Holds every message read on this connection, in order, with a login's password masked.
    QList<BrokerRequest> requests;
    std::unique_ptr<kestro::CResponse> lastRows; // for rows the client reports lost
    std::unique_ptr<QTimer> handshake;
    std::unique_ptr<QObject> marketFeed; // owns the pending tick pushes
    std::optional<HostileKind> hostile;  // the treatment of this connection's load
};

SimulatedBroker::SimulatedBroker(BrokerData data)
    : m_data(std::move(data)),
      m_tokens(std::make_shared<kestro::CTokens>()),
      m_reader(std::make_unique<kestro::CProcess>()),
      m_writer(std::make_unique<kestro::CProcess>()),
      m_events(std::make_shared<kestro::CEventManager>()),
      m_context(std::make_unique<QObject>())
{
    // The accept hook runs on this broker's thread for every incoming descriptor.
    m_listener.setListenBacklogSize(ListenBacklog);
    m_listener.accepted = [this](qintptr descriptor) { OnNewConnection(descriptor); };
}

// m_context goes first: this deletes the walk timer and drops the zero-delay calls still queued
// against it. The per-connection timers are then reset so that no callback capturing a connection
// fires once the connections go.
SimulatedBroker::~SimulatedBroker()
{
    m_context.reset();
    m_listener.close();
    for (const auto &c : m_connections) {
        c->handshake.reset();
        c->marketFeed.reset();
    }
}

bool SimulatedBroker::listen(quint16 port)
{
    // Only local clients can connect.
    return m_listener.listen(QHostAddress::LocalHost, port);
}

// Moves each selected symbol's bid by a random whole number of pips in [-steps, steps] and keeps
// its spread. For example, pipLocation -4 gives 4 decimals and a pip of 0.0001, so bid 1.2000 and
// ask 1.2002 with a draw of +3 become 1.2003 and 1.2005.
void SimulatedBroker::WalkPrices()
{
    const BrokerWalk &walk = *m_data.walk;
    std::uniform_int_distribution<qint32> pips(-walk.steps, walk.steps);
    // The quote time as a server writes it, date first, so that the client can show it.
    QStringList text{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))};
    for (BrokerSymbol &symbol : m_data.symbols) {
        // An empty symbol list in the walk means that every symbol walks.
        if (!walk.symbols.isEmpty() && !walk.symbols.contains(symbol.id))
            continue;
        SymbolListRow &row = symbol.row;
        const int decimals = std::max(0, -platform::roundToInt32(platform::leadingNumber(row.pipLocation)));
        const double pip = std::pow(10.0, -decimals);
        const double bid = platform::leadingNumber(row.bid);
        const double spread = platform::leadingNumber(row.ask) - bid;
        // The floor of one pip keeps a long downward run from reaching zero or going below it.
        const double moved = std::max(pip, bid + pips(m_walkRandom) * pip);
        row.bid = QString::number(moved, 'f', decimals);
        row.ask = QString::number(moved + spread, 'f', decimals);
        text << QString::number(symbol.id) << row.bid << row.ask;
    }
    // All symbols travel in one comma-joined parameter: the time, then an id, bid and ask for each
    // symbol.
    const QStringList params{text.join(u',')};
    for (const auto &c : m_connections) {
        // Only connections that have started their market receive the walk.
        if (c->open && c->session.MarketStarted())
            SendOne(*c, kestro::MARKET_DATA_TOKEN, params);
    }
}

QList<BrokerRequest> SimulatedBroker::requests(int connection) const
{
    // A number outside the connections gives an empty list rather than an out-of-range read.
    return connection >= 0 && connection < connectionCount() ? m_connections[size_t(connection)]->requests
                                                             : QList<BrokerRequest>();
}

QString SimulatedBroker::userOf(int connection) const
{
    return connection >= 0 && connection < connectionCount() ? m_connections[size_t(connection)]->session.Username()
                                                             : QString();
}

bool SimulatedBroker::isOpen(int connection) const
{
    return connection >= 0 && connection < connectionCount() && m_connections[size_t(connection)]->open;
}

bool SimulatedBroker::isLoggedOn(int connection) const
{
    return isOpen(connection) && m_connections[size_t(connection)]->loggedOn;
}

QList<BrokerRequest> SimulatedBroker::requestsOf(const QString &user) const
{
    QList<BrokerRequest> out;
    // Names match case-insensitively; closed connections count too, in the order they were
    // accepted.
    for (const auto &c : m_connections) {
        if (c->session.Username().compare(user, Qt::CaseInsensitive) == 0)
            out += c->requests;
    }
    return out;
}

// Counts the requests with this token received at or after sinceNs on every connection, together
// with the earliest and latest times. firstNs is taken from the first match, so its starting value
// never matters. For example, times 10, 7 and 12 with since 8 give count 2, first 10 and last 12.
ReceivedTimes SimulatedBroker::receivedSince(qint16 token, qint64 sinceNs) const
{
    ReceivedTimes times;
    for (const auto &c : m_connections) {
        for (const BrokerRequest &request : c->requests) {
            if (request.token != token || request.receivedNs < sinceNs)
                continue;
            times.firstNs = times.count == 0 ? request.receivedNs : std::min(times.firstNs, request.receivedNs);
            times.lastNs = std::max(times.lastNs, request.receivedNs);
            ++times.count;
        }
    }
    return times;
}

void SimulatedBroker::OnNewConnection(qintptr descriptor)
{
    // Every connection's readiness through one epoll descriptor, each receipt read as the loop
    // finds it (so its time is noted when it is read), and each write sent at once.
    auto socket = std::make_shared<platform::DirectSocketConnection>(
        platform::SocketHub::forThisThread(platform::SocketHub::Path::Plain));
    // A descriptor the socket cannot adopt is dropped, and no connection is made.
    if (!socket->adoptConnected(int(descriptor)))
        return;
    auto c = std::make_unique<Connection>();
    // The index equals the connection's position in m_connections once it is pushed below.
    c->index = connectionCount();
    socket->setTag(sessionTag(-1));
    // The Connection lives behind a unique_ptr, so this address stays valid while the vector
    // grows.
    Connection *raw = c.get();
    socket->received.connect([this, raw] { OnReceived(*raw); });
    socket->stateChanged.connect([this, raw] { OnStateChanged(*raw); });
    c->session.setChild(std::move(socket));
    c->session.setIP(c->session.Child()->peerAddress());
    m_connections.push_back(std::move(c));
}

void SimulatedBroker::OnReceived(Connection &c)
{
    if (!c.open || !c.session.Child())
        return;
    // Every command split from one read shares this read time.
    const qint64 readNs = monotonicNs();
    QStringList commands;
    const qint32 count = c.session.SplitBuffer(c.session.Child()->receive(), commands);
    for (qint32 i = 0; i < count; ++i)
        m_inbox.push_back({&c, commands[i], readNs});
    ScheduleInbox();
}

// At most one zero-delay call is pending at a time. The flag is cleared before HandleInbox runs,
// so the ScheduleInbox at its end can arm the next slice.
void SimulatedBroker::ScheduleInbox()
{
    if (m_inboxScheduled || m_inbox.empty())
        return;
    m_inboxScheduled = true;
    QTimer::singleShot(0, m_context.get(), [this] {
        m_inboxScheduled = false;
        HandleInbox();
    });
}

void SimulatedBroker::HandleInbox()
{
    // The time check comes after each message, so every slice handles at least one message even
    // when that message takes longer than the slice. What is left waits for the next slice, which
    // lets the event loop read sockets and fire timers in between.
    const qint64 until = monotonicNs() + InboxSliceNs;
    while (!m_inbox.empty()) {
        const Inbound next = std::move(m_inbox.front());
        m_inbox.pop_front();
        // What a connection sent after the message that closed it is not handled.
        if (next.connection->open)
            OnMessage(*next.connection, next.command, next.receivedNs);
        if (monotonicNs() >= until)
            break;
    }
    ScheduleInbox();
}

// Only the first closed report is acted on. Close does not set released, so a connection it closed
// still passes through here when its socket reports closed, and that is also where lastRows is
// dropped.
void SimulatedBroker::OnStateChanged(Connection &c)
{
    if (c.released || !c.session.Child() || c.session.Child()->state() != platform::StateClosed)
        return;
    c.released = true;
    c.open = false;
    SetLoggedOn(c, false);
    c.handshake.reset();
    c.marketFeed.reset();
    c.lastRows.reset();
    Note(QStringLiteral(">> #%1 closed").arg(c.index));
    // The socket is raising this event: it is let go once the event is over.
    QTimer::singleShot(0, m_context.get(), [&c] { c.session.setChild(nullptr); });
}

// m_reader is shared: the command parsed here stays in it until the next OnMessage, and OnLogin,
// Answer and Whole all read their parameters from it, so they must run before another command is
// parsed.
void SimulatedBroker::OnMessage(Connection &c, const QString &command, qint64 receivedNs)
{
    kestro::CProcess &message = *m_reader;
    try {
        message.DefineProcessByCommand(1, command);
        const qint16 token = qint16(message.TokenID());
        BrokerRequest request{token, {}, receivedNs};
        for (qint16 i = 1; i <= message.Parameters(); ++i)
            request.params.append(message.ParameterValue(i));
        // The password is the second parameter, the one OnLogin compares with ParameterValue(2);
        // it is masked before it is recorded or written to the transcript.
        if (token == kestro::LOGIN_TOKEN && request.params.size() > 1)
            request.params[1] = QStringLiteral("***");
        c.requests.append(request);
        Note(QStringLiteral("<< #%1 %2").arg(c.index).arg(Describe(token, request.params)));
        // An unknown token, and a request before the login, are recorded and noted but close the
        // connection before Received is raised.
        if (token == kestro::UNDEFINED)
            return Close(c, QStringLiteral("a message with an unknown token"));
        if (token == kestro::LOGIN_TOKEN) {
            OnLogin(c);
        } else if (!c.loggedOn) {
            return Close(c, QStringLiteral("a request before the login"));
        } else {
            // The reader is attached to this connection's socket only for ValidateSID, and
            // detached before anything is answered.
            message.SetChild(c.session.Child());
            const bool knownSession = message.ValidateSID();
            message.SetChild(nullptr);
            if (!knownSession) {
                // A bad session id gets an error, but the connection stays open and logged on, and
                // the request is still raised.
                SendOne(c, kestro::ERROR_TOKEN, {QString::number(InvalidSessionError)});
                Note(QStringLiteral(">> #%1 ERROR %2: session id %3")
                         .arg(c.index)
                         .arg(InvalidSessionError)
                         .arg(message.CommandSID()));
            } else {
                Answer(c, token);
            }
        }
        Received.raise(c.index, request);
    } catch (const std::exception &e) {
        Close(c, QStringLiteral("a message that cannot be read (%1)").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SimulatedBroker::OnLogin(Connection &c)
{
    const kestro::CProcess &message = *m_reader;
    const QString name = message.ParameterValue(1);
    const BrokerUser *user = m_data.user(name);
    // The name is set even on a refused login, so userOf and requestsOf still attribute the
    // attempt.
    c.session.setUsername(name);
    // A login on a connection that was logged on starts it afresh.
    SetLoggedOn(c, false);
    c.handshake.reset();
    c.marketFeed.reset();
    c.session.setMarketStarted(false);
    // A refused login leaves the connection open but not logged on, so a later login on it may
    // still succeed.
    if (!user || message.ParameterValue(2) != user->password) {
        SendOne(c, kestro::RESULT_TOKEN, {QStringLiteral("Invalid username or password")});
        Note(QStringLiteral(">> #%1 login of \"%2\" refused").arg(c.index).arg(name));
        return;
    }
    // Session ids come from one counter that expireSessions also draws on, so each one differs
    // from every id handed out before.
    const qint32 sid = m_nextSid++;
    c.session.setSid(sid);
    c.session.setUserID(user->id);
    c.session.setUserType(kestro::CLIENT_USER_TYPE);
    c.session.setAPILogin(message.ParameterValue(3) == QLatin1String("CLIENTAPI"));
    c.session.Child()->setTag(sessionTag(sid));
    SetLoggedOn(c, true);
    const qint32 interval = m_data.variables.handshakeMs;
    // The reply is OK, the session id, the user id and the handshake interval in milliseconds, and
    // the handshake timer then repeats at that interval.
    SendOne(c, kestro::RESULT_TOKEN,
            {QStringLiteral("OK"), QString::number(sid), QString::number(user->id), QString::number(interval)});
    c.handshake = std::make_unique<QTimer>();
    c.handshake->setInterval(interval);
    QObject::connect(c.handshake.get(), &QTimer::timeout,
                     [this, &c] { SendOne(c, kestro::CONNECT_HANDCHAKE_TOKEN, {}); });
    c.handshake->start();
    Note(QStringLiteral(">> #%1 login of \"%2\": session %3, user %4").arg(c.index).arg(name).arg(sid).arg(user->id));
    // Counters and pending treatments are keyed by the lowercased name, so that cue names match
    // logins case-insensitively; m_logins counts accepted logins only.
    const QString key = name.toLower();
    ++m_logins[key];
    // A kind taken at an earlier login does not carry over. Each accepted login takes one of the
    // pending logins: with 2 set, the first two logins of that user get the kind and the third
    // gets none.
    c.hostile.reset();
    const auto hostile = m_hostile.find(key);
    if (hostile == m_hostile.end())
        return;
    c.hostile = hostile->kind;
    if (--hostile->logins <= 0)
        m_hostile.erase(hostile);
    // Dropping closes right after the OK is sent; the other kinds wait for the symbols request.
    if (c.hostile == HostileKind::DropAfterLogin) {
        Close(c, QStringLiteral("hostile: drop after the login"));
    }
}

// Keeps m_logons in step with loggedOn, using the user id as the node. add removes the connection
// first, and removing a connection that is not there does nothing.
void SimulatedBroker::SetLoggedOn(Connection &c, bool loggedOn)
{
    c.loggedOn = loggedOn;
    if (loggedOn)
        m_logons.add(c.index, c.session.UserID());
    else
        m_logons.remove(c.index);
}

void SimulatedBroker::AnswerSymbols(Connection &c)
{
    // exchange consumes the kind, so only the first symbols request after the login meets it.
    const std::optional<HostileKind> hostile = std::exchange(c.hostile, std::nullopt);
    if (hostile == HostileKind::SilentLoad) {
        Note(QStringLiteral(">> #%1 hostile: the symbols answer never comes").arg(c.index));
        return;
    }
    if (hostile == HostileKind::CorruptLoad) {
        // Two rows announced, and a row numbered outside them.
        SendOne(c, kestro::RESULT_COUNT_TOKEN, {QStringLiteral("2")});
        SendOne(c, kestro::RESULT_TOKEN, {QStringLiteral("7"), QStringLiteral("corrupt")});
        Note(QStringLiteral(">> #%1 hostile: a corrupt symbols answer").arg(c.index));
        return;
    }
    if (hostile == HostileKind::StrayAnswer) {
        // The stray one-row answer goes out ahead of the normal rows, which still follow.
        SendOne(c, kestro::RESULT_TOKEN, {QStringLiteral("1")});
        Note(QStringLiteral(">> #%1 hostile: a stray one-row answer").arg(c.index));
    }
    SendRows(c, symbolRows(m_data));
}

void SimulatedBroker::setHostile(const QString &user, HostileKind kind, int logins)
{
    // A count of zero or less cancels the pending treatment, and a new call replaces the old one.
    if (logins <= 0)
        m_hostile.remove(user.toLower());
    else
        m_hostile.insert(user.toLower(), Hostile{kind, logins});
}

int SimulatedBroker::loginsOf(const QString &user) const
{
    // Gives 0 for a user who has never logged on successfully.
    return m_logins.value(user.toLower());
}

void SimulatedBroker::setNoRows(const QString &user, qint16 token, int answers)
{
    // The user's entry is made even when a token is removed; an empty entry just matches nothing
    // in AnswerNoRows.
    QHash<qint16, int> &left = m_noRows[user.toLower()];
    if (answers > 0)
        left.insert(token, answers);
    else
        left.remove(token);
}

void SimulatedBroker::setSummariesRelogin(const QString &user, int answers)
{
    if (answers > 0)
        m_summariesRelogin.insert(user.toLower(), answers);
    else
        m_summariesRelogin.remove(user.toLower());
}

// Shared by every connection of the user. Each matching request uses up one answer and gets
// NO_ROWS instead of its normal answer: with 2 set, the next two requests for that token get
// NO_ROWS and the third is answered normally.
bool SimulatedBroker::AnswerNoRows(Connection &c, qint16 token)
{
    const auto user = m_noRows.find(c.session.Username().toLower());
    if (user == m_noRows.end())
        return false;
    const auto left = user->find(token);
    if (left == user->end())
        return false;
    if (--*left <= 0)
        user->erase(left);
    SendOne(c, kestro::NO_ROWS_TOKEN, {});
    Note(QStringLiteral(">> #%1 no rows for %2").arg(c.index).arg(tokenName(token, *m_tokens)));
    return true;
}

void SimulatedBroker::Answer(Connection &c, qint16 token)
{
    // The no-rows override is checked before any token is served, the order and trading tokens
    // included.
    if (AnswerNoRows(c, token))
        return;
    switch (token) {
    case kestro::RESULT_OK_TOKEN:
        break;
    case kestro::RESULT_LOST_TOKEN:
        // The first parameter numbers the row the client lost. Nothing happens when this
        // connection has not been sent rows yet.
        if (c.lastRows) {
            c.lastRows->ResultNotRecieved(platform::leadingNumber(m_reader->ParameterValue(1)));
            if (!c.lastRows->SendNotRecievedResults())
                Note(QStringLiteral(">> #%1 cannot send row %2 again").arg(c.index).arg(m_reader->ParameterValue(1)));
        }
        break;
    case kestro::GET_VARIABLES_TOKEN:
        SendOne(c, kestro::RESULT_TOKEN, variablesAnswer(m_data.variables));
        break;
    case kestro::GET_PRIVS_TOKEN: {
        // The user is looked up here only: finding it by name walks every user.
        const BrokerUser *user = m_data.user(c.session.Username());
        // An unknown user gets an empty name and 0.
        SendOne(c, kestro::RESULT_TOKEN, user ? privilegesAnswer(*user) : QStringList{QString(), QStringLiteral("0")});
        break;
    }
    case kestro::GET_ALL_SYMBOLS_TOKEN:
        AnswerSymbols(c);
        break;
    case kestro::GET_CLIENTS_TOKEN:
        // Whole(1) is the node asked for; a user outside its lineage still gets a row set, only an
        // empty one.
        SendRows(c, VisibleNode(c, Whole(1)) ? clientRows(m_data, Whole(1)) : QList<QStringList>());
        break;
    case kestro::GET_ACCOUNTS2_TOKEN:
        SendRows(c, VisibleNode(c, Whole(1)) ? accountRows(m_data, Whole(1)) : QList<QStringList>());
        break;
    case kestro::START_MARKET_TOKEN:
        // The market is started before the one-row answer is sent, so ticks are scheduled from
        // this request.
        StartMarket(c);
        SendOne(c, kestro::RESULT_TOKEN, {QStringLiteral("1")});
        break;
    case kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN: {
        const BrokerAccount *account = VisibleAccount(c);
        // The current account changes only when the request names a visible account.
        if (account)
            c.session.setCurrentAccount(account->id);
        SendOne(c, kestro::RESULT_TOKEN, complementAnswer(m_data, account));
        break;
    }
    case kestro::GET_SUMMARIES_TOKEN: {
        QStringList answer = summariesAnswer(VisibleAccount(c));
        const auto relogin = m_summariesRelogin.find(c.session.Username().toLower());
        if (relogin != m_summariesRelogin.end()) {
            if (--*relogin <= 0)
                m_summariesRelogin.erase(relogin);
            // The first field becomes -1 for as many answers as were set, each summaries answer
            // using one.
            answer[0] = QStringLiteral("-1");
            Note(QStringLiteral(">> #%1 summaries answered -1: log in again").arg(c.index));
        }
        SendOne(c, kestro::RESULT_TOKEN, answer);
        break;
    }
    case kestro::GETOPENPOS_TOKEN: {
        const BrokerAccount *account = VisibleAccount(c);
        SendRows(c, account ? positionRows(m_data, account->id) : QList<QStringList>());
        break;
    }
    case kestro::GET_PENDING_ORDERS_TOKEN: {
        const BrokerAccount *account = VisibleAccount(c);
        SendRows(c, account ? orderRows(m_data, account->id) : QList<QStringList>());
        break;
    }
    default:
        // Each of these returns whether it served the token; a token neither serves falls through
        // to the error.
        if (AnswerOrderRequest(c, token) || AnswerTrading(c, token))
            break;
        SendOne(c, kestro::ERROR_TOKEN, {QString::number(UnknownCommandError)});
        Note(QStringLiteral(">> #%1 ERROR %2: not served").arg(c.index).arg(UnknownCommandError));
        break;
    }
}

void SimulatedBroker::StartMarket(Connection &c)
{
    // A second start on the same connection neither resets its ticks nor schedules them again.
    if (c.session.MarketStarted())
        return;
    c.session.setMarketStarted(true);
    // The walk starts with the first market, so that its steps from the seed are all seen.
    if (m_data.walk && !m_context->findChild<QTimer *>(QStringLiteral("walk"))) {
        m_walkRandom.seed(m_data.walk->seed);
        auto *timer = new QTimer(m_context.get());
        timer->setObjectName(QStringLiteral("walk"));
        QObject::connect(timer, &QTimer::timeout, m_context.get(), [this] { WalkPrices(); });
        timer->start(m_data.walk->everyMs);
    }
    // Each tick fires once, afterMs after this start; the timers hang off marketFeed, so resetting
    // it cancels those still pending.
    c.marketFeed = std::make_unique<QObject>();
    for (const BrokerTick &tick : std::as_const(m_data.ticks)) {
        // The prices are copied, so the push does not refer back into m_data.
        const QString prices = tick.prices;
        QTimer::singleShot(tick.afterMs, c.marketFeed.get(),
                           [this, &c, prices] { SendOne(c, kestro::MARKET_DATA_TOKEN, {prices}); });
    }
}

void SimulatedBroker::SendOne(Connection &c, qint16 token, const QStringList &params)
{
    // Sending stops once the broker has closed the connection or the socket has been let go.
    if (!c.open || !c.session.Child())
        return;
    try {
        // The frame and the send share m_writer and happen back to back; a frame that cannot be
        // built is noted and nothing is sent.
        m_writer->DefineResponseByToken(1, token, params);
    } catch (const std::exception &e) {
        Note(QStringLiteral(">> #%1 cannot send %2: %3")
                 .arg(c.index)
                 .arg(Describe(token, params), QString::fromLocal8Bit(e.what())));
        return;
    }
    m_writer->Send(c.session.Child().get());
}

void SimulatedBroker::SendRows(Connection &c, const QList<QStringList> &rows)
{
    // A new response is built for each row set, an empty one included. It replaces lastRows even
    // when Handle fails, so a lost-row request always refers to the newest set.
    auto result = std::make_unique<kestro::CResponse>();
    result->SetChild(c.session.Child());
    result->SetEventManager(m_events);
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            result->AddCell(cell);
        result->AddRow();
    }
    if (!result->Handle())
        Note(QStringLiteral(">> #%1 the rows could not be sent").arg(c.index));
    c.lastRows = std::move(result);
}

void SimulatedBroker::Close(Connection &c, const QString &why)
{
    Note(QStringLiteral(">> #%1 close: %2").arg(c.index).arg(why));
    // open is cleared first, so SendOne, the inbox and Reachable skip the connection from here on.
    // The connection stays in m_connections, and its socket is let go in OnStateChanged.
    c.open = false;
    SetLoggedOn(c, false);
    c.handshake.reset();
    c.marketFeed.reset();
    if (c.session.Child())
        c.session.Child()->close();
}

const BrokerAccount *SimulatedBroker::VisibleAccount(const Connection &c) const
{
    // Whole(2) is the account and Whole(1) the client. For example, parameters 5 and 12 name
    // account 12, which is visible only when its client is 5 and the user's id is in client 5's
    // lineage.
    const BrokerAccount *account = m_data.account(Whole(2));
    if (!account || account->client != Whole(1) || !VisibleNode(c, account->client))
        return nullptr;
    return account;
}

bool SimulatedBroker::VisibleNode(const Connection &c, qint32 node) const
{
    // A node is visible when the user's own id is among the nodes of its lineage.
    return m_data.lineage(node).contains(c.session.UserID());
}

qint32 SimulatedBroker::Whole(qint16 parameter) const
{
    // Reads the message being answered in m_reader, so it holds only during OnMessage.
    return platform::roundToInt32(platform::leadingNumber(m_reader->ParameterValue(parameter)));
}

int SimulatedBroker::push(const QString &user, qint16 token, const QStringList &params)
{
    // The message is framed once and the same frame is sent to each connection reached; it returns
    // how many were reached, and 0 when framing fails.
    if (!Frame(token, params))
        return 0;
    // Each connection's copy is written out as it is sent (the connections do not batch their
    // writes), so the first client does not wait for the broker to reach the last.
    const int reached = ForUser(user, [this](Connection &c) { m_writer->Send(c.session.Child().get()); });
    Note(QStringLiteral(">> push to %1 (%2): %3")
             .arg(user.isEmpty() ? QStringLiteral("all") : user)
             .arg(reached)
             .arg(Describe(token, params)));
    return reached;
}

int SimulatedBroker::pushAll(qint16 token, const QStringList &params)
{
    return push(QString(), token, params);
}

int SimulatedBroker::pushRaw(const QString &user, const QString &text)
{
    // The text goes out as given, without the writer's framing.
    const int reached = ForUser(user, [&text](Connection &c) { c.session.Child()->send(text); });
    Note(QStringLiteral(">> raw to %1 (%2): %3").arg(user).arg(reached).arg(text));
    return reached;
}

int SimulatedBroker::close(const QString &user)
{
    // Returns how many logged-on connections of the user were closed.
    return ForUser(user, [this](Connection &c) { Close(c, QStringLiteral("on cue")); });
}

int SimulatedBroker::expireSessions(const QString &user)
{
    return ForUser(user, [this](Connection &c) {
        // The connection stays logged on with a new session id, which differs from every id given
        // out so far, while the client still holds the old one.
        c.session.setSid(m_nextSid++);
        c.session.Child()->setTag(sessionTag(c.session.sid()));
    });
}

bool SimulatedBroker::Reachable(const Connection &c)
{
    // A connection is reachable only when it is open, logged on and still holds its socket.
    return c.open && c.loggedOn && c.session.Child();
}

template <typename Picks, typename Fn>
int SimulatedBroker::ForLoggedOn(Picks picks, Fn fn)
{
    int reached = 0;
    for (const auto &c : m_connections) {
        // picks sees the connection as const; connections are visited in the order they were
        // accepted.
        if (Reachable(*c) && picks(std::as_const(*c))) {
            fn(*c);
            ++reached;
        }
    }
    return reached;
}

// Runs fn for every logged-on connection of user (of every user when user is empty).
template <typename Fn>
int SimulatedBroker::ForUser(const QString &user, Fn fn)
{
    return ForLoggedOn(
        [&user](const Connection &c) {
            return user.isEmpty() || c.session.Username().compare(user, Qt::CaseInsensitive) == 0;
        },
        fn);
}

void SimulatedBroker::PushToAccount(const BrokerAccount &account, qint16 token, const QStringList &params)
{
    // The frame is built once and sent to every reached connection; a frame that cannot be built
    // is noted and nothing is sent.
    if (!Frame(token, params))
        return;
    // The account's client is in the subtree of the users on the nodes of its lineage: their
    // connections, in the order of m_connections, as a walk over all of them would reach them.
    for (const int index : m_logons.on(m_data.lineage(account.client))) {
        Connection &c = *m_connections[size_t(index)];
        if (Reachable(c))
            m_writer->Send(c.session.Child().get());
    }
}

bool SimulatedBroker::Frame(qint16 token, const QStringList &params)
{
    // Leaves the frame in m_writer for the caller's sends.
    try {
        m_writer->DefineResponseByToken(1, token, params);
        return true;
    } catch (const std::exception &e) {
        Note(QStringLiteral(">> cannot push %1: %2").arg(Describe(token, params), QString::fromLocal8Bit(e.what())));
        return false;
    }
}

bool SimulatedBroker::cue(const QString &line, QString &error)
{
    QString answer;
    return cue(line, error, answer);
}

// Splits the line into words, then matches a verb with an allowed word count. For example, push
// alice <token> a "b c" pushes the params a and b c to alice.
bool SimulatedBroker::cue(const QString &line, QString &error, QString &answer)
{
    answer.clear();
    QStringList words;
    if (!splitBrokerWords(line, words, error))
        return false;
    const QString verb = words.value(0);
    const auto tokenAt = [&](qsizetype i) -> std::optional<qint16> {
        const auto token = tokenIdOfName(words.value(i), *m_tokens);
        if (!token)
            error = QStringLiteral("unknown token \"%1\"").arg(words.value(i));
        return token;
    };
    if (verb == QLatin1String("push") && words.size() >= 3) {
        const auto token = tokenAt(2);
        // push runs only when the token is known; the comma operator then makes the result true,
        // and the reach count is dropped.
        return token && (push(words[1], *token, words.mid(3)), true);
    }
    if (verb == QLatin1String("push-all") && words.size() >= 2) {
        const auto token = tokenAt(1);
        return token && (pushAll(*token, words.mid(2)), true);
    }
    if (verb == QLatin1String("push-raw") && words.size() == 3) {
        pushRaw(words[1], words[2]);
        return true;
    }
    if (verb == QLatin1String("close") && words.size() == 2) {
        close(words[1]);
        return true;
    }
    if (verb == QLatin1String("received") && (words.size() == 2 || words.size() == 3)) {
        const auto token = tokenAt(1);
        if (!token)
            return false;
        bool ok = true;
        // Without a time, since is 0 and every request counts; the answer is received, the token,
        // the count, the first time and the last time.
        const qint64 since = words.size() == 3 ? words[2].toLongLong(&ok) : 0;
        if (!ok) {
            error = QStringLiteral("not a time in nanoseconds: %1").arg(words[2]);
            return false;
        }
        const ReceivedTimes times = receivedSince(*token, since);
        answer = QStringLiteral("received %1 %2 %3 %4").arg(words[1]).arg(times.count).arg(times.firstNs).arg(times.lastNs);
        return true;
    }
    if (verb == QLatin1String("hostile") && (words.size() == 3 || words.size() == 4)) {
        static const QHash<QString, HostileKind> kinds{
            {QStringLiteral("drop-after-login"), HostileKind::DropAfterLogin},
            {QStringLiteral("stray-answer"), HostileKind::StrayAnswer},
            {QStringLiteral("silent-load"), HostileKind::SilentLoad},
            {QStringLiteral("corrupt-load"), HostileKind::CorruptLoad},
        };
        const auto kind = kinds.find(words[2]);
        bool ok = true;
        // Without a count the treatment applies to one login; a count of zero or less cancels it.
        const int logins = words.size() == 4 ? words[3].toInt(&ok) : 1;
        if (kind == kinds.end() || !ok) {
            error = QStringLiteral("not a hostile cue: %1").arg(line);
            return false;
        }
        setHostile(words[1], *kind, logins);
        Note(QStringLiteral(">> hostile %1 for %2 login(s) of %3").arg(words[2]).arg(logins).arg(words[1]));
        return true;
    }
    if (verb == QLatin1String("no-rows") && (words.size() == 3 || words.size() == 4)) {
        const auto token = tokenAt(2);
        if (!token)
            return false;
        bool ok = true;
        // Without a count one answer is affected; a count of zero or less removes the token's
        // override.
        const int answers = words.size() == 4 ? words[3].toInt(&ok) : 1;
        if (!ok) {
            error = QStringLiteral("not a count of answers: %1").arg(words[3]);
            return false;
        }
        setNoRows(words[1], *token, answers);
        Note(QStringLiteral(">> no rows for %1 answer(s) of %2 to %3").arg(answers).arg(words[2], words[1]));
        return true;
    }
    // A known verb with the wrong number of words also ends here.
    error = QStringLiteral("not a cue: %1 (push <user> <token> <params…>, push-all <token> <params…>, "
                           "push-raw <user> <text>, close <user>, hostile <user> <kind> [<logins>], "
                           "no-rows <user> <token> [<answers>], received <token> [<since-ns>])")
                .arg(line);
    return false;
}

void SimulatedBroker::Note(const QString &line)
{
    // The line is in the transcript before listeners hear of it.
    m_transcript.append(line);
    TranscriptLine.raise(line);
}

QString SimulatedBroker::Describe(qint16 token, const QStringList &params) const
{
    // The parameters are quoted, so splitting a transcript line with splitBrokerWords gives back
    // the same words.
    QStringList parts{tokenName(token, *m_tokens)};
    for (const QString &p : params)
        parts.append(quoteBrokerWord(p));
    return parts.join(u' ');
}

} // namespace testsupport
