// Pictures of the entry-order pane and the pending-orders pane with content.

#include "tests/support/terminal/gallery.h"
#include "tests/terminal/panes/entry_order_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

// Shows the widget off-screen, saves its picture to the gallery, and checks that a file of more
// than 100 by 100 pixels was written.
void expectPicture(QWidget &w, const QString &name)
{
    // Lets show() lay out and paint the widget without putting a window on the screen.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    w.resize(520, 420); // the room the left group gives the pane by default
    const QString path = testsupport::saveToGallery(w, name);
    // Hidden before the assertions, so an ASSERT that returns early still leaves the widget
    // hidden.
    w.hide();
    ASSERT_FALSE(path.isEmpty()) << name.toStdString();
    const QImage picture(path);
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 100);
}

TEST(EntryGallery, NewEntryOrderDistributedOverThreeAccounts)
{
    EntryFixture f;
    // Equities of 1000, 3000 and 4000 under the equity ratio (index 2) split the 2 lots as 0.25,
    // 0.75 and 1 before rounding.
    f.addAccounts({{70112, 1000}, {70113, 3000}, {70114, 4000}});
    f.chooseSymbol("EURUSD");
    f.chooseType(0);
    frmlimitorder &p = f.pane();
    p.txtlimitorderammount.setText("2");
    p.txtatprice.setText("1.2450");
    p.txtsl.setText("1.2400");
    p.txttp.setText("1.2600");
    p.chkAllClients.setChecked(true);
    p.CBlimitorderdis.setCurrentIndex(2);
    p.cmdlimiorderdis_Click();
    expectPicture(p, "entry-order-pane");
}

} // namespace

namespace {

// Fills the pending list with a limit buy, a sell stop, an S/L-T/P order on position 90017, and
// two rows added directly with the "OP" and "CP" texts.
TEST(EntryGallery, PendingOrdersOfEveryKind)
{
    EntryFixture f;
    frmPending &pending = f.t->frmPending();
    f.addPosition(90017, 70112, "Buy", "1", "1.2412");
    pending.AddOrder(f.order(50101, kestro::LimitOrdersType, kestro::BuyType, 0.5, 1.2402, 1.2352, 1.2502), 70112);
    pending.AddOrder(f.order(50102, kestro::LimitOrdersType, kestro::SellStopType, 1.5, 1.2388), 70113);
    pending.AddOrder(f.order(50103, kestro::SlTpType, kestro::SellType, 1, 0, 1.2312, 1.2612, 90017), 70112);
    pending.Add(50104, 70114, "OP", kestro::BuyType, 2, f.symbol, 1.25, 0, 0, "02/03/2026 10:16:30", 0);
    pending.Add(50105, 70113, "CP", kestro::SellType, 1, f.symbol, 1.2498, 0, 0, "02/03/2026 10:17:05", 90011);
    pending.setAttribute(Qt::WA_DontShowOnScreen);
    pending.show();
    pending.resize(900, 220);
    const QString path = testsupport::saveToGallery(pending, "pending-orders-pane");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QImage(path).width(), 100);
}

// The S/L-T/P set-up of a sell position, with an S/L typed on top of the T/P the position already
// had.
TEST(EntryGallery, StopLossTakeProfitOfAPosition)
{
    EntryFixture f;
    f.addAccounts({{70112}, {70113}});
    f.chooseSymbol("EURUSD");
    const int position = f.addPosition(90017, 70113, "Sell", "1.5", "1.2534", "", "1.2400");
    f.pane().EditLimitInterface(position);
    f.pane().txtsl.setText("1.2600");
    expectPicture(f.pane(), "entry-order-sltp");
}

} // namespace
