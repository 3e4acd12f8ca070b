// Pictures of the entry-order pane and the pending-orders pane with content.

#include "tests/support/terminal/gallery.h"
#include "tests/terminal/panes/entry_order_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

void expectPicture(QWidget &w, const QString &name)
{
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    w.resize(420, 520);
    const QString path = testsupport::saveToGallery(w, name);
    w.hide();
    ASSERT_FALSE(path.isEmpty()) << name.toStdString();
    const QImage picture(path);
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 100);
}

TEST(EntryGallery, NewEntryOrderDistributedOverThreeAccounts)
{
    EntryFixture f;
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
