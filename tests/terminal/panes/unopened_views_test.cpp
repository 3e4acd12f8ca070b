// The views and classes that nothing opens: their lists, the mailbox's band, the story's Esc,
// the queue node and the text parameters.

#include "general/queue.h"
#include "terminal/panes/c_strings.h"
#include "terminal/panes/frm_alerts.h"
#include "terminal/panes/frm_history.h"
#include "terminal/panes/frm_mailbox.h"
#include "terminal/panes/frm_story.h"
#include "terminal/panes/queue_nod.h"
#include "terminal/app/dockable.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/report_model.h"
#include "terminal/app/shell.h"
#include "terminal/shell/report_view.h"
#include "terminal/shell/twips.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

TEST(UnopenedViews, ListsWithTheirColumnsAndWidths)
{
    // Each view gets its own terminal-backed window. The loop drives all three through their
    // shared ListViewWindow base, checking four things: the list's object name, its headers, that
    // it starts with no rows, and its width text.
    testsupport::TestTerminal ctx;
    frmAlerts alerts(ctx.terminal());
    frmMailbox mailbox(ctx.terminal());
    frmHistory history(ctx.terminal());
    const struct
    {
        ListViewWindow *view;
        QString listName;
        QStringList columns;
        QString widths;
    } cases[] = {
        {&alerts, "lvwAlerts", {"Symbol", "Alert Condition", "Counter", "Timeout", "Last Hit", "Max Iterations"},
         "15,15,15,15,15,15"},
        {&mailbox, "lvwMails", {"From", "Subject", "Data/Time", "ID"}, "20,35,20,10"},
        {&history, "lvwHistory",
         {"Ticket", "Type", "Time", "Symbol", "Amount", "B/S", "Open Time", "Open / SL", "Close / TP", "DP/WD/AJ",
          "Com", "Int", "PL / Description"},
         "8,3,12,12,6,5,12,6,6,8,5,4,10"},
    };
    for (const auto &entry : cases) {
        EXPECT_EQ(entry.view->list().objectName(), entry.listName);
        EXPECT_EQ(entry.view->model().headers(), entry.columns);
        EXPECT_EQ(entry.view->model().count(), 0);
        EXPECT_EQ(entry.view->ColumnWidthsPer(), entry.widths);
        // Resized before the main window's shell exists: the widths come from the text.
        entry.view->setAttribute(Qt::WA_DontShowOnScreen);
        entry.view->show();
        entry.view->resize(1000, 400);
        // Delivers the pending resize so the header sections are laid out before they are
        // measured.
        QApplication::processEvents();
        // Takes the text before the first comma, for example "20" for the mailbox, "8" for the
        // history.
        const double firstPercent = entry.widths.section(',', 0, 0).toDouble();
        // The first section should be that share of the list's own width. For the mailbox that is
        // 20 per cent, so about 200 pixels on a list about 1000 wide; the 1.5-pixel margin allows
        // for rounding.
        EXPECT_NEAR(entry.view->list().header()->sectionSize(0), entry.view->list().width() * firstPercent / 100, 1.5);
        // An empty path counts as the picture not being written.
        EXPECT_FALSE(testsupport::saveToGallery(*entry.view, "window-" + entry.view->objectName()).isEmpty());
    }
    EXPECT_EQ(mailbox.label("lbbDeleteForEver")->text(), "Delete");
    EXPECT_EQ(mailbox.label("lbbUnread")->text(), "Unseen");
    EXPECT_EQ(mailbox.label("lblSelect")->text(), "Select");
}

TEST(UnopenedViews, TheMailboxListSitsBelowItsBand)
{
    testsupport::TestTerminal ctx;
    frmMailbox mailbox(ctx.terminal());
    mailbox.setAttribute(Qt::WA_DontShowOnScreen);
    mailbox.show();
    // The band's height is fixed in twips and turned into pixels at this window's logical DPI. The
    // list starts below it and takes the rest of the height, so a window band + 200 high leaves
    // the list 200 high.
    const int band = twipsToPixels(frmMailbox::BandTwips, logicalDpi(&mailbox));
    mailbox.resize(500, band + 200);
    QApplication::processEvents();
    EXPECT_EQ(mailbox.lvwMails().geometry(), QRect(0, band, 500, 200));

    // A window no higher than the band keeps the list's height.
    mailbox.resize(300, band);
    QApplication::processEvents();
    // With no room left below the band, the list keeps the 200 it had rather than shrinking, while
    // its width still follows the window.
    EXPECT_EQ(mailbox.lvwMails().height(), 200);
    EXPECT_EQ(mailbox.lvwMails().width(), 300);

    // Its switch finds no pane of its own: writing it opens, closes and checks nothing.
    ctx->mainWindow().MDIForm_Load();
    MDockableGeneral &shell = ctx->mainWindow().shell();
    // Snapshots every docking pane's closed flag and every action's checked flag as "name:flag"
    // strings. Any pane or action that setDisplayed touched would show as a difference from the
    // first snapshot.
    const auto state = [&shell] {
        QStringList out;
        for (const DockingPane *pane : shell.dockable()->panes())
            out << QStringLiteral("%1:%2").arg(pane->objectName()).arg(pane->isClosed());
        for (const QAction *action : shell.window().findChildren<QAction *>())
            out << QStringLiteral("%1:%2").arg(action->text()).arg(action->isChecked());
        return out;
    };
    const QStringList before = state();
    // Setting true, then false, then true again covers both directions and a repeated true.
    for (bool value : {true, false, true}) {
        mailbox.setDisplayed(value);
        // Reads false even straight after being set to true.
        EXPECT_FALSE(mailbox.Displayed());
        EXPECT_EQ(state(), before) << value;
    }
}

TEST(UnopenedViews, TheStoryClosesOnEscape)
{
    frmStory story;
    EXPECT_EQ(story.windowTitle(), "Story");
    // The empty name stands for the story window itself; the others are names of its children.
    for (const char *part : {"", "txtStory", "picAFX", "picMINI"}) {
        // Shown again on each pass because the previous Escape hid it.
        story.setAttribute(Qt::WA_DontShowOnScreen);
        story.show();
        QWidget *target = *part ? story.findChild<QWidget *>(part) : &story;
        ASSERT_TRUE(target) << part;
        // The key goes to the child, so Escape must close the window whichever part has it.
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(story.isVisible()) << part;
    }
}

TEST(UnopenedClasses, QueueNodeAndTextParameters)
{
    // Held through the qdg::IQueueNode interface, so ID and toString are reached through it.
    const std::shared_ptr<qdg::IQueueNode> node = std::make_shared<CQueueNod>();
    EXPECT_EQ(node->ID(), "-1");
    EXPECT_EQ(node->toString(), "To String");

    CStrings strings;
    // Add hands back the new entry, whose DataRow joins name, separator and value: "a", "=", "1"
    // gives "a=1".
    EXPECT_EQ(strings.Add("a", "=", "1").DataRow(), "a=1");
    strings.Add("b", ":", "2");
    // Positions start at 1, so with two entries 0 and 3 both fall outside and give nullptr.
    EXPECT_EQ(strings.Item(0), nullptr);
    EXPECT_EQ(strings.Item(3), nullptr);
    for (int bad : {0, 3, -1})
        strings.Remove(bad);
    // Removing at 0, 3 or -1 leaves both entries in place.
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Item(2)->DataRow(), "b:2");
    strings.Remove(1);
    ASSERT_EQ(strings.Count(), 1);
    // After the first entry is removed, the former second one moves up to position 1.
    EXPECT_EQ(strings.Item(1)->Param, "b");
}

} // namespace
