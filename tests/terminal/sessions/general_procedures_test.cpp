// The start-up module's shared procedures: messages, sounds, the menu look-up, server times,
// look-ups and small edits of the panes. (Column widths: tests/terminal/shell.)

#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/m_general.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace marvane;

// The message windows open now that were not open before; windows that earlier tests of the
// same program left open are not this test's.
QList<frmMsgBox *> windowsOpenedSince(const QList<frmMsgBox *> &before)
{
    QList<frmMsgBox *> opened = testsupport::openMessageWindows();
    opened.removeIf([&before](frmMsgBox *box) { return before.contains(box); });
    return opened;
}

// SoundTime is a per-tick gate: PlaySound plays only while it is true and clears it after one
// sound, so a later call in the same tick is dropped. The path is matched whatever its letter
// case, and played records the file as it was written in the folder.
TEST(PlaySound, OneSoundPerTickFoundWhateverTheCase)
{
    testsupport::TestTerminal t;
    t.folder().write("sounds/Connect.wav", "RIFF");
    t.folder().write("sounds/OrderOk.wav", "RIFF");
    frmMain &accounts = t->frmMain();
    const QStringList &played = t.services().sounds->played;

    // With the gate closed, the call returns without playing anything.
    accounts.SoundTime = false;
    PlaySound(t.terminal(), "\\sounds\\Connect.wav");
    EXPECT_TRUE(played.isEmpty());

    accounts.SoundTime = true; // a tick
    PlaySound(t.terminal(), "\\sounds\\Connect.WAV");
    PlaySound(t.terminal(), "\\sounds\\OrderOk.wav"); // same tick: dropped
    // The first call of this tick cleared the gate, which is why the OrderOk call right after it
    // added nothing.
    EXPECT_FALSE(accounts.SoundTime);
    accounts.SoundTime = true;
    // The path is all upper case and the name all lower case, yet it still resolves to OrderOk.wav
    // as written.
    PlaySound(t.terminal(), "\\SOUNDS\\orderok.wav");
    EXPECT_EQ(played, (QStringList{t.folder().filePath("sounds/Connect.wav"), t.folder().filePath("sounds/OrderOk.wav")}));
}

TEST(ShowMessage, DefaultTitleOneButtonNoWait)
{
    testsupport::TestTerminal t;
    const QList<frmMsgBox *> before = testsupport::openMessageWindows();
    QString title = DefaultMessageTitle;
    // After the call, title reads "Alert". The value passed in was DefaultMessageTitle.
    ShowMessage(QStringLiteral("Please fill the required fields"), title, true);
    EXPECT_EQ(title, "Alert");
    ShowMessage(42, "Result"); // any value, a title of the caller's own

    const QList<frmMsgBox *> windows = windowsOpenedSince(before);
    ASSERT_EQ(windows.size(), 2);
    // The two windows can come back in either order, so the one titled Alert is picked by its
    // title and the other is taken as the second.
    frmMsgBox *first = windows[0]->windowTitle() == "Alert" ? windows[0] : windows[1];
    frmMsgBox *second = first == windows[0] ? windows[1] : windows[0];
    EXPECT_EQ(first->lblMsg().text(), "Please fill the required fields");
    EXPECT_EQ(first->cmd1().text(), "OK");
    EXPECT_FALSE(first->cmd2().isVisible());
    EXPECT_EQ(second->windowTitle(), "Result");
    EXPECT_EQ(second->lblMsg().text(), "42");

    // Nothing keeps a window: answering it closes and deletes it.
    const QPointer<frmMsgBox> firstGone = first, secondGone = second;
    first->cmd1().click();
    second->cmd1().click();
    // Answering a window schedules its deletion. Flushing DeferredDelete events here lets the
    // QPointers turn null within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstGone.isNull());
    EXPECT_TRUE(secondGone.isNull());
    EXPECT_TRUE(windowsOpenedSince(before).isEmpty());
}

TEST(FindMenuControl, LooksThroughTheMainWindowsBars)
{
    testsupport::TestTerminal t;
    // The bars are built first, because FindMenuControl searches the main window's bars for the
    // popup and control ids.
    t->mainWindow().shell().BuildShell();
    const QAction *login = FindMenuControl(t.terminal(), shellid::AccountsPopup, 100018);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text(), "Login"); // the context menu's own control
    // An id that matches no control gives null. The messenger check below shows that no message is
    // raised for it.
    EXPECT_EQ(FindMenuControl(t.terminal(), shellid::ViewMenu, 99999), nullptr);
    EXPECT_TRUE(t.services().messenger->messages.empty());
}

// Each conversion needs both GMT offsets, in hours; offsets sets them on the shared terminal state
// before the call.
class ServerTimes : public ::testing::Test
{
protected:
    void offsets(double terminal, double server)
    {
        t->state().TerminalGMTOffset = terminal;
        t->state().TerminalServerGMTOffset = server;
    }
    testsupport::TestTerminal t;
};

TEST_F(ServerTimes, ShiftedByTheOffsetsAndWrittenYearFirst)
{
    // The server text is day/month/year. The result is shifted by the terminal offset minus the
    // server offset. For example, 14:07:09 with offsets 2 and 1 moves one hour to 15:07:09. On the
    // fifth row, 02:00 on 1 March 2016 with a server offset of 5.5 goes back 5.5 hours to 20:30 on
    // 29 February.
    const struct
    {
        const char *server;
        double terminal, offset;
        const char *dateTime, *time;
    } rows[] = {
        {"05/03/2015 14:07:09", 3, 0, "2015-03-05 17:07:09", "17:07"},
        {"05/03/2015 14:07:09", 5.5, 0, "2015-03-05 19:37:09", "19:37"},
        {"05/03/2015 14:07:09", 0, 0, "2015-03-05 14:07:09", "14:07"},
        {"31/12/2015 22:30:00", 3, 0, "2016-01-01 01:30:00", "01:30"},  // next day, next year
        {"01/03/2016 02:00:00", 0, 5.5, "2016-02-29 20:30:00", "20:30"}, // back into a leap day
        {"29/03/2015 14:07:09", 2, 1, "2015-03-29 15:07:09", "15:07"},   // days on which a zone with
        {"25/10/2015 14:07:09", 0, 0, "2015-10-25 14:07:09", "14:07"},   // daylight saving shifts
        {" 5/3/2015 4:07:09 ", 3, 2, "2015-03-05 05:07:09", "05:07"},
    };
    // Each row feeds both functions. The trace names the server text in any failure. The last row
    // shows that blanks and unpadded fields are accepted: 4:07:09 + 3 - 2 gives 05:07:09.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.server);
        offsets(r.terminal, r.offset);
        EXPECT_EQ(FormatServerDateTime(t.terminal(), r.server), r.dateTime);
        EXPECT_EQ(FormatServerTime(t.terminal(), r.server), r.time);
    }
}

TEST_F(ServerTimes, TextThatIsNoDateShowsNothing)
{
    offsets(3, 0);
    // These texts lack the slash date, use dashes, carry an hour out of range, or hold only
    // separators. Each one yields an empty string from both functions rather than a shifted time.
    for (const char *text : {"garbage", "14:07:09", "05-03-2015 14:07:09", "05/03/2015 99999:00:00", "/ :"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatServerDateTime(t.terminal(), text), "");
        EXPECT_EQ(FormatServerTime(t.terminal(), text), "");
    }
}

// SelectComboItem matches the text exactly and by case. It appends text the box lacks and emits
// activated once per call, even when the item is already current.
TEST(SelectComboItem, SelectsAndRunsTheHandlerOnce)
{
    QComboBox combo;
    combo.addItems({"EURUSD", "GBPUSD", "gbpusd"});
    combo.setCurrentIndex(0);
    QSignalSpy activated(&combo, &QComboBox::activated);

    const struct
    {
        const char *text;
        int index;
        int count;
    } rows[] = {
        {"GBPUSD", 1, 3},
        {"GBPUSD", 1, 3}, // already selected: the handler runs all the same
        {"gbpusd", 2, 3}, // exact text
        {"USDJPY", 3, 4}, // not in the box: appended
        {"EURUSD", 0, 4},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        // The spy is cleared for each row, so the size check counts only that row's activation.
        activated.clear();
        SelectComboItem(combo, r.text);
        EXPECT_EQ(combo.currentIndex(), r.index);
        EXPECT_EQ(combo.currentText(), r.text);
        EXPECT_EQ(combo.count(), r.count);
        ASSERT_EQ(activated.size(), 1);
        // activated carries the chosen index as its only argument.
        EXPECT_EQ(activated.front().front().toInt(), r.index);
    }
}

TEST(GeneralLookups, SymbolsWithoutAndWithTheCollection)
{
    testsupport::TestTerminal t;
    testsupport::FakeClientApi api;
    const orbiton::COSymbol eur = api.addSymbol(1, "EURUSD", 1.1, 1.1002);
    const orbiton::COSymbol gbp = api.addSymbol(2, "GBPUSD", 1.3, 1.3002);
    // TerminalSymbols is still an empty optional here, so both lookups return nothing instead of
    // searching.
    EXPECT_FALSE(GetSymbolByKey(t.terminal(), "1"));
    EXPECT_FALSE(GetSymbolByName(t.terminal(), "EURUSD"));

    t->state().TerminalSymbols.emplace();
    t->state().TerminalSymbols->Add("1", eur);
    t->state().TerminalSymbols->Add("2", gbp);
    EXPECT_EQ(GetSymbolByKey(t.terminal(), "2")->Name(), "GBPUSD");
    EXPECT_FALSE(GetSymbolByKey(t.terminal(), "3"));
    EXPECT_EQ(GetSymbolByName(t.terminal(), "EURUSD")->ID(), 1);
    // The name lookup is case-sensitive, so lower-case eurusd finds nothing.
    EXPECT_FALSE(GetSymbolByName(t.terminal(), "eurusd"));

    ReportModel &watch = t->frmMW().lvmw;
    watch.add("S7", "USDJPY");
    watch.add("S2", "GBPUSD");
    // The row number counts from 1: GBPUSD is the second row added. 0 means the symbol's name is
    // not in the watch.
    EXPECT_EQ(GetMarketWatchItem(t.terminal(), gbp), 2);
    EXPECT_EQ(GetMarketWatchItem(t.terminal(), eur), 0);
    // IsInMarketWatch takes a symbol id. The row keyed S7 answers for 7, and id 1 has no row.
    EXPECT_TRUE(IsInMarketWatch(t.terminal(), 7));
    EXPECT_FALSE(IsInMarketWatch(t.terminal(), 1));
}

TEST(GeneralLookups, FirstAndLastAccountsListRowOfAnAccount)
{
    testsupport::TestTerminal t;
    ReportModel &accounts = t->frmMain().lvwClients;
    accounts.setHeaders(frmMain::ListCaptions);
    const QStringList numbers = {"8", "70", "71", "070", "2147483647"};
    // Rows C1 to C5 get their account numbers in column 3. Rows C2 ("70") and C4 ("070") hold the
    // same number written two ways.
    for (int i = 0; i < numbers.size(); ++i)
        accounts.setText(accounts.add(QStringLiteral("C%1").arg(i + 1)), 3, numbers[i]);
    // The accounts window's ReturnList: the first row, numbers compared as numbers.
    EXPECT_EQ(t->frmMain().ReturnList("70"), 2);
    // Compared as numbers, "0070" equals 70 and hits C2, the first such row, before C4. "7" and ""
    // match nothing and give 0.
    EXPECT_EQ(t->frmMain().ReturnList("0070"), 2);
    EXPECT_EQ(t->frmMain().ReturnList("7"), 0);
    EXPECT_EQ(t->frmMain().ReturnList(""), 0);
    // GetClientItemKey: the last row's key.
    EXPECT_EQ(GetClientItemKey(t.terminal(), 70), "C4");
    EXPECT_EQ(GetClientItemKey(t.terminal(), 71), "C3");
    EXPECT_EQ(GetClientItemKey(t.terminal(), 2147483647), "C5");
    EXPECT_EQ(GetClientItemKey(t.terminal(), 72), "");
}

class PaneEdits : public ::testing::Test
{
protected:
    PaneEdits()
    {
        // Both order boxes get the same three items, two of them differing only in case, so the
        // edits below can show case-sensitive matching.
        for (QComboBox *box : {&t->frmorder().cbsymbols, &t->frmlimitorder().cblimitordersymbols}) {
            box->clear();
            box->addItems({"EURUSD", "GBPUSD", "eurusd"});
        }
    }
    QStringList items(const QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }
    testsupport::TestTerminal t;
};

TEST_F(PaneEdits, SymbolLeavesBothOrderBoxes)
{
    // Only the exact-case EURUSD leaves each box. The lower-case eurusd stays.
    RemoveSymbolFromOrderCombos(t.terminal(), "EURUSD");
    EXPECT_EQ(items(t->frmorder().cbsymbols), (QStringList{"GBPUSD", "eurusd"}));
    EXPECT_EQ(items(t->frmlimitorder().cblimitordersymbols), (QStringList{"GBPUSD", "eurusd"}));
}

TEST_F(PaneEdits, MarketWatchKeepsNoSymbolThatNoAccountSees)
{
    ReportModel &watch = t->frmMW().lvmw;
    watch.add("S1", "EURUSD");
    watch.add("S2", "GBPUSD");
    t->frmorder().lvwConClients.add("C70", "70"); // an account without a session sees nothing
    // The only connected account has no session, so it sees no symbol. Both watch rows go, and
    // their symbols leave the order boxes; eurusd was never in the watch and stays.
    PruneMarketWatch(t.terminal());
    EXPECT_EQ(watch.count(), 0);
    EXPECT_EQ(items(t->frmorder().cbsymbols), (QStringList{"eurusd"}));
    EXPECT_EQ(items(t->frmlimitorder().cblimitordersymbols), (QStringList{"eurusd"}));
}

TEST(SmallHelpers, TextsAndScreen)
{
    const struct
    {
        QVariant value;
        const char *text;
    } rows[] = {
        {1.5, "1.5"}, {-3, "-3"}, {QStringLiteral("2.50"), "2.5"}, {QStringLiteral(" 7 "), "7"},
        {QStringLiteral("abc"), ""}, {QStringLiteral(""), ""}, {QVariant::fromValue(nullptr), ""}, {true, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.value.toString().toStdString());
        EXPECT_EQ(NumericText(r.value), r.text);
    }

    QLineEdit box("1.2345");
    SelectAllText(box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), "1.2345");

    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // 1440 twips make one inch, so the result equals the logical DPI; 720 twips are half of that.
    EXPECT_FLOAT_EQ(TwipsToPixelsX(1440), float(screen->logicalDotsPerInchX()));
    EXPECT_FLOAT_EQ(TwipsToPixelsY(720), float(screen->logicalDotsPerInchY()) / 2);

    QWidget window;
    window.resize(200, 100);
    CenterFormOnScreen(window);
    const QRect area = window.screen()->geometry();
    // Centring uses the integer halves of the screen's leftover width and height, offset by the
    // screen's own origin.
    EXPECT_EQ(window.pos(), QPoint(area.left() + (area.width() - 200) / 2, area.top() + (area.height() - 100) / 2));
}

TEST(SmallHelpers, CursorInScreenAndWindowCoordinates)
{
    QWidget window;
    window.setGeometry(40, 60, 200, 100);
    window.show();
    QCursor::setPos(100, 90);
    // Some platforms ignore setPos. The test is skipped there rather than failing on a cursor that
    // never moved.
    if (QCursor::pos() != QPoint(100, 90))
        GTEST_SKIP() << "the platform does not move the cursor";
    // A null widget gives screen coordinates. A widget gives coordinates relative to its top-left
    // corner as mapped to the screen.
    EXPECT_EQ(CursorX(nullptr), 100);
    EXPECT_EQ(CursorY(nullptr), 90);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(CursorX(&window), 100 - origin.x());
    EXPECT_EQ(CursorY(&window), 90 - origin.y());
}

} // namespace
