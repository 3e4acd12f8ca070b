// Order-status pushes and order results through the accounts manager: a manager over a small
// book gets arbitrary status values, result values, answers to requotes and timer ticks. The
// handlers may only end in the manager's log or a platform::Fault; nothing may crash, and a
// requote removed while it reports must stay valid until its report returns.
//
// Input: records separated by 0xFF bytes; the first byte of a record picks the action, the rest
// holds its fields, separated by line feeds.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/m_orders.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "fuzz/loop_runtime.h"
#include "general/event_manager.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/runtime.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

// Timers that tick only when the input says so.
class InputTimer final : public platform::ITimer
{
public:
    explicit InputTimer(std::set<InputTimer *> &registry) : m_registry(registry) { m_registry.insert(this); }
    ~InputTimer() override { m_registry.erase(this); }
    int interval() const override { return m_interval; }
    void setInterval(int msec) override { m_interval = msec; }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool on) override { m_enabled = on; }

private:
    std::set<InputTimer *> &m_registry;
    int m_interval = 0;
    bool m_enabled = false;
};

QStringList symbolRow(const QString &id, const QString &name, const QString &ref)
{
    QStringList c(35);
    c[0] = id;
    c[1] = name;
    c[2] = "1";
    c[3] = "-4";
    c[4] = ref;
    c[5] = "1";
    c[6] = "1.2002";
    c[7] = "1.2";
    c[8] = "10:00:00";
    c[11] = "100000";
    c[12] = "1";
    c[13] = "1";
    c[14] = "1";
    c[27] = "1";
    return c;
}

QStringList clientRow(const QString &id, const QString &params)
{
    QStringList row(13);
    row[0] = id;
    row[1] = params;
    row[5] = "0";
    row[10] = "1";
    row[11] = "u" + id;
    row[12] = "1";
    return row;
}

double number(const QStringList &f, qsizetype i)
{
    return platform::leadingNumber(f.value(i));
}

qint32 whole(const QStringList &f, qsizetype i)
{
    const double v = number(f, i);
    return v > 2e9 || v < -2e9 ? 0 : qint32(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The data client only carries the manager's requests, which go nowhere: one serves every
    // input. Built per input, it and its session took most of the time of a run.
    static fuzzsupport::LoopConnection *connection = nullptr;
    static const std::unique_ptr<orbiton::CDataClient> client = [] {
        auto made = std::make_unique<orbiton::CDataClient>(fuzzsupport::loopRuntime(connection));
        made->ClientServer->SetEventManager(std::make_shared<qdg::CEventManager>());
        return made;
    }();
    orbiton::CDataClient &dc = *client;
    std::set<InputTimer *> timers;
    platform::Runtime runtime = fuzzsupport::loopRuntime(connection);
    runtime.createTimer = [&timers] { return std::make_unique<InputTimer>(timers); };

    orbiton::CSymbolsManager symbols(runtime);
    auto security = std::make_shared<orbiton::CSecurity>();
    orbiton::CAccountsManager am(runtime);
    const QList<QStringList> symbolRows = {symbolRow("1", "USD", "1"), symbolRow("2", "EURUSD", "1"),
                                           symbolRow("3", "GBPUSD", "1")};
    symbols.SymbolsRecieved(false, symbolRows, 3, 35);
    am.SetRefs(symbols, dc, security);
    const QString params = "1,0,0,5,7,0,10,0.1,0,2,3,0,5,7,0,10,0.1,0,3,2,0,5,7,0,10,0.1,0";
    am.ClientsRecieved(false, {clientRow("7", params), clientRow("8", params)}, 2, 13);
    am.AccountsRecieved(false, {{"7", "70", "1", "0", "", "0", "0"}, {"8", "80", "1", "0", "", "0", "0"}}, 2, 7);
    am.CompDataResultReceived(1, 7, 70, 0, "", false, false, params);
    int reports = 0;
    am.OrderTimer.connect([&am, &reports](std::shared_ptr<orbiton::CMOrder> &order) {
        // Now and then the listener answers inside the report, as a requote dialog does.
        if (++reports % 3 == 0)
            am.RejectOrder(order->ID());
    });

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &record : input.split(char(0xFF))) {
        if (record.isEmpty())
            continue;
        const QStringList f = QString::fromLatin1(record.mid(1)).split(QLatin1Char('\n'));
        try {
            switch (std::uint8_t(record[0]) % 8) {
            case 0:
                am.setChangePriceSeconds(qint16(whole(f, 16) % 4));
                am.OrderStatusChanged(whole(f, 0), whole(f, 1), kestro::OrdersTypeEnum(whole(f, 2)), whole(f, 3),
                                      qint16(whole(f, 4)), whole(f, 5), whole(f, 6), f.value(7), number(f, 8),
                                      number(f, 9), number(f, 10), whole(f, 11), number(f, 12), number(f, 13),
                                      kestro::OperationTypeEnum(whole(f, 14)), f.value(15));
                break;
            case 1: {
                const std::vector<InputTimer *> due(timers.begin(), timers.end());
                for (InputTimer *t : due) {
                    if (timers.count(t) && t->enabled())
                        t->tick.raise();
                }
                break;
            }
            case 2:
                am.AcceptOrder(whole(f, 0));
                break;
            case 3:
                am.RejectOrder(whole(f, 0));
                break;
            case 4:
                if (whole(f, 0) % 2)
                    am.Reset();
                else
                    am.SelectAccount(whole(f, 1));
                break;
            case 5:
                am.NewOrderResultRecieved(whole(f, 0), qint16(whole(f, 1)), f.value(2), number(f, 3),
                                          kestro::OperationTypeEnum(whole(f, 4)), number(f, 5), whole(f, 6),
                                          f.value(7));
                am.CloseOrderResultRecieved(whole(f, 0), 1, f.value(2), 7, 70, whole(f, 8), number(f, 3),
                                            kestro::OperationTypeEnum(whole(f, 4)), number(f, 5), whole(f, 6),
                                            f.value(7));
                break;
            case 6:
                am.DeleteLimitOrderResultRecieved(f.value(0), f.value(1), f.value(2));
                am.DeleteSLTPOrderResultRecieved(f.value(0), f.value(1), f.value(2));
                am.CloseByHedgeResultRecieved(whole(f, 3), whole(f, 4), whole(f, 5));
                break;
            default:
                am.CloseMarketOrder(f.value(0), f.value(1), f.value(2));
                am.NewMarketOrder(kestro::OperationTypeEnum(whole(f, 3)), whole(f, 4), number(f, 5));
                break;
            }
        } catch (const platform::Fault &) {
            // the one kind of failure that may reach the caller
        }
    }
    return 0;
}
