// The small widget adapters: choice box, key filter, label button, twips, top-most windows.

#include "terminal/shell/choice_box.h"
#include "terminal/shell/key_filter.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/twips.h"
#include "terminal/shell/window_top_most.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace marvane;

TEST(ChoiceBox, ListIndexFollowsTheTextWithoutLetterCase)
{
    ChoiceBox box;
    box.addItems({"EURUSD", "GBPUSD", "USDJPY"});
    int runs = 0;
    box.setHandler([&] { ++runs; });

    // The list index matches the whole text to an item without regard to letter case: "usdjpy"
    // finds 2, while a prefix, the empty text or a trailing space finds nothing, -1.
    const struct
    {
        const char *text;
        int index;
    } rows[] = {{"GBPUSD", 1}, {"usdjpy", 2}, {"EUR", -1}, {"", -1}, {"EURUSD ", -1}};
    for (const auto &r : rows) {
        box.setText(r.text);
        EXPECT_EQ(box.listIndex(), r.index) << r.text;
    }
    EXPECT_EQ(runs, 5); // each change of text ran the handler

    // Setting the index writes the item's text and runs the handler like any other change.
    box.setListIndex(0);
    EXPECT_EQ(box.text(), "EURUSD");
    EXPECT_EQ(runs, 6);

    // Typing runs the handler and inserts nothing; no completion is offered.
    box.setFocus();
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), "gbp");
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.text(), "gbp");
    EXPECT_EQ(box.listIndex(), -1);
    // A lower bound only: clearing, three keys and Return may each run the handler.
    EXPECT_GE(runs, 8);
}

TEST(KeyFilter, GivesCharacterCodesAndDropsOrReplacesKeys)
{
    QLineEdit field;
    std::vector<int> seen;
    // Digits pass, "," becomes ".", letters are dropped.
    KeyFilter::install(&field, [&](int code) {
        // The callback sees every character code and returns what to insert: the code itself, a
        // replacement, or 0 to drop it; codes below 32 pass unchanged.
        seen.push_back(code);
        if (code == ',')
            return int('.');
        return (code >= '0' && code <= '9') || code == '.' || code < 32 ? code : 0;
    });
    field.setFocus();
    QTest::keyClicks(&field, "1a2,5");
    EXPECT_EQ(field.text(), "12.5");
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Escape);
    QTest::keyClick(&field, Qt::Key_Left); // navigation passes without a code
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Delete);
    // Backspace, Return and Escape arrive as 8, 13 and 27; Left, Home and Delete give no code.
    EXPECT_EQ(seen, std::vector<int>({'1', 'a', '2', ',', '5', 8, 13, 27}));
    EXPECT_EQ(field.text(), "2."); // Backspace took the "5", Home + Delete the "1"
}

TEST(LabelButton, ClickAndHover)
{
    LabelButton label("Close all");
    label.resize(100, 20);
    label.show();
    QSignalSpy clicked(&label, &LabelButton::clicked);
    QSignalSpy hovered(&label, &LabelButton::hovered);
    QTest::mouseMove(&label, QPoint(10, 10));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    // The right click does not count; only the left button emits clicked.
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    // The move and the clicks may each raise hovered, hence at least one.
    EXPECT_GE(hovered.count(), 1);
}

TEST(Twips, ConversionAtTheLogicalResolution)
{
    // 1440 twips make an inch, so pixels are twips times dpi over 1440: 5610 at 96 dpi is 374, and
    // 15 at 96 is 1.
    const struct
    {
        double twips, dpi;
        int pixels;
    } rows[] = {{1440, 96, 96}, {5610, 96, 374}, {15, 96, 1}, {1440, 144, 144}, {0, 96, 0}};
    for (const auto &r : rows) {
        EXPECT_EQ(twipsToPixels(r.twips, r.dpi), r.pixels) << r.twips << " at " << r.dpi;
        // Back to twips within one pixel's worth, 15 twips at 96 dpi.
        EXPECT_NEAR(pixelsToTwips(r.pixels, r.dpi), r.twips, 1440 / r.dpi);
    }
    EXPECT_GT(logicalDpi(), 0);
}

TEST(SetWindowTopMost, SetsOrClearsTheFlagAndShowsInPlace)
{
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();

    // Changing window flags hides a Qt widget, so the call must show it again without moving it.
    SetWindowTopMost(window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    window.hide();
    SetWindowTopMost(window.winId(), false); // by handle; a hidden window is shown
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
}
