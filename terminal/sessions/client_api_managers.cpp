#include "terminal/sessions/client_api_managers.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/order_outcomes.h"
#include "terminal/sessions/request_refusals.h"
#include "terminal/sessions/totals_line.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/whole_numbers.h"

#include <algorithm>
#include <cmath>

namespace marvane {

namespace {

// Columns of the accounts list that the collection reads and carries over.
enum AccountsColumn { UserColumn = 1, AccountColumn = 3, NotesColumn = 4, BalanceColumn = 5 };

// The session number in a key "C" & k; 0 when the text is no such key.
qint32 keyNumber(const QString &key)
{
    if (key.size() < 2 || key.at(0).toLower() != QLatin1Char('c'))
        return 0;
    return platform::roundToInt32(platform::leadingNumber(QStringView(key).mid(1)));
}

} // namespace

CClientAPIManagers::CClientAPIManagers(Terminal &terminal)
    : m_terminal(terminal), m_progress(std::make_unique<LoginProgress>(terminal)),
      m_totals(std::make_unique<TotalsLine>(terminal))
{
}

CClientAPIManagers::~CClientAPIManagers() = default;

CClientAPIManagers::Session CClientAPIManagers::Add(const QString &ServerIP, qint32 port, const QString &UN,
                                                    const QString &PW, bool WithLogin, qint32 vID, const QString &)
{
    if (Count() >= m_terminal.state().MaxSessions) {
        m_terminal.services().messenger->inform(QStringLiteral("Maximum account number exceeded"),
                                                QStringLiteral("Alert"));
        return nullptr;
    }
    auto api = m_terminal.makeClientApi();
    if (!api)
        return nullptr;
    auto session = std::make_shared<CClientAPIManager>(m_terminal, std::move(api));
    session->ClientAPIF().SetLoginInfo(UN, PW, ServerIP, port);
    session->pass = PW;
    session->m_lAccount = vID;
    const qint16 number = qint16(Count() + 1);
    session->setKey(number);
    m_sessions.push_back(session);
    m_keys.push_back(rowkeys::session(number));
    m_byAccount[vID].push_back(session.get());

    m_terminal.frmMain().addToListView(UN, vID, false, QString(), QString(), number);
    if (WithLogin) {
        m_progress->started(session.get());
        session->ClientAPIF().Login();
    }
    if (m_terminal.state().ReferenceSession.expired())
        m_terminal.state().ReferenceSession = session;
    return session;
}

void CClientAPIManagers::AddToListView2(qint16 key, const QString &text, qint32 number, bool connected)
{
    ReportModel &list = m_terminal.frmMain().lvwClients;
    const int position = list.add(rowkeys::session(key), QString::number(key));
    if (position == 0)
        return;
    list.setText(position, UserColumn, text);
    list.setText(position, 2, connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    list.setText(position, AccountColumn, QString::number(number));
}

int CClientAPIManagers::indexOfKey(const QString &key) const
{
    // While every key is its entry's position ("C1" first), the key's number finds it.
    if (m_keysInStep) {
        const qint32 number = keyNumber(key);
        if (number >= 1 && number <= Count() && m_keys[size_t(number - 1)].compare(key, Qt::CaseInsensitive) == 0)
            return number - 1;
        return -1;
    }
    const auto found = std::find_if(m_keys.begin(), m_keys.end(),
                                    [&key](const QString &k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
    return found == m_keys.end() ? -1 : int(found - m_keys.begin());
}

// A key first; else a position from 1 (a text that is a number counts as one). Anything else
// is no session: callers pass "" for an account that has no row.
int CClientAPIManagers::indexOf(const QVariant &index) const
{
    if (index.typeId() == QMetaType::QString) {
        const QString text = index.toString();
        const int byKey = indexOfKey(text);
        if (byKey >= 0)
            return byKey;
        if (!platform::isNumeric(text))
            return -1;
        const qint32 position = platform::roundToInt32(platform::toDouble(text));
        return position >= 1 && position <= Count() ? position - 1 : -1;
    }
    bool ok = false;
    const double value = index.toDouble(&ok);
    if (!ok)
        return -1;
    const qint32 position = platform::roundToInt32(value);
    return position >= 1 && position <= Count() ? position - 1 : -1;
}

CClientAPIManagers::Session CClientAPIManagers::held(const CClientAPIManager &session) const
{
    const qint32 at = session.key() - 1;
    if (m_keysInStep && at >= 0 && at < Count() && m_sessions[size_t(at)].get() == &session)
        return m_sessions[size_t(at)];
    const auto found = std::find_if(m_sessions.begin(), m_sessions.end(),
                                    [&session](const Session &s) { return s.get() == &session; });
    return found == m_sessions.end() ? nullptr : *found;
}

CClientAPIManagers::Session CClientAPIManagers::Item(const QVariant &index) const
{
    const int at = indexOf(index);
    return at < 0 ? nullptr : m_sessions[size_t(at)];
}

qint32 CClientAPIManagers::Count() const { return qint32(m_sessions.size()); }

void CClientAPIManagers::eraseAt(int index)
{
    const Session session = m_sessions[size_t(index)];
    // Its symbol views and its share in the totals end with it: the report of its lost
    // connection comes after it has gone. So does its number, which the renumbering gives to
    // another session: that report must not mark the other session's row.
    session->ReleaseSymbols();
    session->takeShareOut();
    session->setKey(0);
    if (m_outcomes)
        m_outcomes->dropped(*session);
    auto &ofAccount = m_byAccount[session->m_lAccount];
    std::erase(ofAccount, session.get());
    if (ofAccount.empty())
        m_byAccount.remove(session->m_lAccount);
    m_sessions.erase(m_sessions.begin() + index);
    m_keys.erase(m_keys.begin() + index);
    m_keysInStep = m_keysInStep && index == Count();
    m_progress->ended(session.get());
    // The session ends (and disconnects) here unless another holder keeps it.
}

void CClientAPIManagers::Remove(const QString &key)
{
    const int index = indexOfKey(key);
    if (index < 0)
        return;
    eraseAt(index);
    m_terminal.frmMain().lvwClients.remove(key);
    ReArrangeList(qint16(keyNumber(key)));
}

void CClientAPIManagers::RClear(const QVariant &index)
{
    ReportModel &list = m_terminal.frmMain().lvwClients;
    if (index.typeId() == QMetaType::QString && list.contains(index.toString())) {
        list.remove(index.toString());
    } else {
        const int position = platform::roundToInt32(index.toDouble());
        if (position < 1 || position > list.count())
            return;
        list.remove(position);
    }
    const int at = indexOf(index);
    if (at >= 0)
        eraseAt(at);
}

void CClientAPIManagers::Clear()
{
    for (qint32 i = Count(); i >= 1; --i)
        RClear(i);
}

bool CClientAPIManagers::keysMatchPositions() const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] != rowkeys::session(qint32(i + 1)))
            return false;
    return true;
}

bool CClientAPIManagers::keysFollowRemovalAt(qint32 number) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] != rowkeys::session(qint32(i) + (qint32(i) + 1 < number ? 1 : 2)))
            return false;
    return true;
}

void CClientAPIManagers::ReArrangeList(qint16 from)
{
    ReportModel &list = m_terminal.frmMain().lvwClients;
    const qint32 n = Count();
    const qint32 first = std::max<qint32>(from, 1);
    // Each renumbered row goes to the top of the accounts list, the highest number first. As
    // the list is built they are there already, in that order: then they are made anew where
    // they stand, and the keys are found by position, so that the whole pass stays linear.
    const bool keysFollow = keysFollowRemovalAt(first);
    bool inPlace = keysFollow && (n < first || list.position(rowkeys::session(first)) == 0);
    for (qint32 i = first; i <= n && inPlace; ++i)
        inPlace = list.position(rowkeys::session(i + 1)) == n - i + 1;

    for (qint32 i = first; i <= n; ++i) {
        const QString oldKey = rowkeys::session(i + 1);
        const QString newKey = rowkeys::session(i);
        // A number still in use means there is no gap to close: two sessions never share a key.
        if (!keysFollow && (indexOfKey(newKey) >= 0 || list.contains(newKey)))
            break;
        const int entry = keysFollow ? i - 1 : indexOfKey(oldKey);
        const int row = list.position(oldKey);
        if (entry < 0 || row == 0)
            break;
        const Session &session = m_sessions[size_t(entry)];
        const QString user = list.text(row, UserColumn);
        const qint32 account = platform::roundToInt32(list.number(row, AccountColumn).value_or(0));
        const QString balance = list.text(row, BalanceColumn);
        const QString notes = list.text(row, NotesColumn);
        const bool loggedOn = session->ClientAPIF().LogedOn();
        const bool showedFigures = loggedOn && list.number(row, BalanceColumn).has_value();
        if (inPlace) {
            m_terminal.frmMain().renumberListRow(row, qint16(i), user, account, loggedOn, balance, notes);
        } else {
            m_terminal.frmMain().addToListView(user, account, loggedOn, balance, notes, qint16(i));
            list.remove(oldKey);
        }
        m_keys[size_t(entry)] = newKey;
        session->setKey(qint16(i));
        // The row is made anew with its Balance alone; the session's other figures come back at
        // once, as an account without positions may hear of no new summary for a long time.
        if (showedFigures)
            m_terminal.frmMain().refreshSummary(*session);
    }
    m_keysInStep = keysMatchPositions();
}

const std::vector<CClientAPIManager *> &CClientAPIManagers::SessionsOf(qint32 account) const
{
    static const std::vector<CClientAPIManager *> none;
    const auto found = m_byAccount.constFind(account);
    return found == m_byAccount.cend() ? none : *found;
}

bool CClientAPIManagers::AccountLoggedOnElsewhere(qint32 account, const CClientAPIManager *except) const
{
    for (CClientAPIManager *session : SessionsOf(account))
        if (session != except && session->sendsFor(account))
            return true;
    return false;
}

CClientAPIManager *CClientAPIManagers::TradingSession(qint32 account) const
{
    // Asked for every listed account at each price change (the entry pane's distances).
    for (CClientAPIManager *session : SessionsOf(account)) {
        if (session->sendsFor(account))
            return session;
    }
    return nullptr;
}

CClientAPIManager *CClientAPIManagers::TradingSession(qint32 account,
                                                     const std::function<bool(const ClientApi &)> &knows) const
{
    CClientAPIManager *first = nullptr;
    for (CClientAPIManager *session : SessionsOf(account)) {
        if (!session->sendsFor(account))
            continue;
        if (!knows || knows(session->ClientAPIF()))
            return session;
        if (!first)
            first = session;
    }
    return first;
}

std::function<bool(const ClientApi &)> CClientAPIManagers::KnowsOrder(qint32 orderId)
{
    return [orderId](const ClientApi &api) { return api.OrderByID(orderId).has_value(); };
}

std::function<bool(const ClientApi &)> CClientAPIManagers::KnowsPosition(qint32 ticket)
{
    return [ticket](const ClientApi &api) { return api.OpenPositionByTicket(ticket).has_value(); };
}

RequestRefusals &CClientAPIManagers::Refusals()
{
    if (!m_refusals)
        m_refusals = std::make_unique<RequestRefusals>(m_terminal.journalLines());
    return *m_refusals;
}

OrderOutcomes &CClientAPIManagers::Outcomes()
{
    if (!m_outcomes)
        m_outcomes = std::make_unique<OrderOutcomes>(*this, m_terminal.runtime().clock);
    return *m_outcomes;
}

bool CClientAPIManagers::Check_Visibility(const QString &symbolName, const QString &account) const
{
    if (!platform::isNumeric(account))
        return false;
    const double number = platform::toDouble(account);
    if (number != std::floor(number) || std::abs(number) > 2147483647.0)
        return false;
    CClientAPIManager *session = TradingSession(qint32(number));
    return session && session->ClientAPIF().SymbolByName(symbolName).has_value();
}

namespace {

// The account number of a text of one to nine decimal digits and nothing else, which every
// reading of it (leading number, strict number) gives alike; none for any other text.
std::optional<qint32> plainAccountNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint32 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

CClientAPIManagers::EntryOffsets CClientAPIManagers::Entry_Offsets(qint32 symbolID) const
{
    EntryOffsets offsets;
    const auto &symbols = m_terminal.state().TerminalSymbols;
    const std::optional<orbiton::COSymbol> symbol =
        symbols ? symbols->Item(QString::number(symbolID)) : std::optional<orbiton::COSymbol>();
    if (!symbol)
        return offsets;
    const QString name = symbol->Name();
    // The largest distance of the logged-on sessions of every listed account that sees the
    // symbol, in pips of the session's own symbol.
    double largestLimit = -1;
    double largestStop = -1;
    const ReportModel *rows = m_terminal.news().orderPaneAccounts(TradingNews::EntryOrderPaneCode);
    const int count = rows ? rows->count() : 0;
    for (int row = 1; row <= count; ++row) {
        const QString account = rows->text(row);
        const std::optional<qint32> plain = plainAccountNumber(account);
        const qint32 number = plain ? *plain : platform::roundToInt32(platform::leadingNumber(account));
        // The offsets of the session that trades the account, asked only when they would raise
        // the largest: the look-up by name is the costliest question here, and a row whose
        // offsets change nothing needs no answer.
        CClientAPIManager *session = TradingSession(number);
        if (!session)
            continue;
        ClientApi &api = session->ClientAPIF();
        const double limit = api.LimitOffset(symbolID);
        const double stop = api.StopOffset(symbolID);
        if (limit <= largestLimit && stop <= largestStop)
            continue;
        // Plain digits name that session's account: its own symbol list answers without reading
        // the text again.
        const bool visible = plain ? api.SymbolByName(name).has_value() : Check_Visibility(name, account);
        if (!visible)
            continue;
        const auto own = api.SymbolByID(symbolID);
        if (!own)
            continue;
        if (limit > largestLimit) {
            largestLimit = limit;
            offsets.limit = own->Pips(limit);
        }
        if (stop > largestStop) {
            largestStop = stop;
            offsets.stop = own->Pips(stop);
        }
    }
    return offsets;
}

double CClientAPIManagers::Limit_Offset(qint32 symbolID) const { return Entry_Offsets(symbolID).limit; }
double CClientAPIManagers::Stop_Offset(qint32 symbolID) const { return Entry_Offsets(symbolID).stop; }

void CClientAPIManagers::placeOrders(kestro::OperationTypeEnum side)
{
    TradingNews &news = m_terminal.news();
    const QString symbolName = news.marketOrderSymbol();
    // The checked accounts with an amount, as the pane lists them: each account once.
    std::vector<std::pair<qint32, double>> wanted;
    if (const ReportModel *rows = news.orderPaneAccounts(TradingNews::MarketOrderPaneCode)) {
        wanted.reserve(size_t(rows->count()));
        for (int row = 1; row <= rows->count(); ++row) {
            const qint32 account = leadingInt32(rows->text(row));
            if (const auto amount = news.checkedMarketOrderAmount(account))
                wanted.emplace_back(account, platform::leadingNumber(*amount));
        }
    }
    int count = 0;
    for (const auto &[account, lots] : wanted) {
        // The account's order goes out through a session that acts for it, or not at all: a
        // session still loading acts for its user's first account.
        CClientAPIManager *session = TradingSession(account);
        if (!session) {
            const RequestRefusals::Refusal refusal{RequestRefusals::Request::PlaceMarketOrder, std::nullopt, account,
                                                   RequestRefusals::Reason::NotConnected, {}};
            Refusals().refuse(refusal);
            news.marketOrderCalled(account);
            news.marketOrderResult(account, QStringLiteral("account ") + platform::numberText(account) +
                                                QStringLiteral(" is not connected"));
            continue;
        }
        // Kept while the order goes out: what the call raises may remove the session.
        const Session kept = held(*session);
        ClientApi &api = session->ClientAPIF();
        // The session's own id of the symbol (0 when it has none), found without a view of
        // every symbol it lists.
        const auto symbol = api.SymbolByName(symbolName);
        const qint32 symbolID = symbol ? symbol->ID() : 0;
        const auto code = api.NewMarketOrder(side, symbolID, lots, QString(), QString());
        if (code == orbiton::SuccessResult)
            session->requestSent(RequestRefusals::Request::PlaceMarketOrder, std::nullopt);
        // The accounts-list row is read only for a refusal.
        Result(code, account, code == orbiton::SuccessResult ? QString() : rowkeys::session(session->key()));
        PlaySound(m_terminal, QStringLiteral("\\sounds\\OrderOk.wav"));
        ++count;
    }
    if (count != 0)
        return;
    if (wanted.empty()) {
        auto *note = new frmMsgBox; // deletes itself when closed
        note->setAttribute(Qt::WA_DeleteOnClose);
        note->GeneralNoteMsg(QStringLiteral("No account selected"));
    }
    news.marketOrdersNonePlaced();
}

void CClientAPIManagers::SellFunction() { placeOrders(kestro::SellType); }
void CClientAPIManagers::BuyFunction() { placeOrders(kestro::BuyType); }

void CClientAPIManagers::Result(orbiton::CallingResultsEnum code, qint32 account, const QString &rowKey)
{
    TradingNews &news = m_terminal.news();
    if (const auto checked = news.marketOrderRowChecked(account)) {
        news.marketOrderCalled(account);
        QString journal;
        QString cell;
        switch (int(code)) {
        case orbiton::NoPrivilegeResult: journal = cell = QStringLiteral("No Privilege "); break;
        case orbiton::InvalidAccountResult: journal = QStringLiteral("Invalid Account "); break;
        case orbiton::CannotChangePriceResult: journal = cell = QStringLiteral("Cannot Change Price "); break;
        case orbiton::TimerExpiredResult: journal = cell = QStringLiteral("Timer Expired"); break;
        case orbiton::InvalidTicketResult: journal = cell = QStringLiteral("Invalid Ticket"); break;
        case orbiton::InvalidAmountResult: journal = cell = QStringLiteral("Invalid Lots"); break;
        case orbiton::InvalidPriceResult:
        case 21: journal = cell = QStringLiteral("Invalid Price"); break;
        case orbiton::InvalidIDResult: journal = cell = QStringLiteral("Invalid Order ID"); break;
        default: break;
        }
        // An accepted order (every order of a fan-out, as a rule) has nothing to tell: the
        // accounts list is read only for a refusal.
        const bool tells = *checked && (!journal.isEmpty() || !cell.isEmpty());
        if (tells) {
            const ReportModel &accounts = m_terminal.frmMain().lvwClients;
            const int accountRow = accounts.position(rowKey);
            const bool invalidId =
                accountRow != 0 && accounts.text(accountRow, NotesColumn) == QLatin1String("Invalid account ID");
            if (!invalidId) {
                if (!journal.isEmpty()) {
                    m_terminal.journalLines().Add(journal, account, true);
                    Refusals().refuse({RequestRefusals::Request::PlaceMarketOrder, std::nullopt, account,
                                       RequestRefusals::Reason::Refused,
                                       RequestRefusals::ownWords(journal)},
                                      true);
                }
                if (!cell.isEmpty())
                    news.marketOrderResult(account, cell);
            }
        }
    }
    if (code != orbiton::SuccessResult)
        news.marketOrderAnswered();
}

} // namespace marvane
