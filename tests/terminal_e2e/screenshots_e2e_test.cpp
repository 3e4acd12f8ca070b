// Pictures of a short trading day with the demo's own data, for a person to look at: the main
// window and each pane after logins, a market order for two accounts, an entry order and a
// requote. Offscreen under CTest; the same program under Xvfb with QT_QPA_PLATFORM=xcb draws
// through the real X platform into gallery/xcb/. Nothing here waits on window focus or
// activation: a bare X server has no window manager to grant them.

#include "terminal/app/dockable.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_price_changed.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal_e2e/demo_start.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QMap>
#include <QScreen>
#include <QTreeView>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

// The list of a pane's window (the first one, depth first).
QTreeView *listOf(DockingPane &pane)
{
    return pane.widget() ? pane.widget()->findChild<QTreeView *>() : nullptr;
}

// How many whole rows the list's viewport holds.
int rowsInView(const QTreeView &list)
{
    const int row = list.model() && list.model()->rowCount() > 0
                        ? static_cast<const QAbstractItemView &>(list).sizeHintForRow(0)
                        : list.fontMetrics().height() + 4;
    return row > 0 ? list.viewport()->height() / row : 0;
}

// What is wrong with the main window as it is drawn now, measured on its widgets: a client area
// left empty; a pane in view smaller than its controls, or than the rows it must show; a column
// caption cut in the accounts list; a Market Watch column narrower than its texts or out of view.
QStringList layoutFaults(frmMdiNew &window)
{
    QStringList faults;
    constexpr int Margin = 8;
    if (const QWidget *centre = window.centralWidget();
        centre && centre->isVisible() && centre->width() > Margin && centre->height() > Margin)
        faults << QStringLiteral("empty centre %1x%2").arg(centre->width()).arg(centre->height());

    for (DockingPane *pane : window.shell().dockable()->panes()) {
        QWidget *content = pane->widget();
        if (!pane->isVisible() || pane->isFloating() || !content)
            continue;
        const QString name = pane->windowTitle();
        QSize need = content->layout() ? content->minimumSizeHint() : QSize(0, 0);
        for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !qobject_cast<QAbstractItemView *>(child))
                need = need.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
        }
        if (content->width() < need.width() || content->height() < need.height())
            faults << QStringLiteral("%1: %2x%3 for controls of %4x%5")
                          .arg(name)
                          .arg(content->width())
                          .arg(content->height())
                          .arg(need.width())
                          .arg(need.height());
    }

    const auto rowsFault = [&](int id, int rows) {
        DockingPane *pane = window.shell().GetPane(id);
        QTreeView *list = pane ? listOf(*pane) : nullptr;
        if (!list || rowsInView(*list) < rows)
            faults << QStringLiteral("pane %1: %2 rows in view, %3 wanted").arg(id).arg(list ? rowsInView(*list) : 0).arg(rows);
    };
    rowsFault(shellid::AccountsPane, 6);
    rowsFault(shellid::TradePane, 5);

    if (QTreeView *accounts = listOf(*window.shell().GetPane(shellid::AccountsPane))) {
        const QHeaderView *header = accounts->header();
        for (int column = 0; column < header->count(); ++column) {
            const QString caption = accounts->model()->headerData(column, Qt::Horizontal).toString();
            if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(caption) + 8)
                faults << QStringLiteral("accounts list: caption \"%1\" cut (%2 px)").arg(caption).arg(header->sectionSize(column));
        }
    }
    if (QTreeView *watch = listOf(*window.shell().GetPane(shellid::MarketWatchPane))) {
        const QHeaderView *header = watch->header();
        for (int column = 0; column < header->count(); ++column) {
            const int shown = header->sectionSize(column);
            const int texts = static_cast<const QAbstractItemView *>(watch)->sizeHintForColumn(column);
            if (shown < texts)
                faults << QStringLiteral("market watch: column %1 %2 px for texts of %3").arg(column).arg(shown).arg(texts);
            if (header->sectionViewportPosition(column) + shown > watch->viewport()->width())
                faults << QStringLiteral("market watch: column %1 out of view").arg(column);
        }
    }
    return faults;
}

// The row of a pane's account list whose Account cell is that account; 0 when none is.
int accountRow(const ReportModel &rows, qint32 account)
{
    for (int row = 1; row <= rows.count(); ++row)
        if (rows.text(row) == QString::number(account))
            return row;
    return 0;
}

// Checks exactly these accounts of a pane's account list.
void checkOnly(ReportModel &rows, std::initializer_list<qint32> accounts)
{
    for (int row = 1; row <= rows.count(); ++row)
        rows.setChecked(row, false);
    for (const qint32 account : accounts) {
        const int row = accountRow(rows, account);
        ASSERT_NE(row, 0) << account;
        rows.setChecked(row, true);
    }
}

class TerminalScreenshots : public ::testing::Test
{
protected:
    TerminalScreenshots() : f(terminale2e::demoBrokerData(), false) {}

    // The demo's start, as scripts/run starts it; true once every automatic login has ended.
    bool startLikeTheDemo()
    {
        const auto accounts = terminale2e::startTheDemo(f);
        if (!accounts)
            return false;
        // Maximised, or, with no window manager to do that, as large as the screen's room.
        QApplication::processEvents();
        const QScreen *screen = f.t->mainWindow().screen();
        const QSize frame = f.t->mainWindow().frameGeometry().size();
        EXPECT_TRUE(screen && frame == screen->availableGeometry().size()) << frame.width() << "x" << frame.height();
        // A fixed size, the same under every platform.
        f.t->mainWindow().setWindowState(Qt::WindowNoState);
        f.t->mainWindow().resize(1280, 800);
        return f.waitFor([&] { return terminale2e::demoLoginsEnded(f, *accounts); });
    }

    void refresh()
    {
        f.settle(100);
        f.t->refresh().runBatch();
        QApplication::processEvents();
    }

    // The pane taken out of the main window at a size that shows its rows, then drawn (docked,
    // some panes are only a strip or a tab behind another).
    QString paneShot(int paneId, const QString &name, QSize size)
    {
        DockingPane *pane = f.t->mainWindow().shell().GetPane(paneId);
        EXPECT_TRUE(pane) << name.toStdString();
        if (!pane)
            return {};
        pane->Select();
        pane->setFloating(true);
        pane->resize(size);
        refresh();
        return testsupport::saveToGallery(*pane, name);
    }

    TerminalBrokerFixture f;
};

TEST_F(TerminalScreenshots, ADayWithTheDemosDataDrawsEveryPane)
{
    ASSERT_TRUE(startLikeTheDemo());
    ReportModel &trades = f.t->frmTrade().lvwOpenPos;
    ReportModel &pending = f.t->frmPending().lvwPending;
    ASSERT_TRUE(f.waitFor([&] { return trades.count() > 0 && pending.count() > 0; }));

    // A market order: 2 lots of EURUSD in equal parts for anna and ben.
    frmorder &market = f.t->frmorder();
    SelectComboItem(market.cbsymbols, "EURUSD");
    market.txtammount.setText("2");
    market.CBdis.setCurrentIndex(0);
    checkOnly(market.lvwConClients, {1001, 2001});
    market.cmddis_Click();
    const int tradesBefore = trades.count();
    market.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return trades.count() == tradesBefore + 2 && market.isEnabled(); }));

    // An entry order: a Buy Limit of 1 lot of EURUSD well below the market, for the same two.
    frmlimitorder &entry = f.t->frmlimitorder();
    entry.cblimiordertype.setCurrentIndex(0);
    emit entry.cblimiordertype.activated(0);
    SelectComboItem(entry.cblimitordersymbols, "EURUSD");
    entry.txtlimitorderammount.setText("1");
    entry.txtatprice.setText("1.0500");
    entry.CBlimitorderdis.setCurrentIndex(0);
    checkOnly(entry.lvwConClients, {1001, 2001});
    entry.cmdlimiorderdis_Click();
    entry.cmdsubmitlimiorder_Click();
    const auto answered = [&](qint32 account) {
        const int row = accountRow(entry.lvwConClients, account);
        return row != 0 && !entry.lvwConClients.text(row, frmlimitorder::ResultColumn).isEmpty();
    };
    ASSERT_TRUE(f.waitFor([&] { return answered(1001) && answered(2001); }));

    // A requote: GOLD above 5 lots, for anna alone; the countdown window stays open.
    SelectComboItem(market.cbsymbols, "GOLD");
    market.txtammount.setText("6");
    market.CBdis.setCurrentIndex(0);
    checkOnly(market.lvwConClients, {1001});
    market.cmddis_Click();
    market.cmdbuy_Click();
    const auto anna = f.clients().Item(1);
    ASSERT_TRUE(f.waitFor([&] { return anna->hasPriceChanged() && anna->PriceChanged().isVisible(); }));

    // The close grid of EURUSD, where the new positions are.
    frmClosePos &close = f.t->frmClosePos();
    SelectComboItem(close.CloseSymbols, "EURUSD");
    close.CloseSymbols_Click();
    ASSERT_GT(close.MSH.Rows(), 2);

    // The first window at the two usual screen sizes: every pane readable, nothing left empty.
    frmMdiNew &window = f.t->mainWindow();
    QStringList pictures, largeLayout;
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        window.resize(size);
        refresh();
        const QString name = size.width() == 1280 ? QStringLiteral("day-main-window")
                                                  : QStringLiteral("day-main-window-%1").arg(size.width());
        pictures << testsupport::saveToGallery(window, name);
        const QStringList faults = layoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        if (largeLayout.isEmpty())
            largeLayout = window.shell().layoutLines();
    }
    // The larger window's layout restored into the smaller one: the same arrangement, inside it.
    QMap<QString, Qt::DockWidgetArea> areas;
    for (DockingPane *pane : window.shell().dockable()->panes())
        areas.insert(pane->objectName(), window.dockWidgetArea(pane));
    ASSERT_TRUE(window.shell().restoreLayoutLines(largeLayout));
    refresh();
    for (DockingPane *pane : window.shell().dockable()->panes()) {
        EXPECT_EQ(window.dockWidgetArea(pane), areas.value(pane->objectName())) << pane->objectName().toStdString();
        if (!pane->visibleRegion().isEmpty()) {
            EXPECT_TRUE(window.rect().contains(pane->geometry())) << pane->objectName().toStdString();
        }
    }
    const struct
    {
        int id;
        const char *name;
        QSize size;
    } panes[] = {
        {shellid::AccountsPane, "day-accounts-list", {1200, 300}},
        {shellid::MarketWatchPane, "day-market-watch", {560, 320}},
        {shellid::NewPositionPane, "day-new-position", {480, 420}},
        {shellid::EntryOrderPane, "day-new-entry-order", {560, 480}},
        {shellid::ClosePositionPane, "day-close-position", {600, 360}},
        {shellid::TradePane, "day-trade", {1200, 320}},
        {shellid::NetTradePane, "day-net-trade", {1100, 320}},
        {shellid::JournalPane, "day-journal", {1000, 320}},
        {shellid::PendingPane, "day-pending-order", {1100, 260}},
    };
    for (const auto &pane : panes)
        pictures << paneShot(pane.id, pane.name, pane.size);
    pictures << testsupport::saveToGallery(anna->PriceChanged(), "day-requote");

    for (const QString &path : pictures) {
        ASSERT_FALSE(path.isEmpty());
        const QImage picture(path);
        EXPECT_GT(picture.width(), 150) << path.toStdString();
        EXPECT_GT(picture.height(), 80) << path.toStdString();
    }
}

} // namespace
