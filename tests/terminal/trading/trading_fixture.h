#pragma once
// A terminal with logged-on fake sessions for the order panes' and the sessions' tests: each
// account's accounts-list row reads "Connected", its figures are scripted, and the symbols it
// sees are in its API object and in the terminal's symbol list.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"

#include <QStringList>

namespace testsupport {

struct TradingFixture
{
    TestTerminal t;

    ~TradingFixture() { closeMessages(); }

    marvane::CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    marvane::ReportModel &accounts() { return t->frmMain().lvwClients; }
    marvane::frmorder &pane() { return t->frmorder(); }
    marvane::ReportModel &rows() { return t->frmorder().lvwConClients; }

    static FakeClientApi &fakeOf(marvane::CClientAPIManager &session)
    {
        return dynamic_cast<FakeClientApi &>(session.ClientAPIF());
    }

    // A logged-on session of the account, its load answered, that sees these symbols (ids from 1
    // in list order), with its accounts-list row "Connected".
    marvane::CClientAPIManagers::Session connect(qint32 account, double equity = 100, double freeMargin = 100,
                                                 const QStringList &symbols = {"EURUSD"})
    {
        auto session = clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(account), "pw", false, account, "");
        FakeClientApi &api = fakeOf(*session);
        api.logedOn = true;
        marvane::SessionProbe::setLoaded(*session);
        api.summaries[account] = FakeClientApi::Summary{equity, 0, 0, equity, 0, 0, freeMargin};
        for (int i = 0; i < symbols.size(); ++i) {
            const qint32 id = qint32(i + 1);
            const auto symbol = api.addSymbol(id, symbols[i], 1.1 + i, 1.2 + i);
            auto &all = t->state().TerminalSymbols;
            if (!all)
                all.emplace();
            all->Add(QString::number(id), symbol);
        }
        const int row = accounts().position(QStringLiteral("C%1").arg(session->key()));
        accounts().setText(row, 2, QStringLiteral("Connected"));
        return session;
    }

    // Sessions and market-order rows for these accounts; the rows are checked when asked.
    void connectWithRows(std::initializer_list<qint32> numbers, bool checked = true)
    {
        for (qint32 account : numbers) {
            connect(account);
            pane().Add(account, QString(), 0);
            rows().setChecked(rows().count(), checked);
        }
    }

    QStringList column(int column)
    {
        QStringList cells;
        for (int row = 1; row <= rows().count(); ++row)
            cells << rows().text(row, column);
        return cells;
    }
    QList<bool> checks()
    {
        QList<bool> states;
        for (int row = 1; row <= rows().count(); ++row)
            states << rows().checked(row);
        return states;
    }
};

} // namespace testsupport
