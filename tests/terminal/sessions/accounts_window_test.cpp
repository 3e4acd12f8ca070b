// The accounts window: its rows, figures and colours, the accounts popup, the load and unload
// steps, the sound gate, the server box and the change of an account by double click.

#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_options.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace marvane {

class AccountsWindowProbe
{
public:
    static platform::ITimer *timer(frmMain &w) { return w.m_oTimer.get(); }
    static ReportView &view(frmMain &w) { return w.lvwClientsView; }
    static void unload(frmMain &w) { w.Form_Unload(); }
};

} // namespace marvane

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

const QColor Green(0, 200, 0);
const QColor Red(255, 0, 0);

FakeClientApi &fakeOf(const CClientAPIManagers::Session &session)
{
    return dynamic_cast<FakeClientApi &>(session->ClientAPIF());
}

// Each addToListView call puts its row at position 1, so the last row added ends on top. The last
// argument n gives the key "C"+n and the text n padded to two digits: 12 gives "C12" and "12", and
// 7 gives "C7" and "07". A value of -1 leaves both empty. The user name is upper-cased. The flag
// picks "Connected" in green or "Disconnected" in red, and the note cell takes the same colour as
// the status.
TEST(AccountsWindow, RowsGoOnTopWithKeyTextAndColours)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    w.addToListView("ann", 71, false, "", "", 7);
    w.addToListView("Bob", 72, true, "12.00", "Invalid account", -1);
    w.addToListView("cy", 73, false, "", "Invalid account ID", 12);

    ReportModel &list = w.lvwClients;
    ASSERT_EQ(list.count(), 3);
    struct Row
    {
        QString key, text, user, status;
        QColor statusColour;
        QString account, note;
        QColor noteColour;
        QString balance;
    };
    // Rows are listed top first, which is the reverse of the order they were added in: cy was
    // added last and sits at position 1.
    const Row rows[] = {{"C12", "12", "CY", "Disconnected", Red, "73", "Invalid account ID", Red, ""},
                        {"", "", "BOB", "Connected", Green, "72", "Invalid account", Green, "12.00"},
                        {"C7", "07", "ANN", "Disconnected", Red, "71", "", Red, ""}};
    // List positions count from 1, so array index i maps to row i + 1.
    for (int i = 0; i < 3; ++i) {
        const Row &r = rows[i];
        const int p = i + 1;
        EXPECT_EQ(list.key(p), r.key) << p;
        EXPECT_EQ(list.text(p), r.text) << p;
        EXPECT_EQ(list.text(p, 1), r.user) << p;
        EXPECT_EQ(list.text(p, 2), r.status) << p;
        EXPECT_EQ(list.textColor(p, 2), r.statusColour) << p;
        EXPECT_EQ(list.text(p, 3), r.account) << p;
        EXPECT_EQ(list.text(p, 4), r.note) << p;
        EXPECT_EQ(list.textColor(p, 4), r.noteColour) << p;
        EXPECT_EQ(list.text(p, 5), r.balance) << p;
    }
}

// Sessions added through Clients().Add take the keys "C1", "C2" in the order they are added.
// refreshsummery_Click writes seven figures into columns 5 to 11 of the row with the given key.
TEST(AccountsWindow, FiguresAsMoneyText)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    auto session = w.Clients().Add("10.0.0.1", 4000, "ann", "pw", false, 71, "");
    // bob's fake API has no summaries seeded, so its row shows zeros.
    w.Clients().Add("10.0.0.1", 4000, "bob", "pw", false, 72, ""); // supplies no figures
    // The seven values land in columns 5 to 11 in this order.
    fakeOf(session).summaries[71] = {1234.5, -12, 0, 1222.5, -300, 1.5, 922.5};

    w.refreshsummery_Click("C1");
    w.refreshsummery_Click("C2");
    const int first = w.lvwClients.position("C1");
    QStringList figures;
    for (int column = 5; column <= 11; ++column)
        figures << w.lvwClients.text(first, column);
    // -300 in the margin column shows as "300.00" without its sign, while the floating -12 keeps
    // its sign. A level of 1.5 becomes "150.00%", and thousands get a comma.
    EXPECT_EQ(figures, (QStringList{"1,234.50", "-12.00", "0.00", "1,222.50", "300.00", "150.00%", "922.50"}));
    const int second = w.lvwClients.position("C2");
    EXPECT_EQ(w.lvwClients.text(second, 5), "0.00");
    EXPECT_EQ(w.lvwClients.text(second, 10), "0.00%");
    // After a refresh, a row reads Connected in green whether or not its session supplied figures.
    for (int row : {first, second}) {
        EXPECT_EQ(w.lvwClients.text(row, 2), "Connected");
        EXPECT_EQ(w.lvwClients.textColor(row, 2), Green);
    }

    // An unknown key changes nothing.
    w.refreshsummery_Click("C9");
    EXPECT_EQ(w.lvwClients.count(), 2);
}

// Mouse down and mouse up on the list together decide whether a popup opens and which of its six
// items are on. The selected row's status drives login and logout, and the other rows' statuses
// drive the "All" items. Disconnected and one Connected row turns logoutAll on. A Connecting row
// turns on all six items. An unknown status text gives no popup, and so does the left button, with
// rows or without.
TEST(AccountsWindow, PopupByTheSelectedRowsStatus)
{
    struct Case
    {
        const char *name;
        QStringList statuses; // top first; the first row is selected
        Qt::MouseButton button;
        std::optional<AccountsPopup> items;
    };
    // login, logout, remove, loginAll, logoutAll, removeAll
    const Case cases[] = {
        {"empty, right", {}, Qt::RightButton, AccountsPopup{}},
        {"empty, left", {}, Qt::LeftButton, std::nullopt},
        {"disconnected alone", {"Disconnected", "Disconnected"}, Qt::RightButton,
         AccountsPopup{true, false, true, true, false, true}},
        {"disconnected, one connected", {"Disconnected", "Connected"}, Qt::RightButton,
         AccountsPopup{true, false, true, true, true, true}},
        {"connecting", {"Connecting"}, Qt::RightButton, AccountsPopup{true, true, true, true, true, true}},
        {"connected alone", {"Connected", "Connected"}, Qt::RightButton,
         AccountsPopup{false, true, true, false, true, true}},
        {"connected, one disconnected", {"Connected", "Disconnected"}, Qt::RightButton,
         AccountsPopup{false, true, true, true, true, true}},
        {"other text", {"Waiting"}, Qt::RightButton, std::nullopt},
        {"left on a row", {"Connected"}, Qt::LeftButton, std::nullopt},
    };
    for (const Case &c : cases) {
        testsupport::TestTerminal t;
        frmMain &w = t->frmMain();
        // Rows are added from the last status to the first, because each new row lands at position
        // 1; this leaves statuses[0] on top. The setText call overwrites the status cell of the
        // row just added.
        for (int i = int(c.statuses.size()) - 1; i >= 0; --i) {
            w.addToListView("u", 70 + i, false, "", "", qint16(i + 1));
            w.lvwClients.setText(1, 2, c.statuses[i]);
        }
        if (!c.statuses.isEmpty())
            AccountsWindowProbe::view(w).selectPosition(1);
        std::vector<AccountsPopup> shown;
        QObject::connect(&w, &frmMain::accountsPopup, [&shown](const AccountsPopup &items) { shown.push_back(items); });
        // The order pane's amount is seeded so the test can show that mouse down clears it in
        // every case, including the ones that end with no popup.
        t->frmorder().txtammount.setText("5");

        w.lvwClients_MouseDown(c.button);
        EXPECT_EQ(t->frmorder().txtammount.text(), "") << c.name;
        w.lvwClients_MouseUp();
        // The popup is judged after mouse up, so mouse down alone must not decide it.
        EXPECT_EQ(w.popupItems(), c.items) << c.name;
        // The signal fires exactly once when a popup is chosen and never when the result is
        // nullopt.
        EXPECT_EQ(shown.size(), c.items ? 1u : 0u) << c.name;
        if (c.items && !shown.empty()) {
            EXPECT_EQ(shown[0], *c.items) << c.name;
        }
    }
}

TEST(AccountsWindow, LoadStepPreparesTimerServersBoxesAndEmptyListFiles)
{
    testsupport::TestTerminal t;
    t.folder().write("manage/SERVER.BUF", "Main&&10.0.0.1&&5000&&Backup&&10.0.0.2&&6000\r\n10.0.0.2:6000\r\n");
    // The stale content shows that loading truncates the list file instead of appending to it.
    t.folder().write("savelvinfo.buf", "old line\r\n");
    frmMain &w = t->frmMain();

    platform::ITimer *timer = AccountsWindowProbe::timer(w);
    ASSERT_TRUE(timer);
    // The window's timer ticks every 10000 ms and is running from load. The sound flag starts
    // cleared.
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->enabled());
    EXPECT_FALSE(w.SoundTime);
    EXPECT_FALSE(w.Save);
    ASSERT_TRUE(w.hasLoginOptions());
    EXPECT_EQ(w.loginOptions().Servers(), 2);
    EXPECT_EQ(t->frmorder().CBdis.currentIndex(), 0);
    EXPECT_EQ(t->frmlimitorder().CBlimitorderdis.currentIndex(), 0);

    const QString company = t->frmAboutKestro().CompanyName();
    const QComboBox &box = t->frmaccount().CBServer;
    ASSERT_EQ(box.count(), 2);
    // Each server entry shows as the company name, a space and the server's name.
    EXPECT_EQ(box.itemText(1), company + " Backup");
    EXPECT_EQ(box.currentIndex(), 1);

    for (const char *name : {"savelvinfo.buf", "saveconnected.buf"}) {
        const QFileInfo file(t.folder().filePath(name));
        ASSERT_TRUE(file.exists()) << name;
        EXPECT_EQ(file.size(), 0) << name;
        EXPECT_EQ(file.permissions() & 0x0077, 0) << name; // no group or other access
    }
}

TEST(AccountsWindow, ServerBoxShowsACurrentServerThatIsNotListed)
{
    testsupport::TestTerminal t;
    t.folder().write("manage/SERVER.BUF", "Main&&10.0.0.1&&5000\r\n10.0.0.9:7000\r\n");
    frmMain &w = t->frmMain();
    ASSERT_EQ(w.loginOptions().CurrentServerIndex(), -1);
    const QComboBox &box = t->frmaccount().CBServer;
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), w.loginOptions().CurrentServerDesc());
}

// Sounds are dropped until the 10000 ms timer first fires. After each tick, only the first sound
// plays. Traced here: a and b fall before 10000 ms and are dropped. c plays at 10000 ms and d in
// the same tick is dropped. e plays after the next tick.
TEST(AccountsWindow, OneSoundPerTickAndNoneInTheFirstTenSeconds)
{
    testsupport::TestTerminal t;
    t->frmMain();
    const auto playedNames = [&t] {
        QStringList names;
        for (const QString &path : t.services().sounds->played)
            names << QFileInfo(path).fileName();
        return names;
    };
    PlaySound(t.terminal(), "a.wav");
    t.clock().advance(9999);
    PlaySound(t.terminal(), "b.wav");
    EXPECT_TRUE(playedNames().isEmpty());
    t.clock().advance(1);
    PlaySound(t.terminal(), "c.wav");
    PlaySound(t.terminal(), "d.wav");
    EXPECT_EQ(playedNames(), (QStringList{"c.wav"}));
    t.clock().advance(10000);
    PlaySound(t.terminal(), "e.wav");
    EXPECT_EQ(playedNames(), (QStringList{"c.wav", "e.wav"}));
}

// Unloading releases the login options and asks the terminator to end the program exactly once.
TEST(AccountsWindow, UnloadDropsTheServerListAndEndsTheProgram)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    AccountsWindowProbe::unload(w);
    EXPECT_FALSE(w.hasLoginOptions());
    EXPECT_EQ(t.services().terminator->calls, 1);
}

// Two sessions share user ann and account 71 but have different passwords. Selecting C3, the
// second of them, still fills the dialog with "first", the password of the first session added
// with that user and account. The dialog is hidden at the end so it does not stay visible.
TEST(AccountsWindow, DoubleClickOpensTheAccountForChangeWithAHiddenPassword)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    // With no rows there is nothing to open, so the dialog stays out of edit mode.
    w.lvwClients_DblClick(); // empty list: nothing
    EXPECT_FALSE(t->frmaccount().EditMode);

    w.Clients().Add("10.0.0.1", 4000, "bob", "other", false, 72, "");
    w.Clients().Add("10.0.0.1", 4000, "ann", "first", false, 71, "");
    w.Clients().Add("10.0.0.1", 4000, "ann", "second", false, 71, "");
    AccountsWindowProbe::view(w).selectPosition(w.lvwClients.position("C3"));
    w.lvwClients_DblClick();

    frmaccount &dialog = t->frmaccount();
    EXPECT_TRUE(dialog.EditMode);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.txtusername.text(), "ANN");
    EXPECT_EQ(dialog.txtaccount.text(), "71");
    EXPECT_EQ(dialog.txtpassword.text(), "first");
    EXPECT_EQ(dialog.txtpassword.echoMode(), QLineEdit::Password);
    dialog.hide();
}

// On a fresh window, mainClientListItem is empty. loadmainsymbols clears both symbol boxes here
// even though the session's fake API has a symbol.
TEST(AccountsWindow, MembersNothingCalls)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    EXPECT_EQ(w.mainClientListItem(), "");

    auto session = w.Clients().Add("10.0.0.1", 4000, "ann", "pw", false, 71, "");
    fakeOf(session).addSymbol(1, "EURUSD", 1.1, 1.1002);
    t->frmlimitorder().cblimitordersymbols.addItem("old");
    w.loadmainsymbols();
    EXPECT_EQ(t->frmlimitorder().cblimitordersymbols.count(), 0);
    EXPECT_EQ(t->frmorder().cbsymbols.count(), 0);

    // The in-place editor has no row, so committing it writes nothing.
    w.txteditLo_KeyPress(13);
    w.txteditLo_LostFocus();
    // The account cell of the only row keeps 71.
    EXPECT_EQ(w.lvwClients.text(1, 3), "71");

    // The main window's status bar holds the message pane once it is loaded; a bare label
    // under the unloaded window stands in for it.
    auto *pane = new QLabel(&t->mainWindow());
    // Message looks for a widget with this object name under the main window and writes into it.
    pane->setObjectName("StatusPane100021");
    w.Message("hello");
    EXPECT_EQ(pane->text(), "hello");
    w.Clients().Clear();
    // With no sessions left, enableAccountDialogWhenEmpty clears the message text. endProgram then
    // goes through the same terminator as unloading.
    w.enableAccountDialogWhenEmpty();
    EXPECT_EQ(pane->text(), "");
    w.endProgram();
    EXPECT_EQ(t.services().terminator->calls, 1);
}

// MDIForm_Load must run first, because the shell actions and panes looked up below only exist
// after it. Setting the account dialog's displayed flag closes or opens the accounts pane. It also
// sets the view action and its View menu control to match. The trade panel action is left as it
// was.
TEST(AccountsWindow, TheDialogsDisplayedAndTheViewCheckFollowTheAccountsPane)
{
    testsupport::TestTerminal t;
    frmMdiNew &window = t->mainWindow();
    window.MDIForm_Load();
    MDockableGeneral &shell = window.shell();
    QAction *view = shell.GetAction(shellid::ShowAccounts);
    QAction *tradePanel = shell.GetAction(shellid::TradePanel);
    ASSERT_TRUE(view && tradePanel);

    t->frmaccount().setDisplayed(false);
    EXPECT_FALSE(t->frmaccount().Displayed());
    EXPECT_TRUE(shell.GetPane(shellid::AccountsPane)->isClosed());
    EXPECT_FALSE(view->isChecked());
    EXPECT_FALSE(shell.commands().findControl(shellid::ViewMenu, shellid::ShowAccounts)->isChecked());
    tradePanel->setChecked(true);
    t->frmaccount().setDisplayed(true);
    EXPECT_FALSE(shell.GetPane(shellid::AccountsPane)->isClosed());
    EXPECT_TRUE(view->isChecked());
    tradePanel->setChecked(false);
    t->frmaccount().setDisplayed(true);
    EXPECT_FALSE(tradePanel->isChecked()); // the dialog leaves the summary check alone

    // The accounts window's own check follows its flag.
    view->setChecked(false);
    t->frmMain().checkViewItem();
    EXPECT_TRUE(view->isChecked());
}

// The test builds one connected row with figures, one set to Connecting in red, and one with a red
// login error. It then renders the window off screen through WA_DontShowOnScreen, saves it to the
// gallery and checks that a picture of some size was written.
TEST(AccountsWindow, Gallery)
{
    testsupport::TestTerminal t;
    frmMain &w = t->frmMain();
    auto connected = w.Clients().Add("10.0.0.1", 4000, "ann", "pw", false, 1001, "");
    w.Clients().Add("10.0.0.1", 4000, "bob", "pw", false, 1002, "");
    w.Clients().Add("10.0.0.1", 4000, "cy", "pw", false, 1003, "");
    fakeOf(connected).summaries[1001] = {25000, -312.4, 500, 24687.6, -1200, 20.573, 23487.6};
    w.refreshsummery_Click("C1");
    const int connecting = w.lvwClients.position("C2");
    w.lvwClients.setText(connecting, 2, "Connecting");
    w.lvwClients.setTextColor(connecting, 2, Red);
    const int invalid = w.lvwClients.position("C3");
    w.lvwClients.setText(invalid, 4, "Invalid username or password");
    w.lvwClients.setTextColor(invalid, 4, Red);

    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    w.resize(1000, 260);
    const QString path = testsupport::saveToGallery(w, "accounts-window");
    w.hide();
    ASSERT_FALSE(path.isEmpty());
    const QImage picture(path);
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 50);
}

} // namespace
