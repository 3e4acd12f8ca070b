// Feeds arbitrary push sequences through the accounts manager's live road, with listeners that
// change the selection while events run. Each line is one step, its fields split at "|": the
// first names the step, the others are its values (numbers read leniently):
//
//   N|client|account|row           a new position          U|client|account|ticket|row    update
//   C|client|account|ticket|row    close                   D|client|account|ticket        delete
//   R|client|account|ticket|row    delete-close            O|client|account|row           new order
//   X|client|account|id            deleted order           P|price text                   prices
//   S|account                      select                  Z                              reset
//   L|side|symbol|lots|price|SL|TP  entry order            T|ticket|lots|SL|TP            SL/TP order
//   H|ticket|ticket|amount          close by hedge          Q|ids                          delete orders
//
// A step may raise a Fault to its caller; a crash, another exception or a sanitizer report is a
// bug.
#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "fuzz/loop_runtime.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "tests/support/symbol_list_row.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

qint32 whole(const QStringList &fields, int i)
{
    const double value = platform::leadingNumber(fields.value(i));
    return std::isfinite(value) && std::fabs(value) < 2e9 ? qint32(value) : 0;
}

double number(const QStringList &fields, int i)
{
    return platform::leadingNumber(fields.value(i));
}

// "#" stands for a Null, anything else for its text.
QVariant price(const QStringList &fields, int i)
{
    const QString text = fields.value(i);
    return text == QLatin1String("#") ? QVariant::fromValue(nullptr) : QVariant(text);
}

testsupport::SymbolListRow symbol(const char *id, const char *name, const char *refId)
{
    testsupport::SymbolListRow r;
    r.id = QLatin1String(id);
    r.name = QLatin1String(name);
    r.refId = QLatin1String(refId);
    return r;
}

void step(orbiton::CAccountsManager &accounts, orbiton::CSymbolsManager &symbols, const QStringList &f)
{
    using namespace orbiton;
    constexpr auto who = kestro::CLIENT_USER_TYPE;
    const QString kind = f.value(0);
    if (kind == QLatin1String("N"))
        accounts.NewOpenPosMsg(whole(f, 1), whole(f, 2), f.value(3));
    else if (kind == QLatin1String("U"))
        accounts.UpdateOpenPosMsg(whole(f, 1), whole(f, 2), whole(f, 3), {}, f.value(4), {});
    else if (kind == QLatin1String("C"))
        accounts.CloseOpenPosMsg(whole(f, 1), whole(f, 2), 0, whole(f, 3), f.value(4), {}, {});
    else if (kind == QLatin1String("D"))
        accounts.DeleteOpenPosMsg(whole(f, 1), whole(f, 2), whole(f, 3), {}, {});
    else if (kind == QLatin1String("R"))
        accounts.DeleteClosePosMsg(whole(f, 1), whole(f, 2), 0, whole(f, 3), {}, f.value(4));
    else if (kind == QLatin1String("O"))
        accounts.NewPendingOrderMsg(whole(f, 1), whole(f, 2), f.value(3));
    else if (kind == QLatin1String("X"))
        accounts.DeletePendingOrderMsg(whole(f, 1), whole(f, 2), whole(f, 3));
    else if (kind == QLatin1String("P"))
        symbols.MarketDataReceived(f.mid(1).join(QLatin1Char(',')));
    else if (kind == QLatin1String("S"))
        (void)accounts.SelectAccount(whole(f, 1));
    else if (kind == QLatin1String("Z"))
        accounts.Reset();
    else if (kind == QLatin1String("L"))
        (void)accounts.NewLimitOrder(kestro::OperationTypeEnum(whole(f, 1)), whole(f, 2), number(f, 3), number(f, 4),
                                     who, price(f, 5), price(f, 6));
    else if (kind == QLatin1String("T"))
        (void)accounts.NewSLTPOrder(whole(f, 1), number(f, 2), who, price(f, 3), price(f, 4));
    else if (kind == QLatin1String("H"))
        (void)accounts.CloseByHedge(whole(f, 1), whole(f, 2), number(f, 3), who);
    else if (kind == QLatin1String("Q"))
        (void)accounts.DeleteLimitOrder(f.value(1), who, {});
    // Lookups after every step.
    (void)accounts.OpenPositionByIndex(1);
    (void)accounts.OrderByIndex(1);
    (void)accounts.LimitPrice2(kestro::BuyType, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    fuzzsupport::LoopConnection *connection = nullptr;
    const platform::Runtime runtime = fuzzsupport::loopRuntime(connection);
    orbiton::CDataClient dc(runtime);
    orbiton::CSymbolsManager symbols(runtime);
    symbols.setGWPricesStep(3);
    const auto table = testsupport::symbolListRows({symbol("2", "EURGBP", "3"), symbol("3", "GBPUSD", "1"),
                                                    symbol("1", "USD", "1")});
    symbols.SymbolsRecieved(false, table, qint32(table.size()), 35);
    const auto security = std::make_shared<orbiton::CSecurity>();
    security->UserHasThesePrivs(QStringLiteral("5"));
    orbiton::CAccountsManager accounts(runtime);
    accounts.SetRefs(symbols, dc, security);

    const QString params = QStringLiteral("1,0,0,5,7,0,100,0.1,0,2,2,0,5,7,0,100,0.1,0,3,2,0,5,7,0,100,0.1,0");
    const QStringList client = {"7", params, "", "", "", "0", "A", "", "", "", "1", "a", "1"};
    accounts.ClientsRecieved(false, {client}, 1, 13);
    accounts.AccountsRecieved(false, {{"7", "70", "1", "0", "", "0", "0"}, {"7", "71", "1", "0", "", "0", "0"}}, 2, 7);
    accounts.CompDataResultReceived(1, 7, 70, 0, {}, false, false, params);
    auto ticks = symbols.DealWithChangedSymbolPrices.connect(
        [&accounts](std::shared_ptr<kestro::CSymbol> &s) { accounts.DealWithChangedSymbolPrices(s); });

    // Listeners that move the selection while the walks run: a ticket ending in 7 selects the
    // other account, one ending in 9 resets.
    const auto meddle = [&accounts](orbiton::COOpenPosition &p) {
        const qint32 last = p.Ticket() % 10;
        if (last == 7)
            (void)accounts.SelectAccount(71);
        else if (last == 9)
            accounts.Reset();
    };
    accounts.PosFloatingPLChanged.connect(meddle);
    accounts.DeleteOpenPosition.connect(meddle);
    accounts.UpdateOpenPosition.connect(meddle);
    accounts.NewOpenPosition.connect([](orbiton::COOpenPosition &p) { (void)p.Lots(); });
    accounts.SymbolPricesChanged.connect([](orbiton::COSymbol &s) { (void)s.Bid(); });

    for (const QString &line : text.split(QLatin1Char('\n'))) {
        try {
            step(accounts, symbols, line.split(QLatin1Char('|')));
        } catch (const platform::Fault &) {
        }
    }
    ticks.disconnect();
    accounts.Reset();
    return 0;
}
