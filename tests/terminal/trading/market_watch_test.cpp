// The market watch: a double click chooses the row's symbol in the three symbol boxes, the
// list fills the window, and the header sorts the rows without changing their keys.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

using namespace marvane;

// Rows are keyed S plus the symbol id, with the name in column 0, bid and ask in columns 1 and 2,
// and a time in column 5. show lays the window out off screen before any geometry is read.
struct WatchFixture : testsupport::TradingFixture
{
    frmMW &watch() { return t->frmMW(); }
    void addRow(qint32 id, const QString &name, const QString &bid, const QString &ask)
    {
        // add returns the row's store position, which the setText calls then write to.
        const int row = watch().lvmw.add(QStringLiteral("S%1").arg(id), name);
        watch().lvmw.setText(row, 1, bid);
        watch().lvmw.setText(row, 2, ask);
        watch().lvmw.setText(row, 5, "10:15");
    }
    void show()
    {
        watch().setAttribute(Qt::WA_DontShowOnScreen);
        watch().show();
        watch().resize(600, 240);
        QApplication::processEvents();
    }
    QStringList items(QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }
};

// With no row selected, the double click only brings the market-order pane back and checks
// ShowNewPosition. The combos keep their items and choice, and no symbol reaches CloseSymbols.
TEST(MarketWatch, DoubleClickWithoutARowOnlyResetsAndShows)
{
    WatchFixture f;
    f.addRow(1, "EURUSD", "1.1", "1.2");
    frmMdiNew &window = f.t->mainWindow();
    window.MDIForm_Load();
    f.pane().setDisplayed(false);
    f.pane().cbsymbols.addItem("GBPUSD");
    f.t->frmlimitorder().EditFlag = true;

    f.watch().lvmw_DblClick();

    EXPECT_TRUE(f.pane().Displayed());
    EXPECT_TRUE(window.shell().GetAction(shellid::ShowNewPosition)->isChecked());
    EXPECT_EQ(f.items(f.pane().cbsymbols), QStringList{"GBPUSD"});
    EXPECT_EQ(f.pane().cbsymbols.currentText(), "GBPUSD");
    EXPECT_EQ(f.t->frmClosePos().CloseSymbols.count(), 0);
}

TEST(MarketWatch, DoubleClickChoosesTheSymbolInTheThreeBoxes)
{
    WatchFixture f;
    f.connectWithRows({71}, false);
    f.addRow(2, "GBPUSD", "1.3", "1.4");
    f.addRow(1, "EURUSD", "1.1", "1.2");
    for (QComboBox *box : {&f.pane().cbsymbols, &f.t->frmlimitorder().cblimitordersymbols})
        box->addItems({"EURUSD", "GBPUSD"});
    f.t->frmClosePos().CloseSymbols.addItem("USDJPY");
    f.pane().txtammount.setText("5");
    f.show();

    // Position 1 is the first row added, GBPUSD. The double click chooses it in both order combos
    // and appends it to CloseSymbols after USDJPY as the current item.
    f.watch().listView().selectPosition(1);
    f.watch().lvmw_DblClick();

    EXPECT_EQ(f.pane().cbsymbols.currentText(), "GBPUSD");
    EXPECT_EQ(f.t->frmlimitorder().cblimitordersymbols.currentText(), "GBPUSD");
    EXPECT_EQ(f.items(f.t->frmClosePos().CloseSymbols), (QStringList{"USDJPY", "GBPUSD"}));
    EXPECT_EQ(f.t->frmClosePos().CloseSymbols.currentText(), "GBPUSD");
    // The market-order pane ran its own choice of a symbol.
    EXPECT_EQ(f.pane().txtammount.text(), "");
}

TEST(MarketWatch, ListFillsTheWindowWithItsColumnPercents)
{
    WatchFixture f;
    f.show();
    f.watch().resize(800, 300);
    ReportView &list = f.watch().listView();
    // The list sits at the origin and takes the window's whole 800 × 300; column 0 gets 20 % and
    // columns 1 to 5 get 15 % each.
    EXPECT_EQ(list.geometry(), QRect(0, 0, 800, 300));
    const QHeaderView &header = *list.header();
    EXPECT_NEAR(header.sectionSize(0) / 800.0, 0.20, 0.01);
    for (int column = 1; column < 6; ++column)
        EXPECT_NEAR(header.sectionSize(column) / 800.0, 0.15, 0.01) << column;
}

TEST(MarketWatch, HeaderSortsByNameOrPriceAndKeysStay)
{
    WatchFixture f;
    f.addRow(1, "EURUSD", "1.10", "1.12");
    f.addRow(2, "AUDUSD", "0.7", "0.71");
    f.addRow(3, "USDJPY", "110.5", "110.6");
    f.show();
    ReportView &list = f.watch().listView();
    const auto shown = [&] {
        QStringList names;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            names << list.model()->index(r, 0).data().toString();
        return names;
    };
    // Column 0 sorts by name ascending; the first click on column 1 orders by bid ascending, and
    // the second reverses it.
    emit list.header()->sectionClicked(0);
    EXPECT_EQ(shown(), (QStringList{"AUDUSD", "EURUSD", "USDJPY"}));
    emit list.header()->sectionClicked(1);
    EXPECT_EQ(shown(), (QStringList{"AUDUSD", "EURUSD", "USDJPY"}));
    emit list.header()->sectionClicked(1);
    EXPECT_EQ(shown(), (QStringList{"USDJPY", "EURUSD", "AUDUSD"}));
    // A session writes by key, whatever the order shown.
    f.watch().lvmw.setText(f.watch().lvmw.position("S2"), 1, "0.69");
    EXPECT_EQ(f.watch().lvmw.text(2, 1), "0.69");
    list.selectPosition(3);
    EXPECT_EQ(list.selectedPosition(), 3);
}

// Bid colours on two rows and a batch run before the window is saved as an image.
TEST(MarketWatch, Gallery)
{
    WatchFixture f;
    f.addRow(1, "EURUSD", "1.10250", "1.10270");
    f.addRow(2, "GBPUSD", "1.27110", "1.27140");
    f.addRow(3, "USDJPY", "151.020", "151.040");
    ReportModel &rows = f.watch().lvmw;
    rows.setTextColor(1, 1, QColor(0, 160, 0)); // rose
    rows.setTextColor(2, 1, QColor(255, 0, 0)); // fell
    f.show();
    f.t->refresh().runBatch();
    EXPECT_FALSE(testsupport::saveToGallery(f.watch(), "market-watch").isEmpty());
}

} // namespace
