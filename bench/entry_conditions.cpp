// One recomputation of the entry-order pane's price conditions with 500 logged-on sessions and
// 500 listed accounts: the visibility and the largest distances walk the rows once, each row
// reaching only its own account's sessions. The sessions' price events only mark the labels
// stale, so a wave of events costs one such recomputation.

#include "listed_api.h"
#include "widgets_main.h"
#include "platform/credential_protector.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/services.h"
#include "terminal/app/terminal.h"
#include "tests/support/terminal/session_probe.h"
#include "trading/model/client_param.h"
#include "trading/model/symbol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using benchsupport::ListedApi;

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

void BM_EntryConditions(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [](const platform::Runtime &) { return std::make_unique<ListedApi>(20); });
    std::shared_ptr<kestro::CSymbol> model;
    const orbiton::COSymbol symbol = makeSymbol(model);
    terminal.state().TerminalSymbols.emplace();
    terminal.state().TerminalSymbols->Add(QString::number(SymbolId), symbol);
    frmlimitorder &pane = terminal.frmlimitorder();
    const int sessions = int(state.range(0));
    for (int i = 0; i < sessions; ++i) {
        auto session = terminal.frmMain().Clients().Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                                        QStringLiteral("pw"), false, 1000 + i, QString());
        // Loaded, so that the account's distances are its session's.
        SessionProbe::setLoaded(*session);
        pane.Add(1000 + i, QString(), 0);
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

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
