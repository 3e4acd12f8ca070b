// One recomputation of the entry-order pane's price conditions with 500 logged-on sessions and
// 500 listed accounts: the visibility and the largest distances walk the rows once, each row
// reaching only its own account's sessions. The sessions' price events only mark the labels
// stale, so a wave of events costs one such recomputation.

#include "platform/credential_protector.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/pane_edits.h"
#include "terminal/shell/services.h"
#include "terminal/shell/terminal.h"
#include "trading/model/client_param.h"
#include "trading/model/symbol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;

constexpr qint32 SymbolId = 7;

orbiton::COSymbol makeSymbol(std::shared_ptr<kestro::CSymbol> &model)
{
    model = std::make_shared<kestro::CSymbol>();
    model->setID(SymbolId);
    model->setName(QStringLiteral("EURUSD"));
    model->setPipLocation(-4);
    model->setBid(1.2498);
    model->setAsk(1.25);
    auto param = std::make_shared<kestro::CClientParamCl>();
    param->setSymbol(model);
    param->setParent(param);
    orbiton::COSymbol view;
    view.setSymbolParam(param);
    return view;
}

// A logged-on API object that sees EURUSD, with limit and stop distances of 10 and 20 pips.
class ListedApi final : public ClientApi
{
public:
    ListedApi() { m_symbol = makeSymbol(m_model); }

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
    std::optional<COSymbol> SymbolByIndex(qint16 i) const override { return found(i == 1); }
    std::optional<COSymbol> SymbolByID(qint32 id) const override { return found(id == SymbolId); }
    std::optional<COSymbol> SymbolByName(const QString &name) const override
    {
        return found(name == QLatin1String("EURUSD"));
    }
    qint32 OpenPositionsCount() const override { return 0; }
    std::optional<COOpenPosition> OpenPositionByIndex(qint16) const override { return std::nullopt; }
    std::optional<COOpenPosition> OpenPositionByTicket(qint32) const override { return std::nullopt; }
    qint32 OrdersCount() const override { return 0; }
    std::optional<COOrder> OrderByIndex(qint16) const override { return std::nullopt; }
    std::optional<COOrder> OrderByID(qint32) const override { return std::nullopt; }
    double GMTOffset() const override { return 0; }
    double ServerGMTOffset() const override { return 0; }
    double LimitOffset(qint32) const override { return 10; }
    double StopOffset(qint32) const override { return 20; }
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
    std::optional<COSymbol> found(bool yes) const { return yes ? std::optional<COSymbol>(m_symbol) : std::nullopt; }
    std::shared_ptr<kestro::CSymbol> m_model;
    COSymbol m_symbol;
};

void BM_EntryConditions(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [](const platform::Runtime &) { return std::make_unique<ListedApi>(); });
    std::shared_ptr<kestro::CSymbol> model;
    const orbiton::COSymbol symbol = makeSymbol(model);
    terminal.state().TerminalSymbols.emplace();
    terminal.state().TerminalSymbols->Add(QString::number(SymbolId), symbol);
    frmlimitorder &pane = terminal.frmlimitorder();
    const int sessions = int(state.range(0));
    for (int i = 0; i < sessions; ++i) {
        auto session = terminal.frmMain().Clients().Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                                        QStringLiteral("pw"), false, 1000 + i, QString());
        pane.Add(1000 + i, session->key(), QString(), 0);
    }
    pane.cblimitordersymbols.addItem(QStringLiteral("EURUSD"));
    SelectComboItem(pane.cblimitordersymbols, QStringLiteral("EURUSD"));
    for (auto _ : state) {
        model->setAsk(model->Ask() == 1.25 ? 1.2501 : 1.25);
        pane.refreshConditions();
        benchmark::DoNotOptimize(pane.lblpricecondition.text());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntryConditions)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
