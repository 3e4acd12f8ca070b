// The largest limit and stop distance over the entry-order pane's accounts, with 100 and 500
// logged-on sessions and as many listed rows. The account index keeps each walk linear in the
// rows: every row reaches its own account's sessions, not every session.

#include "client_api/facade/o_symbol.h"
#include "platform/credential_protector.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/terminal.h"
#include "trading/model/client_param.h"
#include "trading/model/symbol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;

// A logged-on API object that knows one symbol and answers every request with success.
class ListedApi final : public ClientApi
{
public:
    explicit ListedApi(double offset) : m_offset(offset)
    {
        auto symbol = std::make_shared<kestro::CSymbol>();
        symbol->setID(SymbolId);
        symbol->setName(QStringLiteral("EURUSD"));
        symbol->setPipLocation(-4);
        auto param = std::make_shared<kestro::CClientParamCl>();
        param->setSymbol(symbol);
        param->setParent(param);
        m_symbol.setSymbolParam(param);
        m_model = symbol;
    }
    static constexpr qint32 SymbolId = 7;

    void SetLoginInfo(const QString &, const QString &, const QString &, qint32) override {}
    void Login() override {}
    void Disconnect() override {}
    bool LogedOn() const override { return true; }
    CallingResultsEnum SelectAccount(qint32) override { return orbiton::SuccessResult; }
    CallingResultsEnum AccountSummaries(qint32, double &, double &, double &, double &, double &, double &,
                                        double &) override
    {
        return orbiton::InvalidAccountResult;
    }
    qint16 SymbolsCount() const override { return 1; }
    std::optional<COSymbol> SymbolByIndex(qint16 i) const override { return i == 1 ? found() : std::nullopt; }
    std::optional<COSymbol> SymbolByID(qint32 id) const override
    {
        return id == SymbolId ? found() : std::nullopt;
    }
    std::optional<COSymbol> SymbolByName(const QString &name) const override
    {
        return name == QLatin1String("EURUSD") ? found() : std::nullopt;
    }
    qint32 OpenPositionsCount() const override { return 0; }
    std::optional<COOpenPosition> OpenPositionByIndex(qint16) const override { return std::nullopt; }
    std::optional<COOpenPosition> OpenPositionByTicket(qint32) const override { return std::nullopt; }
    qint32 OrdersCount() const override { return 0; }
    std::optional<COOrder> OrderByIndex(qint16) const override { return std::nullopt; }
    std::optional<COOrder> OrderByID(qint32) const override { return std::nullopt; }
    double GMTOffset() const override { return 0; }
    double ServerGMTOffset() const override { return 0; }
    double LimitOffset(qint32) const override { return m_offset; }
    double StopOffset(qint32) const override { return m_offset; }
    CallingResultsEnum NewMarketOrder(OperationTypeEnum, qint32, double, const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum NewLimitOrder(OperationTypeEnum, qint32, double, double, const QVariant &, const QVariant &,
                                     const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum UpdateLimitOrder(qint32, double, double, const QVariant &, const QVariant &, const QString &,
                                        const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum DeleteLimitOrder(const QString &, const QString &) override { return orbiton::SuccessResult; }
    CallingResultsEnum NewSLTPOrder(qint32, double, const QVariant &, const QVariant &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum UpdateSLTPOrder(qint32, double, const QVariant &, const QVariant &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum DeleteSLTPOrder(const QString &, const QString &) override { return orbiton::SuccessResult; }
    CallingResultsEnum CloseMarketOrder(const QString &, const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum AcceptOrder(qint32) override { return orbiton::SuccessResult; }
    CallingResultsEnum RejectOrder(qint32) override { return orbiton::SuccessResult; }

private:
    std::optional<COSymbol> found() const { return m_symbol; }
    double m_offset;
    COSymbol m_symbol;
    std::shared_ptr<kestro::CSymbol> m_model;
};

void largestDistance(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    const bool stop = state.range(1) != 0;
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    int made = 0;
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [&made](const platform::Runtime &) {
                          ++made;
                          return std::make_unique<ListedApi>(made % 50);
                      });
    CClientAPIManagers &clients = terminal.frmMain().Clients();
    ReportModel &rows = terminal.frmlimitorder().lvwConClients;
    for (int i = 1; i <= sessions; ++i) {
        auto session = clients.Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                   QStringLiteral("pw"), false, 1000 + i, QString());
        rows.add(QStringLiteral("C%1").arg(i), QString::number(1000 + i));
        if (i == 1) {
            terminal.state().TerminalSymbols.emplace();
            terminal.state().TerminalSymbols->Add(QStringLiteral("7"), *session->ClientAPIF().SymbolByID(7));
        }
    }
    for (auto _ : state) {
        const double distance =
            stop ? clients.Stop_Offset(ListedApi::SymbolId) : clients.Limit_Offset(ListedApi::SymbolId);
        benchmark::DoNotOptimize(distance);
    }
    state.SetComplexityN(sessions);
}

} // namespace

BENCHMARK(largestDistance)->ArgsProduct({{100, 500}, {0, 1}})->ArgNames({"sessions", "stop"});

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
