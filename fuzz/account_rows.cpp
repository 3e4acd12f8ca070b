// Feeds arbitrary row sets through the accounts manager's loading answers, as the session
// delivers them: lines are rows, "|" separates cells, every row padded to the width of the
// first. The same text also serves as the complement data's parameter list. A row set the
// manager cannot read may raise a Fault to its caller; a crash, another exception or a
// sanitizer report is a bug.
#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "fuzz/loop_runtime.h"
#include "platform/fault.h"
#include "fuzz/symbol_rows.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

qdc::ResultRows rowsOf(const QString &text)
{
    qdc::ResultRows rows;
    for (const QString &line : text.split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('|'));
    for (QStringList &row : rows) {
        while (row.size() < rows[0].size())
            row << QString();
    }
    return rows;
}

void tolerateFault(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::Fault &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const qdc::ResultRows rows = rowsOf(text);
    const auto results = qint32(rows.size());

    fuzzsupport::LoopConnection *connection = nullptr;
    const platform::Runtime runtime = fuzzsupport::loopRuntime(connection);
    orbiton::CDataClient dc(runtime);
    orbiton::CSymbolsManager symbols(runtime);
    const auto table = fuzzsupport::threeSymbols();
    symbols.SymbolsRecieved(false, table, qint32(table.size()), 35);
    const auto security = std::make_shared<orbiton::CSecurity>();
    orbiton::CAccountsManager accounts(runtime);
    accounts.SetRefs(symbols, dc, security);
    accounts.SummariesChanged.connect([](double &, double &, double &, double &, double &, double &, double &) {});

    // A client and an account of its own first, so the rows below meet a selection.
    const QStringList client = {"7", "2,0,0,5,7,0,100,0.1,0", "", "", "", "0", "A", "", "", "", "1", "a", "1"};
    accounts.ClientsRecieved(false, {client}, 1, 13);
    accounts.AccountsRecieved(false, {{"7", "70", "1", "0", "", "0", "0"}}, 1, 7);

    tolerateFault([&] { accounts.ClientsRecieved(false, rows, results, 0); });
    tolerateFault([&] { accounts.AccountsRecieved(false, rows, results, 0); });
    tolerateFault([&] { accounts.CompDataResultReceived(1, 7, 70, 0, {}, false, false, text); });
    tolerateFault([&] { (void)accounts.SelectAccount(70); });
    tolerateFault([&] { accounts.CompDataResultReceived(1, 7, 70, 0, {}, false, false, text); });
    tolerateFault([&] { accounts.SummariesResultReceived(0, 1, 2, -3, 4, 5, 6, 7); });
    tolerateFault([&] { accounts.OpenPositionsReceived(false, rows); });
    tolerateFault([&] { accounts.PendingOrdersReceived(false, rows); });
    tolerateFault([&] { (void)accounts.AccountHistoryReceived(false, rows); });
    accounts.Reset();
    return 0;
}
