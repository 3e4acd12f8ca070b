// Pictures of a short trading day with the demo's own data, for a person to look at: the main
// window and each pane after logins, a market order for two accounts, an entry order and a
// requote, with the main window's layout checked at three screen sizes (a laptop's among them)
// and its separators dragged with the mouse. Offscreen under CTest; the same program under Xvfb
// with QT_QPA_PLATFORM=xcb draws through the real X platform into gallery/xcb/. Nothing here
// waits on window focus or activation: a bare X server has no window manager to grant them.

#include "terminal/app/dockable.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/layout_text.h"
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
#include "terminal/shell/theme.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/layout_lines.h"
#include "tests/terminal_e2e/demo_start.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <cmath>
#include <functional>
#include <optional>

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

// The rows the Accounts List and the Trade pane must show at least.
struct RowsWanted
{
    int accounts = 6;
    int trade = 5;
};

// What is wrong with the main window as it is drawn now, measured on its widgets: a client area
// left empty; a pane in view smaller than its controls, or than the rows it must show; a column
// caption cut in the accounts list; a Market Watch column narrower than its texts or out of view.
QStringList layoutFaults(frmMdiNew &window, RowsWanted wanted = {})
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
    rowsFault(shellid::AccountsPane, wanted.accounts);
    rowsFault(shellid::TradePane, wanted.trade);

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

// Where the panes in view are, by object name.
QMap<QString, QRect> placesInView(frmMdiNew &window)
{
    QMap<QString, QRect> places;
    for (DockingPane *pane : window.shell().dockable()->panes()) {
        if (!pane->visibleRegion().isEmpty())
            places.insert(pane->objectName(), pane->geometry());
    }
    return places;
}

// Chooses each tab of the two tab groups in turn, the way a click on the tab does, and returns
// what changed in the places of the other panes in view. Leaves the front tabs as they were.
QStringList movesOnTabChoice(frmMdiNew &window, const std::function<void()> &settle)
{
    QStringList moves;
    const auto groups = {QList<int>{shellid::EntryOrderPane, shellid::ClosePositionPane, shellid::NewPositionPane},
                         QList<int>{shellid::NetTradePane, shellid::JournalPane, shellid::PendingPane,
                                    shellid::TradePane}};
    for (const QList<int> &group : groups) {
        for (const int id : group) {
            DockingPane *chosen = window.shell().GetPane(id);
            const QMap<QString, QRect> before = placesInView(window);
            chosen->raise(); // what the tab bar does: the pane comes to the front of its group
            settle();
            const QMap<QString, QRect> after = placesInView(window);
            for (auto it = before.begin(); it != before.end(); ++it) {
                if (after.contains(it.key()) && after.value(it.key()) != it.value())
                    moves << QStringLiteral("%1 moved from %2,%3 %4x%5 to %6,%7 %8x%9 when %10 was chosen")
                                 .arg(it.key())
                                 .arg(it->x()).arg(it->y()).arg(it->width()).arg(it->height())
                                 .arg(after.value(it.key()).x()).arg(after.value(it.key()).y())
                                 .arg(after.value(it.key()).width()).arg(after.value(it.key()).height())
                                 .arg(chosen->windowTitle());
            }
        }
    }
    return moves;
}

// A drag with the left button from one point of the window to another, as the mouse makes it.
void drag(QWidget &window, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(window.mapToGlobal(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(window.mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QApplication::processEvents();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(window.mapToGlobal(to)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    QApplication::processEvents();
}

class TerminalScreenshots : public ::testing::Test
{
protected:
    TerminalScreenshots() : f(terminale2e::demoBrokerData(), false) {}

    bool startLikeTheDemo() { return startAt(f, {1280, 800}); }

    // The demo's start, as scripts/run starts it, and then the window at that size (the same
    // under every platform); true once every automatic login has ended.
    static bool startAt(TerminalBrokerFixture &fixture, QSize size)
    {
        const auto accounts = terminale2e::startTheDemo(fixture);
        if (!accounts)
            return false;
        // Maximised, or, with no window manager to do that, as large as the screen's room.
        QApplication::processEvents();
        frmMdiNew &window = fixture.t->mainWindow();
        const QScreen *screen = window.screen();
        const QSize frame = window.frameGeometry().size();
        EXPECT_TRUE(screen && frame == screen->availableGeometry().size()) << frame.width() << "x" << frame.height();
        window.setWindowState(Qt::WindowNoState);
        window.resize(size);
        if (!fixture.waitFor([&] { return terminale2e::demoLoginsEnded(fixture, *accounts); }))
            return false;
        // The next batch makes the login count in the status bar, which holds the bar at its own
        // height, shown or not: the room between the bars is the room of the rest of the day.
        refresh(fixture);
        return true;
    }

    static void refresh(TerminalBrokerFixture &fixture)
    {
        fixture.settle(100);
        fixture.t->refresh().runBatch();
        QApplication::processEvents();
    }
    void refresh() { refresh(f); }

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

    // The first window at the usual screen sizes, a laptop's among them: every pane readable,
    // nothing left empty, and choosing a tab moves no other pane (nor, back on the front tabs,
    // the panes of its own group).
    frmMdiNew &window = f.t->mainWindow();
    QStringList pictures, largeLayout;
    const struct
    {
        QSize size;
        RowsWanted rows;
    } screens[] = {{{1600, 1000}, {6, 5}}, {{1366, 768}, {4, 3}}, {{1100, 700}, {4, 3}}, {{1280, 800}, {6, 5}}};
    for (const auto &screen : screens) {
        window.resize(screen.size);
        refresh();
        const QString name = screen.size.width() == 1280 ? QStringLiteral("day-main-window")
                                                         : QStringLiteral("day-main-window-%1").arg(screen.size.width());
        pictures << testsupport::saveToGallery(window, name);
        QStringList faults = layoutFaults(window, screen.rows);
        const QMap<QString, QRect> front = placesInView(window);
        faults << movesOnTabChoice(window, [this] { refresh(); });
        if (front != placesInView(window))
            faults << QStringLiteral("the front tabs are not where they were");
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        if (largeLayout.isEmpty())
            largeLayout = window.shell().layoutLines();
    }
    // The entry-order pane in front at the large size: its controls and a few accounts in view.
    window.resize(1600, 1000);
    DockingPane &entryPane = *window.shell().GetPane(shellid::EntryOrderPane);
    entryPane.raise();
    refresh();
    pictures << testsupport::saveToGallery(window, QStringLiteral("day-main-window-1600-entry"));
    EXPECT_GE(rowsInView(*listOf(entryPane)), 4);
    EXPECT_TRUE(layoutFaults(window).isEmpty()) << layoutFaults(window).join(u'\n').toStdString();
    window.shell().GetPane(shellid::NewPositionPane)->raise();
    window.resize(1280, 800);
    refresh();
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

// A layout saved on one screen and opened on the same or another: saved at the exit, restored
// at the next start, and the window then takes the screen's size. In the room it was saved in
// the layout comes back exactly as it was, a pane dragged below its need included. In another
// room, or one the layout file does not tell (a line of the first version), the panes keep their
// shares of the room, whatever their arrangement, and each front pane gets at least what it
// needs to be used: New Position its Buy, Sell and Distribute buttons and three account rows,
// the Market Watch four symbols.
TEST_F(TerminalScreenshots, ALayoutSavedAtOneSizeOpensAtAnotherWithEveryFrontPaneUsable)
{
    ASSERT_TRUE(startLikeTheDemo());
    // The top row's share of the height the rows take: the Market Watch's height over its own,
    // the Accounts List's and the Trade group's.
    const auto topShare = [](frmMdiNew &window) {
        const int top = window.shell().GetPane(shellid::MarketWatchPane)->height();
        const int trade = window.shell().GetPane(shellid::TradePane)->height();
        return double(top) / (top + window.shell().GetPane(shellid::AccountsPane)->height() + trade);
    };
    QMap<int, QByteArray> savedAtWidth;
    QMap<int, double> topShareAtWidth;
    for (const QSize size : {QSize(1600, 1000), QSize(1366, 768)}) {
        f.t->mainWindow().resize(size);
        refresh();
        int cancel = 0;
        f.t->mainWindow().MDIForm_Unload(cancel);
        savedAtWidth.insert(size.width(), f.t.folder().read("manage/Interface.kst"));
        topShareAtWidth.insert(size.width(), topShare(f.t->mainWindow()));
    }

    // A start at that size on that layout file (none: the default layout), a change made by the
    // trader, and the exit: the file it writes and where the panes were.
    struct Exit
    {
        QByteArray file;
        QMap<QString, QRect> places;
    };
    const auto exitAfter = [](const QByteArray &file, QSize size, const std::function<void(frmMdiNew &)> &change) {
        TerminalBrokerFixture run(terminale2e::demoBrokerData(), false);
        if (!file.isEmpty())
            run.t.folder().write(QStringLiteral("manage/Interface.kst"), file);
        EXPECT_TRUE(startAt(run, size));
        refresh(run);
        frmMdiNew &window = run.t->mainWindow();
        change(window);
        refresh(run);
        int cancel = 0;
        window.MDIForm_Unload(cancel);
        return Exit{run.t.folder().read("manage/Interface.kst"), placesInView(window)};
    };
    // The separator under the Accounts List, or the one above it, dragged by that much.
    const auto dragAccountsEdge = [](bool lower, int by) {
        return [lower, by](frmMdiNew &window) {
            const DockingPane &below = *window.shell().GetPane(lower ? shellid::TradePane : shellid::AccountsPane);
            const QPoint from(below.geometry().center().x(), below.y() - 3);
            drag(window, from, from + QPoint(0, by));
        };
    };

    // The Accounts List dragged below what it needs (six rows) at 1366 x 768.
    const Exit small = exitAfter({}, {1366, 768}, dragAccountsEdge(true, -40));
    // The Market Watch's title bar dropped on New Position (a tab of the left group) at
    // 1366 x 768; then at 1600 x 1000 the separator under the top row dragged 150 px up.
    const Exit tabbed = exitAfter({}, {1366, 768}, [](frmMdiNew &window) {
        window.tabifyDockWidget(window.shell().GetPane(shellid::NewPositionPane),
                                window.shell().GetPane(shellid::MarketWatchPane));
    });
    const Exit tabbedRaised = exitAfter(tabbed.file, {1600, 1000}, dragAccountsEdge(false, -150));
    // The layout saved at 1600 x 1000 as the previous version wrote it: without its room.
    QList<QByteArray> firstVersion = savedAtWidth.value(1600).split('\n');
    const std::optional<DockingLayout> docking = decodeDockingState(QString::fromLatin1(firstVersion.value(0).trimmed()));
    ASSERT_TRUE(docking.has_value());
    firstVersion[0] = testsupport::firstVersionDockingLine(docking->state).toLatin1() + '\r';

    const struct
    {
        const char *name;
        QByteArray file;
        QSize to;
        RowsWanted rows;
        std::optional<double> savedShare; // the top row's share of the height, to be kept
        QMap<QString, QRect> asSaved;     // where the panes must be: exactly as they were
    } opens[] = {
        {"1600-to-1366", savedAtWidth.value(1600), {1366, 768}, {4, 3}, topShareAtWidth.value(1600), {}},
        {"1366-to-1600", savedAtWidth.value(1366), {1600, 1000}, {6, 5}, topShareAtWidth.value(1366), {}},
        {"1366-to-1280", savedAtWidth.value(1366), {1280, 800}, {6, 5}, topShareAtWidth.value(1366), {}},
        {"1366-dragged-to-1366", small.file, {1366, 768}, {}, std::nullopt, small.places},
        {"1366-tabbed-1600-raised-to-1366", tabbedRaised.file, {1366, 768}, {4, 3}, std::nullopt, {}},
        {"1600-first-version-to-1366", firstVersion.join('\n'), {1366, 768}, {4, 3}, std::nullopt, {}},
    };
    for (const auto &open : opens) {
        const QString name = QStringLiteral("day-main-window-%1").arg(QLatin1String(open.name));
        SCOPED_TRACE(name.toStdString());
        TerminalBrokerFixture opened(terminale2e::demoBrokerData(), false);
        opened.t.folder().write(QStringLiteral("manage/Interface.kst"), open.file);
        ASSERT_TRUE(startAt(opened, open.to));
        refresh(opened);
        frmMdiNew &window = opened.t->mainWindow();
        const QString picture = testsupport::saveToGallery(window, name);
        EXPECT_FALSE(picture.isEmpty());
        if (!open.asSaved.isEmpty()) {
            EXPECT_EQ(placesInView(window), open.asSaved);
            continue;
        }

        QStringList faults = layoutFaults(window, open.rows);
        if (open.savedShare) {
            // The difference in height is shared by the rows, not given to one of them.
            const double share = topShare(window);
            if (std::abs(share - *open.savedShare) > 0.1)
                faults << QStringLiteral("top row: %1 of the height, %2 when saved").arg(share).arg(*open.savedShare);
        }
        const auto rowsWanted = [&](int id, int rows) {
            const int shown = rowsInView(*listOf(*window.shell().GetPane(id)));
            if (shown < rows)
                faults << QStringLiteral("pane %1: %2 rows in view, %3 wanted").arg(id).arg(shown).arg(rows);
        };
        // Each of the two in front in turn, when they share a group.
        DockingPane &newPosition = *window.shell().GetPane(shellid::NewPositionPane);
        newPosition.raise();
        refresh(opened);
        const frmorder &market = opened.t->frmorder();
        for (const QPushButton *button : {&market.cmdbuy, &market.cmdsell, &market.cmddis}) {
            if (!newPosition.widget()->rect().contains(button->geometry()))
                faults << QStringLiteral("New Position: %1 out of view").arg(button->text());
        }
        rowsWanted(shellid::NewPositionPane, 3);
        DockingPane &watch = *window.shell().GetPane(shellid::MarketWatchPane);
        if (window.tabifiedDockWidgets(&watch).contains(&newPosition)) {
            watch.raise();
            refresh(opened);
            EXPECT_FALSE(testsupport::saveToGallery(window, name + QStringLiteral("-market-watch")).isEmpty());
        }
        rowsWanted(shellid::MarketWatchPane, 4);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(TerminalScreenshots, EachSeparatorMovesWithTheMouseAndTheMoveIsKept)
{
    ASSERT_TRUE(startLikeTheDemo());
    frmMdiNew &window = f.t->mainWindow();
    window.resize(1366, 768);
    refresh();
    // The entry-order pane chosen first, as on a trader's day: its window is in the left group
    // from then on.
    window.shell().GetPane(shellid::EntryOrderPane)->raise();
    refresh();
    window.shell().GetPane(shellid::NewPositionPane)->raise();
    refresh();

    DockingPane &watch = *window.shell().GetPane(shellid::MarketWatchPane);
    DockingPane &accounts = *window.shell().GetPane(shellid::AccountsPane);
    DockingPane &trade = *window.shell().GetPane(shellid::TradePane);
    const struct
    {
        const char *separator;
        std::function<QPoint()> point; // on the separator
        QPoint by;
        std::function<int()> measure; // what the drag changes by its length
    } drags[] = {
        {"between the left group and the Market Watch", [&] { return QPoint(watch.x() - 3, watch.geometry().center().y()); },
         {-40, 0}, [&] { return -watch.width(); }},
        {"under the top row, down", [&] { return QPoint(watch.geometry().center().x(), accounts.y() - 3); }, {0, 40},
         [&] { return watch.height(); }},
        {"under the top row, up", [&] { return QPoint(watch.geometry().center().x(), accounts.y() - 3); }, {0, -30},
         [&] { return watch.height(); }},
        {"between the Accounts List and Trade", [&] { return QPoint(trade.geometry().center().x(), trade.y() - 3); },
         {0, -30}, [&] { return -trade.height(); }},
        // A press near the top of the strip, well above the Accounts List's title bar, takes the
        // separator too: a narrow strip let a near miss take the title bar and move the pane.
        {"above the Accounts List, at the strip's far edge",
         [&] { return QPoint(watch.geometry().center().x(), accounts.y() - dockSeparatorExtent + 1); }, {0, 20},
         [&] { return watch.height(); }},
    };
    for (const auto &row : drags) {
        SCOPED_TRACE(row.separator);
        const int before = row.measure();
        const QPoint from = row.point();
        drag(window, from, from + row.by);
        refresh();
        EXPECT_NEAR(row.measure() - before, row.by.x() + row.by.y(), 1);
    }

    // The move is kept: the panes stay where the mouse left them when a tab is chosen, and the
    // layout saved at the exit brings them back after the default layout was put back.
    const QMap<QString, QRect> moved = placesInView(window);
    EXPECT_TRUE(movesOnTabChoice(window, [this] { refresh(); }).isEmpty());
    int cancel = 0;
    window.MDIForm_Unload(cancel);
    window.shell().dockable()->ResetInterface();
    refresh();
    ASSERT_NE(placesInView(window), moved);
    ASSERT_TRUE(window.shell().restoreLayoutLines(platform::readTextLines(frmMdiNew::layoutFileName())));
    refresh();
    EXPECT_EQ(placesInView(window), moved);
}

} // namespace
