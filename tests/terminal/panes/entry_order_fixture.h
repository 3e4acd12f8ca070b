/*
 * Builds a test terminal whose entry-order pane lists fake sessions and whose symbol list holds
 * one EURUSD symbol, so tests can drive the pane and read its rows. The constructor sets up a
 * shared symbol model with id 7 and pip location -4 and registers it in the terminal's symbol
 * list. It also fills the pane's symbol combo with EURUSD and GBPUSD. addAccounts must run before
 * any test reads rows by account: it creates logged-on, loaded sessions and lists each account in
 * the pane. The order and position helpers reuse the same symbol model, so setPrices moves every
 * price the pane reads.
 */
#pragma once
// A terminal with logged-on fake sessions listed in the entry-order pane, and the symbol
// EURUSD (id 7, four decimals) in the terminal's symbol list, whose prices a test moves.

#include "client_api/facade/o_symbol.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"
#include "tests/terminal/panes/entry_order_probe.h"
#include "trading/model/client_param.h"
#include "trading/model/orders.h"
#include "trading/model/symbol.h"

#include <QApplication>

#include <memory>

namespace entrytest {

using testsupport::FakeClientApi;

// dynamic_cast on a reference throws std::bad_cast when the session's API is not a FakeClientApi,
// so a wrongly wired test fails at once instead of writing through the wrong type.
inline FakeClientApi &fakeOf(marvane::CClientAPIManager &session)
{
    return dynamic_cast<FakeClientApi &>(session.ClientAPIF());
}

// The message windows open now, as "title: text", closed again so they do not outlive the test.
inline QStringList takeMessages()
{
    // A refusal's message waits for the end of what the terminal is handling.
    QCoreApplication::sendPostedEvents();
    // Only visible message boxes count; hidden ones left from earlier work are skipped.
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<marvane::frmMsgBox *>(w); box && box->isVisible()) {
            // The "title: text" form is what the tests compare against, as in "Alert: Invalid
            // Price".
            texts << box->windowTitle() + ": " + box->lblMsg().text();
            box->close();
        }
    // Runs pending deferred deletions so any box that deletes itself on close is gone before the
    // next call scans the top-level widgets again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

// One account for addAccounts; tests pass {11, 0} to give an equity of 0, or false as the fourth
// field to leave the session without EURUSD.
struct Account
{
    qint32 number = 0;
    double equity = 1000;
    double effMargin = 1000;
    bool seesSymbol = true;
};

class EntryFixture
{
public:
    // This number is the symbol id that new-order requests carry for sessions that know EURUSD.
    static constexpr qint32 SymbolId = 7;

    EntryFixture()
    {
        symbolModel->setID(SymbolId);
        symbolModel->setName(QStringLiteral("EURUSD"));
        // Pip location -4 gives pips of 0.0001, so the 10- and 20-pip distances set in addAccounts
        // are 0.0010 and 0.0020 in price.
        symbolModel->setPipLocation(-4);
        // These are the same prices the fake sessions are given, so both start out agreeing.
        setPrices(1.2498, 1.25);
        auto param = std::make_shared<kestro::CClientParamCl>();
        param->setSymbol(symbolModel);
        param->setParent(param);
        symbol.setSymbolParam(param);
        // The terminal's symbol list is optional; a test resets it to see the pane act without
        // one.
        t->state().TerminalSymbols.emplace();
        t->state().TerminalSymbols->Add(QString::number(SymbolId), symbol);
        // One lot decimal: an amount of 0.05 is sent as 0 by the update path.
        t->state().LotDecimals = QStringLiteral("1");
        t->state().TerminalGMTOffset = 0; // server times show as they are
        t->state().TerminalServerGMTOffset = 0;
        pane().cblimitordersymbols.addItem(QStringLiteral("EURUSD"));
        // Choosing GBPUSD leaves the pane's CurrentSymbol empty, because it is not in the
        // terminal's symbol list.
        pane().cblimitordersymbols.addItem(QStringLiteral("GBPUSD")); // in no account's list
    }

    marvane::frmlimitorder &pane() { return t->frmlimitorder(); }
    marvane::CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    // Rows are numbered from 1 and keyed "C" & account number. Column 0 holds the number, column 1
    // the amount and column 2 the Result.
    marvane::ReportModel &rows() { return pane().lvwConClients; }

    // Logged-on sessions with their loads answered and "Connected" accounts-list rows, listed
    // in the pane in this order, with limit distance 10 and stop distance 20 pips on EURUSD.
    void addAccounts(std::initializer_list<Account> accounts)
    {
        for (const Account &a : accounts) {
            // Each account gets one session with user name "u" & number. Sessions are numbered in
            // the order added, and that number prefixes each logged request.
            auto session = clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(a.number), "pw", false,
                                         a.number, "");
            FakeClientApi &api = fakeOf(*session);
            api.logedOn = true;
            marvane::SessionProbe::setLoaded(*session);
            if (a.seesSymbol)
                api.addSymbol(SymbolId, QStringLiteral("EURUSD"), 1.2498, 1.25, 4);
            // With pips of 0.0001 a Buy Limit at ask 1.25 must be below 1.25 − 0.0010 = 1.249.
            api.limitOffsets[SymbolId] = 10;
            api.stopOffsets[SymbolId] = 20;
            api.summaries[a.number].equity = a.equity;
            api.summaries[a.number].effMargin = a.effMargin;
            marvane::ReportModel &list = t->frmMain().lvwClients;
            // Column 2 of the main accounts list, keyed "C" & session key, is set to "Connected".
            // A pane row with no such session is reported as not connected on Submit.
            list.setText(list.position(QStringLiteral("C%1").arg(session->key())), 2, QStringLiteral("Connected"));
            // The row starts with an empty amount and no Result.
            pane().Add(a.number, QString(), 0);
        }
    }
    FakeClientApi &api(qint32 account)
    {
        // Takes the first session listed for the account.
        return fakeOf(*clients().SessionsOf(account).front());
    }

    // Writes the shared model, which the registered symbol and every order built below hold. The
    // fake sessions' own prices stay as addAccounts set them.
    void setPrices(double bid, double ask)
    {
        symbolModel->setBid(bid);
        symbolModel->setAsk(ask);
    }
    void chooseSymbol(const QString &name) { marvane::SelectComboItem(pane().cblimitordersymbols, name); }
    // setCurrentIndex alone does not emit activated, so the fixture emits it to run the pane's
    // handler as a user's choice would.
    void chooseType(int index)
    {
        pane().cblimiordertype.setCurrentIndex(index);
        emit pane().cblimiordertype.activated(index);
    }
    // Compares column 0 with the account number; 0 means the account is not listed, since real
    // rows start at 1.
    int row(qint32 account)
    {
        for (int r = 1; r <= rows().count(); ++r)
            if (rows().text(r) == QString::number(account))
                return r;
        return 0;
    }
    void check(std::initializer_list<qint32> accounts)
    {
        for (qint32 a : accounts)
            rows().setChecked(row(a), true);
    }
    QString amount(qint32 account) { return rows().text(row(account), 1); }
    QString result(qint32 account) { return rows().text(row(account), 2); }
    // The six condition labels, in the pane's order.
    QStringList labels()
    {
        marvane::frmlimitorder &p = pane();
        // The fixed order is condition, price, S/L operator, S/L hint, T/P operator and T/P hint,
        // which the tests' expected lists follow.
        return {p.lblcondition.text(), p.lblpricecondition.text(), p.lblslcondition.text(),
                p.lblslchanged.text(), p.lbltpcondition.text(),    p.lbltpchanged.text()};
    }

    // A pending order of EURUSD as the API shows it; prices of 0 are none.
    orbiton::COOrder order(qint32 id, kestro::OrdersTypeEnum type, kestro::OperationTypeEnum side, double lots,
                           double price, double sl = 0, double tp = 0, qint32 ticket = 0,
                           const QString &time = QStringLiteral("02/03/2026 10:15:00"))
    {
        // Every order gets its own client parameter, but over the shared symbol model, so its
        // symbol prices move with setPrices.
        auto model = std::make_shared<kestro::COrder>();
        model->setOrderId(id);
        model->setOrderType(type);
        model->setOperationType(side);
        model->setLots(lots);
        auto param = std::make_shared<kestro::CClientParamCl>();
        param->setSymbol(symbolModel);
        param->setParent(param);
        model->setSymbolParam(param);
        model->setLimitPrice(price);
        model->setSlPrice(sl);
        model->setTpPrice(tp);
        // The ticket is stored as the IoID; the tests use it as the position an S/L-T/P order
        // manages.
        model->setIoID(ticket);
        model->setOrderTime(time);
        orbiton::COOrder view;
        view.setOrder(model);
        return view;
    }
    // An open-positions row as the Trade pane writes it ("T" & ticket).
    int addPosition(qint32 ticket, qint32 account, const QString &side, const QString &lots, const QString &price,
                    const QString &sl = {}, const QString &tp = {})
    {
        marvane::ReportModel &positions = t->frmTrade().lvwOpenPos;
        // The row is keyed "T" & ticket. Its columns are 1 account, 3 side, 4 lots, 5 symbol, 6
        // price, 8 S/L and 9 T/P. The returned row number is what the pane's position mode takes.
        const int row = positions.add(QStringLiteral("T%1").arg(ticket), QString::number(ticket));
        positions.setText(row, 1, QString::number(account));
        positions.setText(row, 3, side);
        positions.setText(row, 4, lots);
        positions.setText(row, 5, QStringLiteral("EURUSD"));
        positions.setText(row, 6, price);
        positions.setText(row, 8, sl);
        positions.setText(row, 9, tp);
        return row;
    }

    testsupport::TestTerminal t;
    // A single model shared by the terminal's symbol and by built orders; moving it is how a test
    // changes prices.
    std::shared_ptr<kestro::CSymbol> symbolModel = std::make_shared<kestro::CSymbol>();
    // The registered symbol, also passed to the fake sessions' price events.
    orbiton::COSymbol symbol;
};

} // namespace entrytest
