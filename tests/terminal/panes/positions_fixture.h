#pragma once
// A terminal with account sessions on scripted API objects, and the Trade, Net Trade and
// pending lists they fill: the common ground of the position panes' tests.

#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>
#include <QImage>

namespace positions {

using namespace marvane;
using testsupport::FakeClientApi;

inline FakeClientApi &fakeOf(CClientAPIManager &session) { return dynamic_cast<FakeClientApi &>(session.ClientAPIF()); }

inline OpenPositionFigures figures(qint32 ticket, kestro::OperationTypeEnum side, double lots, qint32 symbolId,
                                   const QString &symbol, const QString &openPrice, double comm = 0,
                                   double interest = 0, double profit = 0)
{
    OpenPositionFigures f;
    f.ticket = ticket;
    f.side = side;
    f.lots = lots;
    f.symbolId = symbolId;
    f.symbolName = symbol;
    f.posTime = QStringLiteral("02/03/2026 10:15:30");
    f.openPriceText = openPrice;
    f.closePriceText = openPrice;
    f.commission = comm;
    f.interest = interest;
    f.profit = profit;
    return f;
}

// The message windows on screen, newest last; closes them when asked. A refusal's message waits
// for the end of what the terminal is handling: it is shown first.
inline QStringList shownMessages(bool close = true)
{
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<frmMsgBox *>(w); box && box->isVisible()) {
            texts << box->lblMsg().text();
            if (close)
                box->close();
        }
    }
    return texts;
}

// Renders a pane at a docked pane's size into the gallery; the picture's width, 0 when none.
inline int renderPane(QWidget &pane, QSize size, const QString &name)
{
    pane.setAttribute(Qt::WA_DontShowOnScreen);
    pane.show();
    pane.resize(size);
    const QString path = testsupport::saveToGallery(pane, name);
    pane.hide();
    return path.isEmpty() ? 0 : QImage(path).width();
}

struct Fixture
{
    testsupport::TestTerminal t;

    Fixture() { shownMessages(); } // windows that earlier tests left open

    CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    frmTrade &trade() { return t->frmTrade(); }
    ReportModel &rows() { return t->frmTrade().lvwOpenPos; }
    ReportModel &net() { return t->frmNetTrade().lvwNetPos; }
    ReportModel &pending() { return t->frmPending().lvwPending; }
    CNetPos &netPos() { return t->NetPos(); }
    testsupport::ApiCallLog &calls() { return t.apis().log(); }

    // A session of the account (user "u" & account) knowing EURUSD (12) and GBPUSD (13).
    CClientAPIManager &session(qint32 account, bool withSymbols = true)
    {
        auto s = clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(account), "pw", false, account, "");
        if (withSymbols) {
            fakeOf(*s).addSymbol(12, "EURUSD", 1.2001, 1.2003);
            fakeOf(*s).addSymbol(13, "GBPUSD", 1.3001, 1.3004);
        }
        return *s;
    }
    // A session as above, logged on with its load answered: requests for its account go through it.
    CClientAPIManager &trading(qint32 account, bool withSymbols = true)
    {
        CClientAPIManager &s = session(account, withSymbols);
        fakeOf(s).logedOn = true;
        SessionProbe::setLoaded(s);
        return s;
    }
    void add(qint32 ticket, kestro::OperationTypeEnum side, double lots, qint32 account, const QString &openPrice,
             double comm = 0, double interest = 0, double profit = 0, qint32 symbolId = 12)
    {
        const QString name = symbolId == 12 ? "EURUSD" : symbolId == 13 ? "GBPUSD" : "XAUUSD";
        trade().AddPosition(figures(ticket, side, lots, symbolId, name, openPrice, comm, interest, profit), account);
    }
    // The net row of symbol 12 (EURUSD), that side and account (-1: the total); 0 when none.
    int netRow(qint32 side, qint32 account, qint32 symbolId = 12) { return netPos().NetPositionListItem(symbolId, side, account); }
    QString netCell(qint32 side, qint32 account, int column, qint32 symbolId = 12)
    {
        const int row = netRow(side, account, symbolId);
        return row ? net().text(row, column) : QStringLiteral("<no row>");
    }
    QStringList tradeKeys()
    {
        QStringList keys;
        for (int row = 1; row <= rows().count(); ++row)
            keys << rows().key(row);
        return keys;
    }
    // Six positions of three accounts in two symbols, for the pictures.
    void sixPositions()
    {
        for (const qint32 account : {1001, 1002, 1003})
            session(account);
        add(70, kestro::BuyType, 1.5, 1001, "1.2000", -3, 0, 1250.5);
        add(71, kestro::SellType, 0.5, 1001, "1.3010", -1, 0, -40.25, 13);
        add(72, kestro::BuyType, 2, 1002, "1.2020", -4, 1.5, 300);
        add(73, kestro::SellType, 1, 1002, "1.2050", -2, 0, 90);
        add(74, kestro::BuyType, 0.3, 1003, "1.3000", 0, 0, 12.8, 13);
        add(75, kestro::SellType, 3, 1003, "1.2100", -6, -0.75, -2210.4);
    }
    // A stop-loss/take-profit row of the pending list for a position.
    void pendingSlTp(qint32 order, qint32 ticket, const QString &sl, const QString &tp)
    {
        const int row = pending().add(QStringLiteral("P%1").arg(order), QString::number(order));
        pending().setText(row, 2, "Buy(Manage)");
        pending().setText(row, 6, sl);
        pending().setText(row, 7, tp);
        pending().setTag(row, QString::number(ticket));
    }
};

} // namespace positions
