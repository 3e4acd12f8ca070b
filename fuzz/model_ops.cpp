// Runs the trading model through the operations a server can cause: its bytes decode into a
// sequence of adds and changes of clients, parents, accounts, positions, orders, summaries,
// alerts and symbols, price changes, deletes, unloads, symbol reloads and listeners that tear
// the book down from inside an event. Every operation runs on one engine of each execution side.
// Faults are the documented refusal; a crash, a sanitizer report or a book that contradicts
// itself (checked after every operation) is a bug.
#include "platform/fault.h"
#include "tests/support/engine_events.h"
#include "trading/infrastructure/generals.h"
#include "trading/model/account.h"
#include "trading/model/account_refs.h"
#include "trading/model/accounts.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace kestro;

// Reads an operation's argument bytes one at a time; past the end every read gives 0.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int pick(int n) { return byte() % n; }
    qint32 clientId() { return 1 + pick(6); }
    // Account ids are unique across nodes, as the server's are: the reverse index keys accounts
    // by their id alone.
    qint32 accountOf(qint32 client) { return client * 10 + pick(3); }
    qint32 ticket() { return 1 + pick(12); }
    qint32 symbolId() { return 1 + pick(6); } // 6 names no symbol
    // A figure: mostly ordinary, sometimes an extreme that overflows the derived figures.
    double figure()
    {
        static const double extremes[] = {0, -1, 1e308, -1e308, 1e-300, 5e307};
        const uint8_t b = byte();
        return b < 200 ? (b - 100) * 37.5 : extremes[b % 6];
    }
    double price() { return 0.5 + byte() / 128.0; }
    // A short text straight from the input, for cells and lists the server gets wrong.
    QString text()
    {
        const int n = pick(24);
        QString s;
        for (int i = 0; i < n; ++i)
            s += QLatin1Char(char(byte()));
        return s;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

enum class Hostility { None, DeleteAccount, DeleteClient, Unload, ReloadSymbols };

struct Book
{
    explicit Book(ExecutionModeEnum mode)
    {
        engine.InitializeNeededData(symbols, mode);
        addSymbols();
        listen();
    }

    void addSymbols()
    {
        const QString t = QStringLiteral("00:00");
        for (qint32 id = 1; id <= 5; ++id) {
            const double bid = id == 1 ? 1 : 1 + id / 10.0;
            engine.NewSymbol(1, 1, 1, 1000, QStringLiteral("01/01/2024 00:00:00"), 0, 0, bid, bid + 0.0002, true,
                             true, 1, -4, symbol_type, QStringLiteral("S%1").arg(id), id, QStringLiteral("SUNDAY"), t,
                             QStringLiteral("SUNDAY"), t, t, t, t, t, t, t, id == 5, QString(), false, 1, 1, false,
                             false, 0, 0, QString(), false, 60, FromBidSpread, QString(), 0, 0);
        }
    }

    void listen()
    {
        testsupport::listenToEveryEvent(
            engine, [this](qint32 c, qint32 a) { hostile(c, a); }, [this] { hostile(1, 1); });
    }

    // Every `period`-th event, the armed action on the account or node the event names.
    void hostile(qint32 client, qint32 account)
    {
        if (hostility == Hostility::None || ++events % period != 0 || depth > 2)
            return;
        ++depth;
        switch (hostility) {
        case Hostility::None:
            break;
        case Hostility::DeleteAccount:
            engine.DeleteAccount(client, account);
            break;
        case Hostility::DeleteClient:
            engine.DeleteClient(client);
            break;
        case Hostility::Unload:
            engine.Unload();
            break;
        case Hostility::ReloadSymbols:
            symbols->ClearSymbols();
            addSymbols();
            bound = false;
            break;
        }
        --depth;
    }

    std::shared_ptr<CSymbol> symbol(qint32 id) const { return symbols->Item(QString::number(id)); }

    std::shared_ptr<CSymbols> symbols = std::make_shared<CSymbols>();
    CAccountsTransactions engine;
    CGenerals generals;
    Hostility hostility = Hostility::None;
    int period = 1;
    int events = 0;
    int depth = 0;
    bool bound = true; // the tree is bound to the symbol objects the collection holds
};

// The input being run, written out when the book breaks so that the case can be replayed.
const uint8_t *g_input = nullptr;
size_t g_inputSize = 0;

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "model_ops: the book contradicts itself: %s (input saved as model_ops-broken)\n", what);
    if (FILE *f = std::fopen("model_ops-broken", "wb")) {
        std::fwrite(g_input, 1, g_inputSize, f);
        std::fclose(f);
    }
    std::abort();
}

// What must hold whatever happened: the counts agree, every listed account and node is whole,
// every index names only accounts of the book, and, while the tree is bound to the symbols the
// collection holds, every holder of a position on a symbol is in that symbol's index.
void checkBook(const Book &book)
{
    const CAccountsTransactions &engine = book.engine;
    qint32 counted = 0;
    for (const auto &node : engine.Clients()->Items()) {
        if (node->isReleased())
            broken("a released node is listed");
        for (const auto &account : node->Accounts()->Items()) {
            ++counted;
            if (account->isReleased() || account->Client() != node)
                broken("a listed account is released or names another node");
            for (const auto &position : account->OpenPositions()->Items()) {
                const auto &param = position->SymbolParam();
                const auto symbol = param ? param->Symbol() : nullptr;
                if (!book.bound || !symbol || symbol != book.symbol(symbol->ID()))
                    continue;
                if (!symbol->Ref1()->AccountsHavePositions()->Item(account->IndexKey()))
                    broken("a holder of a position is missing from its symbol's index");
            }
        }
    }
    if (counted != engine.AccountsCount())
        broken("AccountsCount disagrees with the tree");
    for (const auto &symbol : book.symbols->Items()) {
        for (const auto &set : {symbol->Ref1()->AccountsHavePositions(), symbol->Ref1()->AccountsHaveOrders()}) {
            for (const auto &ref : set->NewEnum()) {
                const auto account = ref->Account();
                if (!account || engine.Account(account->ClientID(), account->AccountID()) != account)
                    broken("an index names an account that is not in the book");
            }
        }
    }
}

QString paramList(Input &in)
{
    QStringList values;
    for (qint32 id = 1; id <= 5; ++id) {
        if (in.pick(4) == 0)
            continue;
        values << QString::number(id) << QString::number(in.pick(5)) << QStringLiteral("0") << QStringLiteral("0")
               << QStringLiteral("0") << QString::number(in.pick(3)) << QStringLiteral("100") << QStringLiteral("0.1")
               << QStringLiteral("0");
    }
    if (!values.isEmpty() && in.pick(4) == 0)
        values[in.pick(int(values.size()))] = in.text(); // a cell the server got wrong
    return values.join(u',');
}

void runOne(Book &b, int op, Input &in)
{
    CAccountsTransactions &e = b.engine;
    const qint32 c = in.clientId(); // the node most operations name
    switch (op) {
    case 0: {
        const qint32 id = c;
        const int parent = in.pick(8);
        if (const auto node = e.AddNewClient(id, paramList(in), parent == 0 ? QVariant::fromValue(nullptr) : QVariant(parent),
                                             CLIENT_TYPE, in.pick(2), LiquidationTypeEnum(1 + in.pick(3)), in.figure(),
                                             QStringLiteral("F"), QString(), QString(), QStringLiteral("L"),
                                             QStringLiteral("u"), 1, CommCalcTypeEnum(1 + in.pick(2))))
            node->setParamsLoaded(in.pick(8) != 0);
        break;
    }
    case 1:
        e.Clients()->ClientParentChanged(in.clientId(), in.clientId());
        break;
    case 2:
        e.Clients()->SetClientsParents();
        break;
    case 3: {
        e.AddNewAccount(c, in.accountOf(c), in.pick(3), in.pick(2), in.figure(), in.figure(), in.figure(),
                        in.figure(), in.figure(), in.figure(), in.pick(2), in.figure(), in.pick(2), in.pick(2),
                        in.pick(2));
        break;
    }
    case 4: {
        e.AddNewOpenPosition(c, in.accountOf(c), in.ticket(), in.symbolId(), 1 + in.pick(4), in.price(),
                             in.pick(2) ? 1 : -1, in.figure(), QString(), QString(), in.pick(2));
        break;
    }
    case 5: {
        const qint32 a = in.accountOf(c), t = in.ticket();
        const QString row = in.pick(4) == 0 ? in.text()
                                            : b.generals.PosRowString(c, a, t, QStringLiteral("01/02/2024 10:00:00"),
                                                                      in.pick(4), in.price(), in.symbolId(), QVariant(),
                                                                      QVariant(), in.pick(2) ? 1 : -1, 0, 1,
                                                                      QStringLiteral("S"), 0, QString(), QString());
        e.DefineOpenPosRow(c, a, t, row);
        break;
    }
    case 6: {
        const qint32 a = in.accountOf(c);
        const QString row = in.pick(4) == 0
            ? in.text()
            : b.generals.OrderRowString(in.ticket() + 100, QStringLiteral("01/02/2024 10:00:00"), in.pick(2) ? 1 : -1, 1,
                                        in.symbolId(), in.price(), in.pick(2) ? QStringLiteral("LO") : QStringLiteral("SL"),
                                        in.ticket(), in.price(), in.price(), 0, QString());
        e.DefineOrder(c, a, row);
        break;
    }
    case 7: {
        static const qint16 statuses[] = {0, 1, 11};
        e.AddNewOrder(c, in.accountOf(c), in.ticket() + 100, in.pick(2) ? LimitOrdersType : SlTpType,
                      OperationTypeEnum(in.pick(2) ? 1 : -1), in.ticket(), 1, in.symbolId(), in.price(), in.price(),
                      in.price(), statuses[in.pick(3)], 0, QDateTime(), QString());
        break;
    }
    case 8:
        e.UpdateAccountSummaries(c, in.accountOf(c), in.figure(), in.figure(), in.figure(), in.figure(),
                                 in.figure(), in.figure(), in.pick(2), in.figure());
        break;
    case 9: {
        if (const auto symbol = b.symbol(in.symbolId())) {
            const double bid = in.price();
            symbol->setBid(bid);
            symbol->setAsk(bid + in.pick(10) / 10000.0);
            e.DealWithChangedSymbolPrices(symbol);
        }
        break;
    }
    case 10:
        e.DeleteOpenPosition(c, in.accountOf(c), in.ticket());
        break;
    case 11:
        e.DeleteOrder(c, in.accountOf(c), in.ticket() + 100);
        break;
    case 12:
        e.DeleteAccount(c, in.accountOf(c));
        break;
    case 13:
        e.DeleteClient(in.clientId());
        break;
    case 14:
        e.Unload();
        break;
    case 15:
        b.symbols->ClearSymbols();
        b.addSymbols();
        b.bound = false;
        break;
    case 16:
        e.RefreshSymbols(b.symbols);
        b.bound = true;
        break;
    case 17:
        e.DeleteSymbol(QString::number(in.symbolId()));
        break;
    case 18:
        e.AddNewAlert(in.clientId(), in.ticket(), in.symbolId(), AlertConditionsEnum(1 + in.pick(4)), in.price(),
                      SoundAlertType, true);
        break;
    case 19:
        e.DeleteAlert(in.clientId(), in.ticket());
        break;
    case 20:
        e.CalculateInterest(in.symbolId(), qint16(in.pick(3)), in.figure(), in.figure(), qint16(in.pick(3) * 180));
        break;
    case 21:
        e.RefreshListView();
        break;
    case 22:
        e.ClientParametersChanged(in.clientId(), paramList(in), 1);
        break;
    case 23:
        e.ClientOneParameterChanged(in.clientId(), 0, qint16(102 + in.pick(3)), in.text());
        break;
    case 24:
        e.GeneralClientParametersChanged(in.clientId(), QString(), QStringLiteral("117"), QString::number(in.pick(3)));
        break;
    case 25:
        e.CloseAllPositions(c, in.accountOf(c));
        break;
    case 26:
        e.UpdateOpenPosition(c, in.accountOf(c), in.ticket(), in.pick(3), in.price(),
                             OperationTypeEnum(in.pick(2) ? 1 : -1), in.symbolId(), in.figure(), QString(), QString());
        break;
    default: // arm a hostile listener, or disarm it
        b.hostility = Hostility(in.pick(5));
        b.period = 1 + in.pick(4);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The model's warnings about unreadable lists are expected here by the thousand.
    static const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    (void)quiet;
    g_input = data;
    g_inputSize = size;
    Book client(CLIENT_SIDE_EXECUTION);
    Book server(SERVER_SIDE_EXECUTION);
    // One operation per record of 16 bytes: the operation, then its arguments (reads past a
    // short last record give 0). Fixed records keep later operations in step when a mutation
    // changes how many bytes one operation reads.
    constexpr size_t record = 16;
    for (size_t at = 0; at < size && at < 400 * record; at += record) {
        const int op = data[at] % 28;
        const size_t argBytes = std::min(record - 1, size - at - 1);
        for (Book *book : {&client, &server}) {
            Input args(data + at + 1, argBytes);
            static const bool trace = std::getenv("MODEL_OPS_TRACE") != nullptr;
            if (trace)
                std::fprintf(stderr, "%s op %d (hostility %d, %d accounts)\n", book == &client ? "client" : "server",
                             op, int(book->hostility), book->engine.AccountsCount());
            try {
                runOne(*book, op, args);
            } catch (const platform::Fault &) {
            }
            checkBook(*book);
        }
    }
    return 0;
}
