// The requote dialog: what each report of a countdown shows and plays, the expiry, the
// operator's answers with their outcome in the order panes, and the dialog's own API object.

#include "../panes/positions_fixture.h"

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/frm_price_changed.h"
#include "tests/support/terminal/gallery.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace positions;

struct RequoteFixture : Fixture
{
    CClientAPIManager *s = nullptr;
    std::optional<orbiton::COSymbol> symbol;
    RequoteFixture()
    {
        s = &session(1001);
        symbol = fakeOf(*s).SymbolByID(12);
    }
    frmPriceChanged &dialog() { return s->PriceChanged(); }
    void report(qint32 order, qint16 current, qint16 total = 10)
    {
        dialog().SetData(*s, order, 1001, kestro::BuyType, 1.5, *symbol, 1.2345, 1.2351, 0, current, total);
    }
    ReportModel &market() { return t->frmorder().lvwConClients; }
    // A market order's pending row and two market-order rows of the account, one checked.
    void orderRows(qint32 order, const QString &type = "Buy")
    {
        const int row = pending().add(QStringLiteral("P%1").arg(order), QString::number(order));
        pending().setText(row, 2, type);
        market().add("C1001", "1001");
        market().add("C1001b", "1001");
        market().setChecked(1, true);
        market().setText(2, 2, "earlier");
    }
    int count(const QString &member) { return calls().count(member); }
};

TEST(RequoteDialog, ANewOrderFillsAndShowsTheDialog)
{
    RequoteFixture f;
    EXPECT_FALSE(f.s->hasPriceChanged()); // made at the first requote, not with the session
    f.report(40, 7);
    frmPriceChanged &d = f.dialog();
    EXPECT_EQ(d.lblOrder.text(), "Buy 1.5 EURUSD at 1.2345");
    EXPECT_EQ(d.lblNewPrice.text(), "1.2351");
    EXPECT_EQ(d.windowTitle(), "7 / 10");
    EXPECT_EQ(d.lblSeconds.text(), "Seconds left: 7 / 10"); // readable without a title bar
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.t.services().sounds->played.isEmpty()); // not the first report
    f.report(40, 6);
    EXPECT_EQ(d.windowTitle(), "6 / 10");
    EXPECT_EQ(d.lblSeconds.text(), "Seconds left: 6 / 10");
    d.hide();
}

TEST(RequoteDialog, TheFirstReportPlaysItsSoundInsideASilentTick)
{
    RequoteFixture f;
    f.t->frmMain().SoundTime = false;
    f.report(40, 10);
    ASSERT_EQ(f.t.services().sounds->played.size(), 1);
    EXPECT_TRUE(f.t.services().sounds->played[0].endsWith("PriceChanged.wav"));
    EXPECT_FALSE(f.t->frmMain().SoundTime);
    f.dialog().hide();
}

TEST(RequoteDialog, ExpiryRejectsTellsAndWritesTheOutcome)
{
    RequoteFixture f;
    f.orderRows(40);
    f.t->frmClosePos().CloseSymbols.setEnabled(false);
    f.report(40, 1);
    f.report(40, 0);
    const QString text = "Timer Expired - Order number 40 rejected";
    EXPECT_EQ(f.count("RejectOrder"), 1);
    EXPECT_EQ(f.calls().entries.back().call.arguments, QVariantList{40});
    EXPECT_FALSE(f.dialog().isVisible());
    EXPECT_TRUE(f.t->frmClosePos().CloseSymbols.isEnabled());
    EXPECT_EQ(shownMessages(), QStringList{text});
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.text(1, 1), "1001");
    EXPECT_EQ(journal.text(1, 2), text);
    EXPECT_EQ(f.market().text(1, 2), text);
    EXPECT_EQ(f.market().text(2, 2), "earlier"); // unchecked: kept
    EXPECT_EQ(f.pending().count(), 0);
}

TEST(RequoteDialog, AnswersAndTheCloseBox)
{
    struct Case
    {
        QString name, member, text;
    };
    const Case cases[] = {{"accept", "AcceptOrder", "Order number 40 Accepted"},
                          {"reject", "RejectOrder", "Order number 40 rejected"},
                          {"close box", "RejectOrder", "Order number 40 rejected"}};
    for (const Case &c : cases) {
        RequoteFixture f;
        f.orderRows(40);
        f.report(40, 10);
        f.t->frmClosePos().CloseSymbols.setEnabled(false);
        if (c.name == "accept")
            f.dialog().cmdAccept.click();
        else if (c.name == "reject")
            f.dialog().cmdReject.click();
        else
            f.dialog().close();
        EXPECT_EQ(f.count(c.member), 1) << c.name.toStdString();
        EXPECT_FALSE(f.dialog().isVisible());
        EXPECT_EQ(f.market().text(1, 2), c.text) << c.name.toStdString();
        EXPECT_EQ(f.pending().count(), 0);
        EXPECT_EQ(f.t->frmClosePos().CloseSymbols.isEnabled(), c.name != "accept");
        EXPECT_EQ(f.dialog().orderId(), c.name == "close box" ? 0 : 40);
        EXPECT_TRUE(shownMessages().isEmpty());
    }
}

TEST(RequoteDialog, AcceptWithoutAPendingRowOrOfAnEntryOrder)
{
    RequoteFixture f;
    f.orderRows(41, "Buy limit");
    f.report(40, 10);
    f.dialog().cmdAccept_Click();
    EXPECT_EQ(f.count("AcceptOrder"), 1);
    EXPECT_EQ(f.pending().count(), 1);
    EXPECT_EQ(f.market().text(1, 2), "");
    // Not a market order: the row goes, the market-order rows keep their texts.
    f.report(41, 10);
    f.dialog().cmdReject_Click();
    EXPECT_EQ(f.pending().count(), 0);
    EXPECT_EQ(f.market().text(1, 2), "");
}

TEST(RequoteDialog, ARequoteOfTheSameOrderAgainShowsTheDialog)
{
    RequoteFixture f;
    f.report(40, 10);
    f.dialog().cmdReject_Click();
    // Later reports of that countdown set only the caption.
    f.report(40, 9);
    EXPECT_FALSE(f.dialog().isVisible());
    EXPECT_EQ(f.dialog().windowTitle(), "9 / 10");
    // The server requoted the same order again: a new countdown shows it.
    f.dialog().lblNewPrice.clear();
    f.report(40, 5, 5);
    EXPECT_TRUE(f.dialog().isVisible());
    EXPECT_EQ(f.dialog().lblNewPrice.text(), "1.2351");
    f.dialog().hide();
}

TEST(RequoteDialog, OwnIdleApiObjectAndOneDialogPerSession)
{
    RequoteFixture f;
    CClientAPIManager &other = f.session(1002);
    const int made = f.t.apis().made();
    f.report(40, 10);
    other.PriceChanged().SetData(other, 50, 1002, kestro::SellType, 2, *f.symbol, 1.2, 1.19, 0, 10, 10);
    EXPECT_EQ(f.t.apis().made(), made + 2);
    ASSERT_NE(f.dialog().API(), nullptr);
    EXPECT_FALSE(f.dialog().API()->LogedOn());
    EXPECT_EQ(f.count("Login"), 0);
    EXPECT_NE(&f.dialog(), &other.PriceChanged());
    EXPECT_TRUE(f.dialog().isVisible() && other.PriceChanged().isVisible());
    EXPECT_EQ(other.PriceChanged().lblOrder.text(), "Sell 2 EURUSD at 1.2");
    // Its two handlers take the order's pending row out.
    f.orderRows(40);
    ASSERT_TRUE(f.pending().contains("P40"));
    const auto ownApi = [](frmPriceChanged &dialog) -> FakeClientApi & {
        return dynamic_cast<FakeClientApi &>(*dialog.API());
    };
    ownApi(f.dialog()).raise().MarketOrderAccepted(1001, 40, 7, kestro::BuyType, 1.5, *f.symbol, 1.2351,
                                                   kestro::NewOrLiquidateEnum(0), 1.2345);
    EXPECT_FALSE(f.pending().contains("P40"));
    f.pending().add("P41", "41");
    f.pending().add("P42", "42");
    ownApi(other.PriceChanged())
        .raise()
        .MarketOrderRejected(41, kestro::BuyType, 1.5, *f.symbol, 1.2351, kestro::NewOrLiquidateEnum(0), "late");
    EXPECT_FALSE(f.pending().contains("P41"));
    EXPECT_TRUE(f.pending().contains("P42"));
    f.dialog().hide();
    other.PriceChanged().hide();
}

TEST(RequoteDialog, Gallery)
{
    RequoteFixture f;
    f.report(40, 7);
    // A grab holds no title bar: the countdown caption is drawn above the window's picture.
    const QPixmap body = f.dialog().grab();
    QImage picture(body.width(), body.height() + 26, QImage::Format_RGB32);
    picture.fill(QColor(45, 45, 48));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, body.width() - 16, 26), Qt::AlignVCenter | Qt::AlignLeft, f.dialog().windowTitle());
    painter.drawPixmap(0, 26, body);
    painter.end();
    const QString path = testsupport::galleryFolder() + "/requote-dialog.png";
    f.dialog().hide();
    ASSERT_TRUE(picture.save(path));
    EXPECT_EQ(f.dialog().windowTitle(), "7 / 10");
}

} // namespace
